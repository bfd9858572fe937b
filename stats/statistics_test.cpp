/*
 * Tests the sums, the column choice and the menu parser through the public functions. Most sum
 * tests fill a table from slot 1 with records whose fields are known, then compare the result with
 * figures worked out by hand. The column test instead reads one roster text twice, in full and
 * with the chosen columns only, and expects equal sums. The parser test also checks which bytes
 * remain in the stream.
 */
#include "stats/statistics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "tests/support/stream.h"

namespace quorvel {
namespace {

// Numbers the numeric columns base, base + 1 and so on in kRosterColumns order, so each field has
// a value of its own and a sum over the wrong field shows.
PlayerRecord player(std::int32_t base) {
  PlayerRecord p = clean_record();
  std::int32_t value = base;
  for (const RosterColumn& column : kRosterColumns) {
    if (column.number != nullptr) p.*column.number = value++;
  }
  return p;
}

TEST(SumStatistic, AddsEachStatisticsFieldOverSlotsOneToN) {
  PlayerTable table{};
  table[0] = player(1000);  // slot 0 is never summed
  table[1] = player(0);
  table[2] = player(100);
  table[3] = player(5000);  // beyond n
  // Fields are numbered age=0, st=1, ... in record order; player(100) adds 100 to each.
  struct Case {
    int statistic;
    std::int64_t sum;
  };
  // A field numbered f sums to 2f + 100 over the two players: goals have f = 22, which gives 144.
  // Statistic 7 adds 102, 104, 106 and 108 to 420. Statistic 25 is 0 because inj and sus are not
  // zero in either record.
  const Case cases[] = {
      {1, 2},    {2, 100},  {3, 102},  {4, 104},  {5, 106},  {6, 108},  {7, 420},
      {8, 110},  {9, 112},  {10, 114}, {11, 116}, {12, 118}, {13, 122}, {14, 136},
      {15, 138}, {16, 140}, {17, 142}, {18, 144}, {19, 146}, {20, 148}, {21, 128},
      {22, 126}, {23, 130}, {24, 120}, {25, 0},
  };
  // Ties the number of rows to the catalogue, so a new statistic does not compile here without a
  // row.
  static_assert(std::size(cases) == kStatisticCount);
  for (const Case& c : cases) {
    EXPECT_EQ(sum_statistic(table, 2, c.statistic), c.sum) << c.statistic;
  }
}

// Each player's addend is what it adds to the team's sum, so that a page can show where a sum
// comes from: the addends of a team add up to its sum for every statistic, the placeholders of
// missing columns and an injured player included.
TEST(PlayerAddend, AddendsAddUpToTheTeamsSum) {
  PlayerTable table{};
  table[1] = player(0);
  table[2] = player(100);
  table[3] = clean_record();  // every placeholder: -999, -1 and 0
  table[4] = player(-7);
  table[4].inj = 2;
  const int n = 4;
  for (int statistic = 1; statistic <= kStatisticCount; ++statistic) {
    std::int64_t added = 0;
    for (int i = 1; i <= n; ++i)
      added += player_addend(table[static_cast<std::size_t>(i)], statistic);
    EXPECT_EQ(added, sum_statistic(table, n, statistic)) << statistic;
  }
  EXPECT_EQ(player_addend(table[3], 24), -999);  // no Abl column
  EXPECT_EQ(player_addend(table[3], 22), -1);    // no Min column
  EXPECT_EQ(player_addend(table[4], 25), 0);     // injured
  EXPECT_EQ(player_addend(table[2], 1), 1);
}

TEST(SumStatistic, CountsFitAndEligiblePlayers) {
  PlayerTable table{};
  // Each pair is inj, then sus. Negative values rule a player out just as positive ones do, which
  // leaves the first and the last pair to count.
  const std::int32_t injuries[][2] = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -2}, {0, 0}};
  int n = 0;
  for (const auto& [inj, sus] : injuries) {
    // The increment comes first, so the first pair goes to slot 1 and n ends as the player count.
    table[static_cast<std::size_t>(++n)] = clean_record();
    table[static_cast<std::size_t>(n)].inj = inj;
    table[static_cast<std::size_t>(n)].sus = sus;
  }
  EXPECT_EQ(sum_statistic(table, n, 25), 2);
  EXPECT_EQ(sum_statistic(table, 1, 25), 1);
}

TEST(SumStatistic, EmptyTeamsSumToZeroAndMissingColumnsToTheirDefaults) {
  PlayerTable table{};
  for (int statistic = 1; statistic <= kStatisticCount; ++statistic) {
    EXPECT_EQ(sum_statistic(table, 0, statistic), 0) << statistic;
  }
  for (std::size_t i = 1; i <= 4; ++i) table[i] = clean_record();
  // A clean record holds -999 in this field, and the sum takes it as an ordinary value: 4 times
  // -999 is -3996.
  EXPECT_EQ(sum_statistic(table, 4, 9), -3996);
  EXPECT_EQ(sum_statistic(table, 4, 24), -3996);
  EXPECT_EQ(sum_statistic(table, 4, 21), -4);
  EXPECT_EQ(sum_statistic(table, 4, 22), -4);
  EXPECT_EQ(sum_statistic(table, 4, 23), -4);
  EXPECT_EQ(sum_statistic(table, 4, 18), 0);
}

TEST(SumStatistic, TotalSkillsAddsFourFields) {
  PlayerTable table{};
  table[1] = clean_record();
  table[1].st = 10;
  table[1].tk = 1;
  table[1].ps = 2;
  table[1].sh = 3;
  EXPECT_EQ(sum_statistic(table, 1, 7), 16);
}

