#include "roster/sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "stats/statistics.h"
#include "tests/support/stream.h"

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
  for (const SheetRow& row : sheet.rows) cells.emplace_back(row.cells.begin(), row.cells.end());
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
  for (const auto& [word, kind] : std::vector<std::pair<std::string, Summary>>{
           {"Total:", Summary::kTotal},
           {"SUMME", Summary::kTotal},
           {"\xc3\xb6sszesen", Summary::kTotal},
           {"\xc3\x96SSZESEN", Summary::kTotal},
           {"YHTEENS\xc3\x84", Summary::kTotal},
           {"\xd0\x98\xd0\xa2\xd0\x9e\xd0\x93\xd0\x9e", Summary::kTotal},
           {"\xce\xa3", Summary::kTotal},
           {"Average", Summary::kAverage},
           {"min.", Summary::kLeast},
           {"Max", Summary::kMost},
           {"Totality", Summary::kNone},
           {"", Summary::kNone}}) {
    EXPECT_EQ(summary_word(word), kind) << word;
  }
}

// A roster compared as the program reads it and as its sheet means it.
struct Compared {
  std::vector<std::pair<int, std::string>> found;  // kind and lines
  std::vector<SheetFinding> findings;
  std::vector<RosterFinding> checks;  // the program checks' findings left standing
  std::array<std::int64_t, kStatisticCount> meant{};
  std::array<std::int64_t, kStatisticCount> read{};
  std::array<std::int64_t, kStatisticCount> mended{};  // the program's sums of the mended roster
  bool can_mend = false;
};

std::array<std::int64_t, kStatisticCount> sums_of(const PlayerTable& table, int n) {
  std::array<std::int64_t, kStatisticCount> sums{};
  for (int k = 1; k <= kStatisticCount; ++k)
    sums[static_cast<std::size_t>(k - 1)] = sum_statistic(table, n, k);
  return sums;
}

int program_read(std::string_view text, PlayerTable& table, PlayerLines* lines = nullptr) {
  std::FILE* stream = testing::stream_of(text);
  EXPECT_NE(stream, nullptr);
  const int n = read_roster(stream, table, kMaxPlayers, kAllColumns, nullptr, nullptr, lines);
  (void)std::fclose(stream);
  return n;
}

// The columns that hold numbers, which a statistic may read.
ColumnSet number_columns() {
  ColumnSet numbers = 0;
  for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
    if (kRosterColumns[k].number != nullptr) numbers |= ColumnSet{1} << k;
  }
  return numbers;
}

Compared compare(std::string_view text) {
  static PlayerTable program{};
  static PlayerLines lines{};
  static PlayerTable meant{};
  Compared c;
  std::FILE* stream = testing::stream_of(text);
  c.checks = check_roster(stream, number_columns());
  (void)std::fclose(stream);
  const int n = program_read(text, program, &lines);
  const Sheet sheet = read_sheet(text, key_names());
  const SheetPlayers players = sheet_players(sheet, meant);
  c.findings = sheet_findings(sheet, players, {program, lines, n}, c.checks);
  for (const SheetFinding& f : c.findings) c.found.emplace_back(f.kind, lines_of(f.lines, f.more));
  c.meant = sums_of(meant, players.count);
  c.read = sums_of(program, n);
  c.can_mend = can_mend(c.findings);
  const std::string mended = mended_roster(sheet, players, meant);
  c.mended = sums_of(program, program_read(mended, program));
  return c;
}

// A row of the sheet of twenty-two columns: name, nat, age, then 19 numbers, goals among them.
std::string row_of(std::string_view name, std::string_view nat, int goals, char tab = '\t') {
  std::string row = std::string(name) + tab + std::string(nat) + tab + "21";
  for (int k = 0; k < 14; ++k) row += tab + std::to_string(k % 3 + 1);
  row += tab + std::to_string(goals);
  for (int k = 0; k < 4; ++k) row += tab + std::string("1");
  return row + "\n";
}

