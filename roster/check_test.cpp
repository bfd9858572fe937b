/*
 * Checks what check_roster reports for rosters built as strings, from well-formed ones to those
 * with bad headers, values or line ends. Most texts start from one header and one player row,
 * repeated by rows() and altered by with(), and are then opened as a stream. findings_of() keeps
 * each finding's kind and lines, while details_of() keeps its fields, so the tests pin where a
 * fault is reported apart from what is said of it. Expected lists compare in order, so the order
 * of findings is checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "tests/support/stream.h"

namespace quorvel {
namespace {

using Kind = RosterFinding::Kind;

const std::string kHeader =
    "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus\n---\n";
// Gls, Ass and DP hold 4, 6 and 11, and the cases edit the row by searching for " 4 6 11" or "Ann
// 24". A change to these values must be carried into those searches.
const std::string kRow = "Ann 24 eng 1 12 9 3 7 500 400 300 200 20 0 14 22 9 4 6 11 0 0\n";

// Each finding's kind and lines, as the checks write them.
std::vector<std::pair<Kind, std::string>> findings_of(const std::string& text) {
  std::FILE* stream = testing::stream_of(text);
  EXPECT_NE(stream, nullptr);
  // A column's bit is its index from find_column, here 24 for Gls and 2 for Age. An unknown name
  // would give -1, which is no valid shift, so both must be keys of the column table.
  const ColumnSet numbers = ColumnSet{1} << find_column("Gls") | ColumnSet{1} << find_column("Age");
  std::vector<std::pair<Kind, std::string>> found;
  for (const RosterFinding& finding : check_roster(stream, numbers)) {
    found.emplace_back(finding.kind, lines_of(finding));
  }
  (void)std::fclose(stream);
  return found;
}

// Each finding's fields, as the page reads them.
std::vector<std::string> details_of(const std::string& text) {
  std::FILE* stream = testing::stream_of(text);
  EXPECT_NE(stream, nullptr);
  std::vector<std::string> details;
  // Gls is the one column whose numbers are asked for here, unlike in findings_of(), which asks
  // for Age as well.
  for (const RosterFinding& finding : check_roster(stream, ColumnSet{1} << find_column("Gls"))) {
    details.push_back(finding.fields);
  }
  (void)std::fclose(stream);
  return details;
}

std::string rows(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kRow;
  return text;
}

// Replaces the first match alone, so in a text of several rows the earliest one changes. The text
// must contain what is searched for: otherwise find gives npos and replace throws
// std::out_of_range. It works on its own copy, so kHeader and kRow stay as they are and calls can
// be nested.
std::string with(std::string text, std::string_view from, std::string_view to) {
  return text.replace(text.find(from), from.size(), to);
}

// Each finding at its line, by the reader's own rules, and none for a roster that sums right.
TEST(CheckRoster, NamesWhatMayMakeTheSumsWrong) {
  const std::string good = kHeader + rows(3);
  const std::string without_separator = kHeader.substr(0, kHeader.find('\n') + 1);
  // 33 names: the 31 keys plus Xa and Xb, which no key matches. Sus and Fit come 32nd and 33rd,
  // and the case that puts Gls and Ass there instead expects no finding for those two.
  const std::string wide =
      "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls IBn Sav Ktk Kps Sht "
      "Gls Ass DP Mor Inj Xa Xb Sus Fit\n";
  std::string wide_row = "Ann 24 eng";
  // Three values and these 30 make 33, one for each name in wide, so no value count finding joins
  // the expected ones.
  for (int i = 0; i < 30; ++i) wide_row += " 1";
  wide_row += "\n";
  std::string cr_only = good;
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  struct Case {
    std::string name;
    std::string text;
    // Lines count from 1, with neighbours joined as a range such as "3-5". One line can appear in
    // several findings, one for each reason.
    std::vector<std::pair<Kind, std::string>> found;
  };
  // Some cases turn on small details. Dropping "eng" leaves 21 values for 22 names, yet Age and
  // Gls still receive whole numbers, so the count alone is reported. Past the last player, the
  // short row draws no finding, and the full row after it does, at line kMaxPlayers + 4. The "All"
  // row doubles the two rows above it from St to KAb (1 to 2, 12 to 24, 500 to 1000) but not in
  // later columns, and still counts as a totals row; one row above is not enough for that.
  const std::vector<Case> cases = {
      {"none", good, {}},
      {"none, UTF-16",
       "\xFF\xFE" +
           [&] {
             std::string units;
             // The braces make a string of two characters, the letter and a zero byte, which is
             // one little-endian UTF-16 unit. Parentheses would instead give c copies of the zero
             // byte.
             for (const char c : good) units += std::string{c, '\0'};
             return units;
           }(),
       {}},
      {"an empty cell",
       kHeader + kRow + with(rows(1), " eng ", " ") + kRow,
       {{Kind::kValueCount, "4"}}},
      {"a name with a space",
       kHeader + with(rows(1), "Ann", "Ann Vesk"),
       {{Kind::kNotWholeNumber, "3"}, {Kind::kValueCount, "3"}}},
      {"values that are no whole numbers",
       kHeader + with(with(rows(1), " 4 6 11", " 4x 6 11"), "Ann 24", "Ann 24.5") +
           with(rows(1), " 4 6 11", " - 6 11"),
       {{Kind::kNotWholeNumber, "3"}, {Kind::kNotWholeNumber, "3"}, {Kind::kNotWholeNumber, "4"}}},
      {"a value no statistic reads", kHeader + with(rows(1), " 14 22", " 1.4 22"), {}},
      {"a key in other case", with(good, " Gls ", " gls "), {{Kind::kKeyInOtherCase, "1"}}},
      {"unknown names",
       with(good, " Sus\n", " Sus Prs Frm\n") + with(rows(1), "0 0\n", "0 0 1 2\n"),
       {{Kind::kUnknownName, "1"}, {Kind::kValueCount, "3-5"}}},
      {"a name twice", with(good, " Sus\n", " Gls\n"), {{Kind::kDuplicateName, "1"}}},
      {"too few values", kHeader + kRow + "Total 20 30\n\n" + kRow, {{Kind::kTooFewValues, "4"}}},
      {"past the last player",
       kHeader + rows(kMaxPlayers) + "short row\n" + rows(2),
       {{Kind::kPastLastPlayer, std::to_string(3 + kMaxPlayers + 1)}}},
      {"no separator line", without_separator + rows(3), {{Kind::kSeparatorRow, "2"}}},
      {"dashes under each name",
       with(kHeader, "---",
            "---- --- --- -- -- -- -- -- --- --- --- --- --- --- --- --- --- "
            "--- --- -- --- ---") +
           rows(2),
       {}},
      {"33 names",
       wide + "---\n" + wide_row,
       {{Kind::kPastColumns, "1"}, {Kind::kUnknownName, "1"}}},
      {"33 names, the last two read earlier",
       with(wide, "Sus Fit", "Gls Ass") + "---\n" + wide_row,
       {{Kind::kUnknownName, "1"}}},
      {"commas",
       "Name,Age,Nat,Gls,Ass\n---\nAnn,24,eng,3,1\nBo,19,,2,0\n\nshort\n",
       {{Kind::kOtherSeparator, "1"}}},
      {"semicolons, fields quoted",
       "\"Name\";\"Age\";\"Gls\"\n\"Ann\";24;3\n",
       {{Kind::kOtherSeparator, "1"}}},
      {"a name that holds a semicolon",
       with(good, " Sus\n", " Pts;Rank\n"),
       {{Kind::kUnknownName, "1"}}},
      {"an empty file", "", {{Kind::kNoPlayer, "1"}}},
      {"a header only", kHeader, {{Kind::kNoPlayer, "1"}}},
      {"rows too short to be players",
       kHeader + "Ann 24\n",
       {{Kind::kNoPlayer, "1"}, {Kind::kTooFewValues, "3"}}},
      {"lines ended by CR alone", cr_only, {{Kind::kNoPlayer, "1"}}},
      {"whole numbers as read",
       kHeader + with(with(with(rows(1), "Ann 24", "Ann 24.0"), " 4 6", " +4 6"), "eng", "eng") +
           with(rows(1), " 4 6 11", " 007 6 11") + with(rows(1), " 4 6 11", " -0 6 11") +
           with(rows(1), " 4 6 11", " " + std::string(40, '0') + "4 6 11") +
           with(rows(1), "Ann 24", "Ann -2147483648") + with(rows(1), "Ann 24", "Ann 2147483647"),
       {}},
      {"values the reader cannot hold as written",
       kHeader + with(rows(1), " 4 6 11", " 99999999999 6 11") +
           with(rows(1), "Ann 24", "Ann 2147483648") +
           with(rows(1), " 4 6 11", " " + std::string(40, '1') + " 6 11") +
           with(rows(1), " 4 6 11", " + 6 11") + with(rows(1), " 4 6 11", " 4.01 6 11"),
       {{Kind::kNotWholeNumber, "3"},
        {Kind::kNotWholeNumber, "4"},
        {Kind::kNotWholeNumber, "5"},
        {Kind::kNotWholeNumber, "6"},
        {Kind::kNotWholeNumber, "7"}}},
      {"the left of a doubled key, not read",
       with(kHeader, " Sus\n", " Gls\n") + with(rows(1), " 4 6 11 0 0", " x 6 11 0 4"),
       {{Kind::kDuplicateName, "1"}}},
      {"a totals row by its name",
       kHeader + rows(2) + with(rows(1), "Ann", "TOTAL:") + "\n",
       {{Kind::kTotalsRow, "5"}}},
      {"a totals row by its sums",
       kHeader + rows(2) + with(rows(1), "Ann 24 eng 1 12 9 3 7 500", "All 25 - 2 24 18 6 14 1000"),
       {{Kind::kTotalsRow, "5"}}},
      {"a player named Sum, not last, and no sums",
       kHeader + kRow + with(rows(1), "Ann", "Sum") + kRow,
       {}},
      {"sums over one row only", kHeader + with(rows(1), "Ann", "Bo") + kRow, {}},
      {"a title line",
       "Ash Rovers - season 2024/25\n" + kHeader + rows(2),
       {{Kind::kTitleLine, "1"}, {Kind::kTooFewValues, "3"}, {Kind::kValueCount, "4-5"}}},
      {"a blank first line",
       "\n" + kHeader + rows(2),
       {{Kind::kTitleLine, "1"}, {Kind::kTooFewValues, "3"}, {Kind::kValueCount, "4-5"}}},
      {"a value under the left Gls, in a row short of the right one",
       "Name Gls a b c d e f g h i j k l m n o p q Gls\n---\n"
       "Ann 7x 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n",
       {{Kind::kDuplicateName, "1"},
        {Kind::kUnknownName, "1"},
        {Kind::kNotWholeNumber, "3"},
        {Kind::kValueCount, "3"}}},
      {"names joined past the bytes kept of a name",
       "Spielername;Nationalitaet;Position;Team;Age;Gls\n---\nAnn;eng;F;Oak;24;3\n",
       {{Kind::kOtherSeparator, "1"}}},
      {"names joined by semicolons and commas", "a;Gls,b\n---\n", {{Kind::kOtherSeparator, "1"}}},
      {"a lone CR where lines end in LF",
       "Foo\n\rx",
       {{Kind::kNoPlayer, "1"}, {Kind::kUnknownName, "1"}, {Kind::kSeparatorRow, "2"}}},
      {"blank lines between players",
       kHeader + kRow + "\n \t\r\n\r\n" + kRow + " \v\f\n" + kRow,
       {}},
  };
  // EXPECT_EQ lets the remaining cases run after a mismatch, and the name tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(findings_of(c.text), c.found) << c.name;
}

// The layout counts every line of a roster, those after a last player named as a total too.
TEST(CheckRoster, CountsEveryLineAfterATotalsRow) {
  const std::string text = kHeader + rows(2) + with(kRow, "Ann", "Total") + "\nnote\nmore\n";
  std::FILE* stream = testing::stream_of(text);
  ASSERT_NE(stream, nullptr);
  RosterLayout layout;
  const std::vector<RosterFinding> findings = check_roster(stream, kAllColumns, &layout);
  (void)std::fclose(stream);
  EXPECT_EQ(layout.line_count, 8);
  // Looks for the totals row among the findings without fixing what else the trailing lines give
  // rise to.
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const RosterFinding& f) {
    return f.kind == Kind::kTotalsRow && f.line == 5;
  }));
}

// Every finding of a roster is kept, and one reason on many lines is one finding of its lines:
// the first kFindingRuns runs of them, and a count of the rest, so that a roster of any size
// keeps bounded findings.
TEST(CheckRoster, KeepsEveryFindingAndGroupsOneReason) {
  std::string text = kHeader;
  for (int i = 1; i <= kMaxPlayers; ++i) {
    text += with(rows(1), " 4 6 11 0 0", " " + std::to_string(i) + "x 6 11 0 0 1") + "a b\n";
  }
  const auto found = findings_of(text);
  // One finding for each of 51 players' Gls tokens, plus the two grouped ones.
  ASSERT_EQ(found.size(), 53U);
  EXPECT_EQ(found[0], std::pair(Kind::kNotWholeNumber, std::string("3")));
  // No two of these lines are neighbours, so each is a run of its own: eight are listed and 43
  // counted, 51 in all.
  EXPECT_EQ(found[1], std::pair(Kind::kValueCount, std::string("3,5,7,9,11,13,15,17+43")));
  // Eight and 42 make 50, one fewer than the players, because the short row after the last player
  // is not counted.
  EXPECT_EQ(found[2], std::pair(Kind::kTooFewValues, std::string("4,6,8,10,12,14,16,18+42")));
  // The 51st player's line: 2 * 51 + 1.
  EXPECT_EQ(found.back(), std::pair(Kind::kNotWholeNumber, std::string("103")));
}

// The fields of the findings where the file is empty or blank, joined by commas or a title,
// and of a doubled key.
TEST(CheckRoster, SaysWhyNoPlayerIsRead) {
  // The reason is written into the fields as its decimal number.
  const auto reason = [](RosterFinding::Reason r) { return std::to_string(r); };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", reason(RosterFinding::kEmpty)},
      {" ", reason(RosterFinding::kWhiteSpace)},
      {"\n", reason(RosterFinding::kWhiteSpace)},
      {"\n\n\r\n", reason(RosterFinding::kWhiteSpace)},
      {" \r\r \t", reason(RosterFinding::kWhiteSpace)},
      {"Foo\rx\r", reason(RosterFinding::kLoneCr)},
  };
  // Comparing with a list of one also proves that these texts give no second finding.
  for (const auto& [text, detail] : cases) {
    EXPECT_EQ(details_of(text), std::vector<std::string>{detail}) << text;
  }
  // This text gives further findings, so only the first is compared.
  EXPECT_EQ(details_of("Foo\n\rx").at(0), reason(RosterFinding::kNoRow));
  // Joined by both, with a key among the pieces.
  EXPECT_EQ(details_of("a;Gls,b Age\n"), std::vector<std::string>{"3 1 a;Gls,b"});
  // The title's two words are taken as the names, which pushes the real header onto the
  // separator's line. The dashes then read as a row of one value, and the player as 22 values
  // against 2 names.
  EXPECT_EQ(details_of("Ash Rovers\n" + kHeader + kRow),
            (std::vector<std::string>{"2", "1", "22 2"}));
  // The roster has no player, and that finding comes first. The doubled key follows with its
  // positions counted from 1: Gls is the 2nd, 4th and 5th name.
  EXPECT_EQ(details_of("Name Gls Age Gls Gls\n")[1], "Gls 2 4 5");
}

// A finding's fields hold the tokens as the roster has them, each a field of its own, cut to
// the bytes kept at a character's boundary, so that each decodes apart from the rest.
TEST(CheckRoster, QuotesTokensApartAndWhole) {
  // Cutting at 40 bytes would keep half of the two-byte letter, so 39 bytes are expected.
  const std::string accented = std::string(39, 'x') + "\xC3\xA9tico";  // é across byte 40
  const std::vector<std::string> details =
      details_of("Name gls " + accented + "\n---\n" + with(rows(1), "Ann 24", "Ann 7\x01x"));
  ASSERT_GE(details.size(), 2U);
  EXPECT_EQ(details[0], "Gls gls");
  EXPECT_EQ(details[1], "1 " + std::string(39, 'x'));
  // The control byte stays in the quoted token, which is short enough to be kept whole and has a 0
  // before it.
  EXPECT_EQ(details_of(kHeader + with(rows(1), " 4 6 11", " 7\x02 6 11")).at(0), "Gls 7 0 7\x02");
  const std::string long_token(45, '9');
  // Of the 45 digits 40 are kept, and a 1 stands before them where the whole token above had a 0.
  // The field between key and flag is left unchecked.
  const std::string cut =
      details_of(kHeader + with(rows(1), " 4 6 11", " " + long_token + " 6 11")).at(0);
  EXPECT_TRUE(cut.starts_with("Gls ") && cut.ends_with(" 1 " + std::string(40, '9'))) << cut;
}

}  // namespace
}  // namespace quorvel