TEST(SumStatistic, DoesNotWrapBeyondThirtyTwoBits) {
  PlayerTable table{};
  for (std::size_t i = 1; i <= kMaxPlayers; ++i) {
    table[i] = clean_record();
    table[i].st = table[i].tk = table[i].ps = table[i].sh = 2147483647;
    // The minimum is written as a subtraction because 2147483648 does not fit a 32-bit int before
    // the minus applies.
    table[i].gls = -2147483647 - 1;
  }
  EXPECT_EQ(sum_statistic(table, kMaxPlayers, 7), std::int64_t{2147483647} * 4 * kMaxPlayers);
  EXPECT_EQ(sum_statistic(table, kMaxPlayers, 18), std::int64_t{-2147483648} * kMaxPlayers);
  // Twice -2^31 is -2^32, which a 32-bit sum would wrap to 0.
  EXPECT_EQ(sum_statistic(table, 2, 18), -4294967296);
}

TEST(ColumnsReadBy, ReadingOnlyThoseColumnsGivesTheSameSums) {
  // Rows of every shape: full, short but at least 19 tokens, repeated keys, junk values.
  const std::string header =
      "Name Nat Age St Tk Ps Sh Ag KAb TAb PAb SAb Abl Gam Sub Min Mom Con Cls IBn Sav Ktk Kps Sht "
      "Gls Ass DP Mor Inj Sus Fit\n";
  std::string text = header + "---\n";
  for (int p = 0; p < 60; ++p) {
    std::string row = "P" + std::to_string(p) + " eng";
    // Rows run from 19 to 31 tokens, the name and nation included; 31 is the header's full width.
    const int tokens = 19 + p % 13;
    // The remainder less 3 gives values from -3 to 19, so negative and zero entries occur too.
    for (int t = 2; t < tokens; ++t) row += " " + std::to_string((p * 37 + t * 11) % 23 - 3);
    // Every seventh row gets one extra token that is no number, and an empty line after it.
    text += row + (p % 7 == 0 ? " x\n\n" : "\n");
  }
  // The stream may read straight from the string's memory, so text must stay alive and unchanged
  // until the stream is closed.
  std::FILE* stream = testing::stream_of(text);
  ASSERT_NE(stream, nullptr);
  for (int statistic = 1; statistic <= kStatisticCount; ++statistic) {
    // Fresh tables for each statistic keep values of an earlier read from hiding a column that was
    // not asked for.
    PlayerTable all{};
    PlayerTable some{};
    std::rewind(stream);
    const int n = read_roster(stream, all, kMaxPlayers);
    std::rewind(stream);
    // Leaving columns out must not change which rows count as players.
    EXPECT_EQ(read_roster(stream, some, kMaxPlayers, columns_read_by(statistic)), n);
    EXPECT_EQ(sum_statistic(some, n, statistic), sum_statistic(all, n, statistic)) << statistic;
  }
  (void)std::fclose(stream);
  EXPECT_EQ(columns_read_by(1), 0U);
  // Name, Nat and Age hold bits 0 to 2, so the four skills are bits 3 to 6.
  EXPECT_EQ(columns_read_by(7), 0b1111000U);
  EXPECT_EQ(columns_read_by(25), (ColumnSet{1} << 28) | (ColumnSet{1} << 29));
}

TEST(ReadStatistic, TakesOneNumberAndLeavesTheRestUnread) {
  struct Case {
    std::string_view input;
    int statistic;
    std::string_view rest;
  };
  // A sign is consumed even when no digit follows, so "--4" leaves "-4". 4294967314 is 2^32 + 18
  // and would pass for 18 if it wrapped; -4294967295 would pass for 1. The 0xA0 literals are split
  // because the hex escape would otherwise take in the 5.
  const Case cases[] = {
      {"18\n", 18, "\n"},
      {"1", 1, ""},
      {"25\n", 25, "\n"},
      {"+5 9\n", 5, " 9\n"},
      {"025\n", 25, "\n"},
      {"7abc\n", 7, "abc\n"},
      {" \t\n\n\r\n  12\n", 12, "\n"},
      {"0\n", 0, "\n"},
      {"26\n", 0, "\n"},
      {"-3\n", 0, "\n"},
      {"a\n", 0, "a\n"},
      {"", 0, ""},
      {"\n\n", 0, ""},
      {"+\n", 0, "\n"},
      {"- 4\n", 0, " 4\n"},
      {"--4\n", 0, "-4\n"},
      {"\xA0"
       "5\n",
       0,
       "\xA0"
       "5\n"},
      // Numbers beyond 32 bits are rejected rather than wrapped into range.
      {"4294967314\n", 0, "\n"},
      {"-4294967295\n", 0, "\n"},
      {"2147483647\n", 0, "\n"},
      {"99999999999999999999999999999999999999\nx", 0, "\nx"},
  };
  for (const Case& c : cases) {
    std::FILE* in = testing::stream_of(c.input);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(read_statistic(in), c.statistic) << c.input;
    std::string rest;
    // Draining the stream shows the byte pushed back first, then those never read.
    for (int ch = std::getc(in); ch != EOF; ch = std::getc(in))
      rest.push_back(static_cast<char>(ch));
    EXPECT_EQ(rest, c.rest) << c.input;
    (void)std::fclose(in);
  }
}

}  // namespace
}  // namespace quorvel
