#include "roster/sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// The sheet's players of text: their goals' total, their names and the summary rows' lines.
struct Meant {
  std::int64_t goals = 0;
  std::vector<std::string> names;
  std::vector<std::pair<int, Summary>> summaries;
};

Meant meant_of(std::string_view text) {
  static PlayerTable table{};
  const SheetPlayers players = sheet_players(read_sheet(text, kNames), table);
  Meant meant;
  for (int i = 1; i <= players.count; ++i) {
    meant.goals += table[static_cast<std::size_t>(i)].gls;
    meant.names.emplace_back(table[static_cast<std::size_t>(i)].name.data());
  }
  meant.summaries = players.summaries;
  return meant;
}

TEST(SheetPlayers, TheRowsAsTheSheetMeansThem) {
  const std::string heading = "Name\tNat\tAge\tGls\tAss\tMin\n";
  const std::string rows =
      "Ann Lee\teng\t20\t3\t1\t900\nBo\tswe\t22\t\t2\t450\nCy\tden\t24\t5\t0\t810\n";
  struct Case {
    const char* what;
    std::string text;
    std::int64_t goals;
    std::vector<std::pair<int, Summary>> summaries;
  };
  for (const Case& c : std::vector<Case>{
           {"players only, an empty cell read as 0", heading + rows, 8, {}},
           {"a totals row of sums only, its text cells empty",
            heading + rows + "\t\t66\t8\t3\t2160\n",
            8,
            {{5, Summary::kTotal}}},
           {"a totals row at the top, below a separator",
            std::string(heading).append("---\n\t\t66\t8\t3\t2160\n").append(rows),
            8,
            {{3, Summary::kTotal}}},
           {"a total and an average named",
            heading + rows + "Total\t\t66\t8\t3\t2160\nAverage\t\t22\t3\t1\t720\n",
            8,
            {{5, Summary::kTotal}, {6, Summary::kAverage}}},
           {"an average by its numbers",
            heading + rows + "\t\t22\t3\t1\t720\n",
            8,
            {{5, Summary::kAverage}}},
           {"a name that holds the word",
            heading + rows + "Team_total\t\t1\t1\t1\t1\n",
            8,
            {{5, Summary::kTotal}}},
           {"a player named as a word for the most",
            heading + rows + "Max\tger\t30\t2\t0\t90\n",
            10,
            {}},
           {"a note under the players", heading + rows + "Updated on Monday\n", 8, {}},
       }) {
    const Meant meant = meant_of(c.text);
    EXPECT_EQ(meant.goals, c.goals) << c.what;
    EXPECT_EQ(meant.summaries, c.summaries) << c.what;
  }
  EXPECT_EQ(meant_of(heading + rows).names, (std::vector<std::string>{"Ann Lee", "Bo", "Cy"}));
}

TEST(SheetPlayers, AsManyAsATeamHolds) {
  std::string text = "Name,Nat,Gls\n";
  for (int k = 0; k < kMaxPlayers + 9; ++k) text += "P" + std::to_string(k) + ",eng,1\n";
  static PlayerTable table{};
  const SheetPlayers players = sheet_players(read_sheet(text, kNames), table);
  EXPECT_EQ(players.count, kMaxPlayers);
  EXPECT_EQ(players.lines.size(), static_cast<std::size_t>(kMaxPlayers + 9));
}

TEST(SheetPlayers, OfASheetSavedAsUnicodeText) {
  // UTF-16, little-endian, with its mark, as a spreadsheet's "Unicode text" saves it.
  const std::u16string sheet =
      u"\ufeffName\tNat\tAge\tGls\r\n\u00c1lvarez\tesp\t20\t3\r\nBo\tswe\t21\t4\r\n";
  std::string bytes;
  for (const char16_t unit : sheet) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const Meant meant = meant_of(bytes);
  EXPECT_EQ(meant.goals, 7);
  EXPECT_EQ(meant.names, (std::vector<std::string>{"\xc3\x81lvarez", "Bo"}));
}

TEST(SummaryWord, InTheLeaguesLanguages) {
  for (const auto& [word, kind] :
       std::vector<std::pair<std::string, Summary>>{{"Total:", Summary::kTotal},
                                                    {"SUMME", Summary::kTotal},
                                                    {"\xc3\xb6sszesen", Summary::kTotal},
                                                    {"Average", Summary::kAverage},
                                                    {"min.", Summary::kLeast},
                                                    {"Max", Summary::kMost},
                                                    {"Totality", Summary::kNone},
                                                    {"", Summary::kNone}}) {
    EXPECT_EQ(summary_word(word), kind) << word;
  }
}

}  // namespace
}  // namespace quorvel