std::string heading_of(char tab = '\t', std::string_view goals = "Gls") {
  std::string heading;
  for (const std::string_view key : {"Name", "Nat", "Age", "St", "Tk", "Ps", "Sh", "Ag", "KAb",
                                     "TAb", "PAb", "SAb", "Gam", "Sav", "Ktk", "Kps", "Sht"}) {
    heading += std::string(key) + tab;
  }
  return heading + std::string(goals) + tab + "Ass" + tab + "DP" + tab + "Inj" + tab + "Sus\n";
}

// Rows of players 1..3 with 3, 4 and 5 goals.
std::string players_of(char tab = '\t') {
  return row_of("Ann", "eng", 3, tab) + row_of("Bo", "swe", 4, tab) + row_of("Cy", "den", 5, tab);
}

// The pieces one after another.
std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

using Kind = SheetFinding::Kind;
using Found = std::vector<std::pair<int, std::string>>;
constexpr std::size_t kGoals = 17;  // statistic 18

// Each cause named once with its lines, the goals as the sheet means them, and a mended roster
// that the program reads as the sheet means it, for all 25 statistics.
TEST(SheetFindings, EachCauseOnceWithItsLines) {
  const std::string h = heading_of();
  const std::string sep = "----\n";
  // The totals of players_of's rows, under empty Name and Nat cells.
  std::string totals = "\t\t63";
  for (int k = 0; k < 14; ++k) totals += "\t" + std::to_string(3 * (k % 3 + 1));
  totals += "\t12\t3\t3\t3\t3\n";
  std::string spaced =
      row_of("Ann Lee", "eng", 3) + row_of("Bo", "swe", 4) + row_of("Cy", "den", 5);
  std::string empty = players_of();
  empty.replace(empty.find("\t21\t"), 4, "\t\t");
  struct Case {
    const char* what;
    std::string text;
    Found found;
    std::int64_t goals;  // the sheet's
  };
  for (const Case& c : std::vector<Case>{
           {"read as its sheet", heading_of(' ') + sep + players_of(' '), {}, 12},
           {"another column order, read as its sheet",
            "Gls Name Nat Age St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Ass DP\n---\n"
            "3 Ann eng 21 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
            {},
            3},
           {"no separator line", h + players_of(), {{Kind::kNoSeparator, "2"}}, 12},
           {"a title line",
            cat({"Oakfield\n", h, sep, players_of()}),
            {{Kind::kTitleLines, "1"}},
            12},
           {"a title line above a heading of three keys on line 6",
            "Oakfield\n\nSeason\n\nx\nName Nat Gls\n---\nAnn eng 3\n",
            {{Kind::kTitleLines, "1-5"}},
            3},
           {"a totals row of sums only, its text cells empty",
            cat({h, sep, players_of(), totals}),
            {{Kind::kSummaryRow, "6"}},
            12},
           {"a totals row named, below a blank line 1",
            cat({"\n", h, sep, players_of(), row_of("Total", "-", 12)}),
            {{Kind::kTitleLines, "1"}, {Kind::kSummaryRow, "7"}},
            12},
           {"a total and an average named",
            cat({h, sep, players_of(), row_of("Total", "x", 12), row_of("Average", "", 4)}),
            {{Kind::kSummaryRow, "6"}, {Kind::kSummaryRow, "7"}},
            12},
           {"a name with spaces", cat({h, sep, spaced}), {{Kind::kSpacedCells, "3"}}, 12},
           {"an empty cell", cat({h, sep, empty}), {{Kind::kEmptyCells, "3"}}, 12},
           {"a heading one letter away",
            heading_of('\t', "Gols") + sep + players_of(),
            {{Kind::kHeadingRead, "1"}},
            12},
           {"a heading in other letter case",
            heading_of('\t', "GLS") + sep + players_of(),
            {{Kind::kHeadingRead, "1"}},
            12},
           {"a heading by the statistic's name",
            heading_of('\t', "Goals") + sep + players_of(),
            {{Kind::kHeadingRead, "1"}},
            12},
           {"commas",
            heading_of(',') + players_of(','),
            {{Kind::kCellSplit, "1"}, {Kind::kNoSeparator, "2"}},
            12},
           {"semicolons and quotes",
            "\"Name\";\"Nat\";\"Gls\"\n\"Lee; Ann\";\"eng\";3\n\"Bo\";\"swe\";4\n",
            {{Kind::kCellSplit, "1"}, {Kind::kNoSeparator, "2"}},
            7},
       }) {
    const Compared compared = compare(c.text);
    EXPECT_EQ(compared.found, c.found) << c.what;
    EXPECT_EQ(compared.meant[kGoals], c.goals) << c.what;
    EXPECT_EQ(compared.mended, compared.meant) << c.what;
    EXPECT_TRUE(compared.can_mend) << c.what;
    if (c.found.empty()) {
      EXPECT_EQ(compared.read, compared.meant) << c.what;
    }
  }
}

