#include "roster/sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster.h"

namespace quorvel {
namespace {

constexpr std::array<KeyName, 2> kNames = {{{"Goals", "Gls"}, {"Assists", "Ass"}}};

TEST(ReadHeading, AsTheKeyItMeans) {
  struct Case {
    std::string_view heading;
    std::string_view key;  // empty: no key
    SheetHeading::Read read;
  };
  for (const Case& c : std::vector<Case>{
           {"Gls", "Gls", SheetHeading::kKey},
           {"  Gls\r", "Gls", SheetHeading::kKey},
           {"GLS", "Gls", SheetHeading::kOtherCase},
           {"kab", "KAb", SheetHeading::kOtherCase},
           {"goals", "Gls", SheetHeading::kName},
           {"Gols", "Gls", SheetHeading::kOneLetter},
           {"Gl", "", SheetHeading::kUnknown},  // too short to be told from another word
           {"Mins", "Min", SheetHeading::kOneLetter},
           {"Nme", "Name", SheetHeading::kOneLetter},
           {"Nam", "", SheetHeading::kUnknown},  // a letter from both Name and Nat
           {"Pos", "", SheetHeading::kUnknown},  // a letter from Ps, which is too short
           {"Sux", "", SheetHeading::kUnknown},  // a letter from both Sub and Sus
           {"Club", "", SheetHeading::kUnknown},
           {"", "", SheetHeading::kUnknown},
       }) {
    const SheetHeading read = read_heading(c.heading, kNames);
    EXPECT_EQ(read.read, c.read) << c.heading;
    EXPECT_EQ(read.key, c.key.empty() ? -1 : find_column(c.key)) << c.heading;
  }
}

TEST(FindSplit, ByTheDelimiterOfMostLines) {
  struct Case {
    std::string_view text;
    CellSplit split;
  };
  for (const Case& c : std::vector<Case>{
           {"Name Age Gls\n---\nAnn 20 3\n", CellSplit::kWhiteSpace},
           {"Name\tAge\tGls\nAnn\t20\t3\n", CellSplit::kTab},
           {"Name,Age,Gls\nAnn,20,3\n", CellSplit::kComma},
           // Decimal commas in a semicolon export.
           {"Name;Age;Gls\nAnn;20,5;3\nBo;21;4\n", CellSplit::kSemicolon},
           // One comma in one row of many is no delimiter.
           {"Name Age Gls\n---\nAnn,J 20 3\nBo 21 4\n", CellSplit::kWhiteSpace},
           {"Name,Age,Gls", CellSplit::kComma},
           {"", CellSplit::kWhiteSpace},
       }) {
    EXPECT_EQ(find_split(c.text), c.split) << c.text;
  }
}

// Each row's cells, as the sheet holds them.
std::vector<std::vector<std::string>> cells_of(const Sheet& sheet) {
  std::vector<std::vector<std::string>> cells;
  for (const SheetRow& row : sheet.rows) cells.push_back(row.cells);
  return cells;
}

TEST(ReadSheet, CellsWhereTheSheetPutThem) {
  // A title line above the heading, an empty cell, a name with a space and a quoted cell that
  // holds the delimiter, a quote and a line end.
  const Sheet sheet = read_sheet(
      "Oakfield FC,,\r\nName,Age,Goals\r\nAnn Lee,20,3\r\nBo,,4\r\n\"Cy, \"\"C\"\"\nX\",22,5\r\n",
      kNames);
  EXPECT_EQ(sheet.split, CellSplit::kComma);
  EXPECT_EQ(sheet.heading_line, 2);
  ASSERT_EQ(sheet.headings.size(), 3U);
  EXPECT_EQ(sheet.headings[2].key, find_column("Gls"));
  EXPECT_EQ(cells_of(sheet),
            (std::vector<std::vector<std::string>>{
                {"Ann Lee", "20", "3"}, {"Bo", "", "4"}, {"Cy, \"C\"\nX", "22", "5"}}));
  ASSERT_EQ(sheet.rows.size(), 3U);
  EXPECT_EQ(sheet.rows[2].line, 5);
}

TEST(ReadSheet, AsTheProgramReadsARosterOfWhiteSpace) {
  // The separator line is a row of the sheet; blank lines are none.
  const Sheet sheet = read_sheet("Name Age Gls\n---\n\nAnn 20 3\nBo,J 21 4\n", kNames);
  EXPECT_EQ(sheet.split, CellSplit::kWhiteSpace);
  EXPECT_EQ(sheet.heading_line, 1);
  EXPECT_EQ(cells_of(sheet), (std::vector<std::vector<std::string>>{
                                 {"---"}, {"Ann", "20", "3"}, {"Bo,J", "21", "4"}}));
  EXPECT_EQ(sheet.rows[1].line, 4);
}

TEST(ReadSheet, DelimitersInTheRowsAloneSplitNoCell) {
  // Commas in most rows, but none between the headings: the sheet is split at white space.
  const Sheet sheet = read_sheet("Name Age Gls\nAnn,J 20 3\nBo,K 21 4\n", kNames);
  EXPECT_EQ(sheet.split, CellSplit::kWhiteSpace);
  EXPECT_EQ(sheet.heading_line, 1);
}

TEST(ReadSheet, BoundedWhateverItsSize) {
  // No heading: nothing is kept. A heading: a long cell is cut, and a long row's cells past the
  // last kept are dropped.
  EXPECT_EQ(read_sheet("a b c\nd e f\n", kNames).heading_line, 0);
  const std::string wide =
      "Name\tAge\tGls\n" + std::string(5000, 'x') + std::string(10000, '\t') + "\n";
  const Sheet sheet = read_sheet(wide, kNames);
  ASSERT_EQ(sheet.rows.size(), 1U);
  EXPECT_EQ(sheet.rows[0].cells.size(), kSheetCells);
  EXPECT_EQ(sheet.rows[0].cells[0].size(), kSheetCell);
  std::string tall = "Name,Age,Gls\n";
  for (int k = 0; k < 2 * kSheetLines; ++k) tall += "Ann,20,3\n";
  EXPECT_EQ(read_sheet(tall, kNames).rows.size(), static_cast<std::size_t>(kSheetLines - 1));
}

}  // namespace
}  // namespace quorvel
