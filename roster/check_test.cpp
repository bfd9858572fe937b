#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "tests/support/stream.h"

namespace quorvel {
namespace {

using Kind = RosterFinding::Kind;

const std::string kHeader =
    "Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus\n---\n";
const std::string kRow = "Ann 24 eng 1 12 9 3 7 500 400 300 200 20 0 14 22 9 4 6 11 0 0\n";

std::vector<std::pair<Kind, int>> findings_of(const std::string& text) {
  std::FILE* stream = testing::stream_of(text);
  EXPECT_NE(stream, nullptr);
  const ColumnSet numbers = ColumnSet{1} << find_column("Gls") | ColumnSet{1} << find_column("Age");
  std::vector<std::pair<Kind, int>> found;
  for (const RosterFinding& finding : check_roster(stream, numbers, 20)) {
    EXPECT_FALSE(finding.detail.empty());
    found.emplace_back(finding.kind, finding.line);
  }
  (void)std::fclose(stream);
  return found;
}

std::string rows(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kRow;
  return text;
}

std::string with(std::string text, std::string_view from, std::string_view to) {
  return text.replace(text.find(from), from.size(), to);
}

// Each finding at its line, by the reader's own rules, and none for a roster that sums right.
TEST(CheckRoster, NamesWhatMayMakeTheSumsWrong) {
  const std::string good = kHeader + rows(3);
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::pair<Kind, int>> found;
  };
  const std::vector<Case> cases = {
      {"none", good, {}},
      {"none, UTF-16",
       "\xFF\xFE" +
           [&] {
             std::string units;
             for (const char c : good) units += std::string{c, '\0'};
             return units;
           }(),
       {}},
      {"an empty cell",
       kHeader + kRow + with(rows(1), " eng ", " ") + kRow,
       {{Kind::kValueCount, 4}}},
      {"a name with a space",
       kHeader + with(rows(1), "Ann", "Ann Vesk"),
       {{Kind::kNotWholeNumber, 3}, {Kind::kValueCount, 3}}},
      {"values that are no whole numbers",
       kHeader + with(with(rows(1), " 4 6 11", " 4x 6 11"), "Ann 24", "Ann 24.5") +
           with(rows(1), " 4 6 11", " - 6 11"),
       {{Kind::kNotWholeNumber, 3}, {Kind::kNotWholeNumber, 3}, {Kind::kNotWholeNumber, 4}}},
      {"a value no statistic reads", kHeader + with(rows(1), " 14 22", " 1.4 22"), {}},
      {"a key in other case", with(good, " Gls ", " gls "), {{Kind::kKeyInOtherCase, 1}}},
      {"unknown names",
       with(good, " Sus\n", " Sus Prs Frm\n") + with(rows(1), "0 0\n", "0 0 1 2\n"),
       {{Kind::kUnknownName, 1},
        {Kind::kValueCount, 3},
        {Kind::kValueCount, 4},
        {Kind::kValueCount, 5}}},
      {"a name twice", with(good, " Sus\n", " Gls\n"), {{Kind::kDuplicateName, 1}}},
      {"too few values", kHeader + kRow + "Total 20 30\n\n" + kRow, {{Kind::kTooFewValues, 4}}},
      {"past the last player",
       kHeader + rows(kMaxPlayers) + "short row\n" + rows(2),
       {{Kind::kPastLastPlayer, 3 + kMaxPlayers + 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(findings_of(c.text), c.found) << c.name;
}

}  // namespace
}  // namespace quorvel