TEST(SheetFindings, WhatFollowsFromACauseStandsUnderIt) {
  // The program reads "Lee" as Nat and each later value a column right: its checks find the
  // values against the names, which follow from the spaces.
  const std::string spaced =
      heading_of() + "----\n" + row_of("Ann Lee", "eng", 3) + row_of("Bo Ek", "swe", 4);
  const Compared compared = compare(spaced);
  ASSERT_EQ(compared.findings.size(), 1U);
  EXPECT_EQ(compared.findings[0].text, "Ann Lee");
  EXPECT_GT(compared.findings[0].effects, 0);
  EXPECT_TRUE(compared.checks.empty());
  // A heading's letter case is the heading's finding; the other names that are no key stay.
  const Compared cased = compare(heading_of('\t', "GLS").insert(0, "Club\t") + "----\n" + "Oak\t" +
                                 row_of("Ann", "eng", 3));
  ASSERT_EQ(cased.findings.size(), 1U);
  EXPECT_EQ(cased.findings[0].key, find_column("Gls"));
  EXPECT_EQ(cased.findings[0].count, SheetHeading::kOtherCase);
  ASSERT_EQ(cased.checks.size(), 1U);
  EXPECT_EQ(cased.checks[0].kind, RosterFinding::kUnknownName);
}

TEST(SheetFindings, WhereNoMendMakesItSo) {
  std::string many = heading_of() + "----\n";
  for (int k = 0; k < kMaxPlayers + 2; ++k) many += row_of("P" + std::to_string(k), "eng", 1);
  const Compared past = compare(many);
  ASSERT_EQ(past.findings.size(), 1U);
  EXPECT_EQ(past.findings[0].kind, Kind::kPastPlayers);
  EXPECT_EQ(past.findings[0].count, kMaxPlayers + 2);
  EXPECT_EQ(lines_of(past.findings[0].lines, past.findings[0].more), "54-55");
  EXPECT_FALSE(past.can_mend);
  const Compared twice = compare(heading_of() + players_of() + heading_of() + players_of());
  EXPECT_EQ(twice.found, (Found{{Kind::kNoSeparator, "2"}, {Kind::kTwoHeadings, "5"}}));
  EXPECT_FALSE(twice.can_mend);
}

TEST(SheetFindings, BoundedWhateverTheRoster) {
  // Every other row has an empty cell: the finding lists kFindingRuns runs and counts the rest.
  std::string text = heading_of() + "----\n";
  std::string gap = row_of("Ann", "eng", 3);
  gap.replace(gap.find("\t21\t"), 4, "\t\t");
  for (int k = 0; k < 25; ++k) text += gap + row_of("Bo", "swe", 4);
  const Compared compared = compare(text);
  ASSERT_EQ(compared.findings.size(), 1U);
  EXPECT_EQ(compared.findings[0].lines.size(), kFindingRuns);
  EXPECT_EQ(compared.findings[0].more, 25 - static_cast<int>(kFindingRuns));
}

// The places where the program checks part from what they say, read by the sheet's reading.
TEST(SheetFindings, WhereTheProgramChecksFallShort) {
  struct Case {
    const char* what;
    std::string text;
    Found found;
  };
  std::string doubled = heading_of();
  doubled.insert(doubled.find("Sus"), "Name\t");
  for (const Case& c : std::vector<Case>{
           {"a title above a heading of fewer than ten keys",
            "Oakfield\nName Nat Gls Ass\n---\nAnn eng 3 1\n",
            {{Kind::kTitleLines, "1"}}},
           {"a blank line 1 and a last row named Total",
            "\n" + heading_of() + "----\n" + players_of() + row_of("Total", "all", 12),
            {{Kind::kTitleLines, "1"}, {Kind::kSummaryRow, "7"}}},
           {"Name doubled, a short last row named Total",
            doubled + "----\n" + players_of() + row_of("Total", "all", 12),
            {{Kind::kSummaryRow, "6"}}},
           {"a file of white space with CRs", " \r\r \t", {}},
           {"a total in capitals of another script",
            heading_of() + "----\n" + players_of() + row_of("YHTEENS\xc3\x84", "x", 12),
            {{Kind::kSummaryRow, "6"}}},
       }) {
    EXPECT_EQ(compare(c.text).found, c.found) << c.what;
  }
  std::FILE* stream = testing::stream_of(" \r\r \t");
  const std::vector<RosterFinding> blank = check_roster(stream, kAllColumns);
  (void)std::fclose(stream);
  ASSERT_EQ(blank.size(), 1U);
  EXPECT_EQ(blank[0].fields, std::to_string(RosterFinding::kWhiteSpace));
}

// Reads a file of the sheet exports kept beside the tests, which the tests run from.
std::string export_of(const std::string& name) {
  std::FILE* file = std::fopen(("tests/fixtures/sheets/" + name).c_str(), "rb");
  EXPECT_NE(file, nullptr) << name;
  std::string bytes;
  if (file == nullptr) return bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<char>(c));
  (void)std::fclose(file);
  return bytes;
}

// Exports that a spreadsheet program made (see make_exports.py there): each read as its sheet
// means it, its causes found, and its mended roster read by the program as the sheet means it.
TEST(SheetFindings, OfRealExports) {
  struct Case {
    const char* file;
    int players;
    std::int64_t goals;
    Found found;
  };
  for (const Case& c : std::vector<Case>{
           {"tab_title_totals.txt", 12, 67, {{Kind::kTitleLines, "1"}, {Kind::kSummaryRow, "15"}}},
           {"comma_typo.csv",
            14,
            91,
            {{Kind::kCellSplit, "1"}, {Kind::kHeadingRead, "1"}, {Kind::kNoSeparator, "2"}}},
           {"semicolon_named.csv", 11, 64, {{Kind::kCellSplit, "1"}, {Kind::kNoSeparator, "2"}}},
           {"unicode_spaces.txt",
            13,
            84,
            {{Kind::kNoSeparator, "2"}, {Kind::kSpacedCells, "2-14"}}},
           {"order_empty.txt",
            15,
            78,
            {{Kind::kNoSeparator, "2"}, {Kind::kEmptyCells, "3-4,6-7,9-10,12-13,15-16"}}},
           {"top_totals.txt", 10, 45, {{Kind::kSummaryRow, "3"}}},
           {"space_team_total.txt", 12, 79, {{Kind::kNoSeparator, "2"}, {Kind::kSummaryRow, "14"}}},
       }) {
    const Compared compared = compare(export_of(c.file));
    EXPECT_EQ(compared.meant[0], c.players) << c.file;
    EXPECT_EQ(compared.meant[kGoals], c.goals) << c.file;
    EXPECT_EQ(compared.found, c.found) << c.file;
    EXPECT_EQ(compared.mended, compared.meant) << c.file;
  }
}

}  // namespace
}  // namespace quorvel
