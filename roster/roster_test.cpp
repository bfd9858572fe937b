#include "roster/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/stream.h"
#include "text/decode.h"

namespace quorvel {
namespace {

// Nineteen keyed columns, the fewest that make a line a player.
constexpr std::string_view kHeader19 =
    "Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Abl\n";
constexpr std::string_view kRow19 = "Ann_Vesk eng 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0 650\n";

// A table whose every byte differs from what a clean read would leave, standing in for the
// players of an earlier team.
PlayerTable stale_table() {
  PlayerTable table;
  std::memset(static_cast<void*>(table.data()), 0x5A, sizeof table);
  return table;
}

bool same(const PlayerRecord& a, const PlayerRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Rosters of random bytes drawn mostly from what rosters hold, so that lines, tokens, numbers and
// signs fall in every combination.
std::string random_roster(std::uint32_t seed, std::size_t size) {
  static constexpr std::string_view kAlphabet =
      "0123456789012345678901234567890123456789          \n\n\n\n+-\t\r\v\fGlsNameAbl\x1a\x80\xff";
  std::string text =
      "Name Nat Age St Gls Abl Min Sus Inj Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Gls\n--\n";
  if (seed % 2 == 0) {
    // A header of keys, near-keys and long names, with blank runs that cross the 64-byte
    // blocks, so that its names fall at every offset.
    static constexpr std::string_view kNames[] = {"Name",
                                                  "Gls",
                                                  "Abl",
                                                  "Min",
                                                  "Nat",
                                                  "Sus",
                                                  "Inj",
                                                  "DP",
                                                  "Age",
                                                  "gls",
                                                  "Glss",
                                                  "Gl",
                                                  "KAb",
                                                  "Fit",
                                                  "Mor",
                                                  "Sav",
                                                  "Ass",
                                                  "St",
                                                  std::string_view("\0Gls", 4),
                                                  "Pad_Column_With_A_Long_Name"};
    text.clear();
    std::uint32_t state = seed;
    for (int i = 0; i < 40; ++i) {
      state = state * 1664525U + 1013904223U;
      text.append(kNames[(state >> 8) % std::size(kNames)]);
      text.append(1 + (state >> 20) % ((state & 0x100) != 0 ? 40 : 2),
                  (state & 1) != 0 ? ' ' : '\t');
    }
    text += "\n--\n";
  }
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525U + 1013904223U;
    const std::uint32_t pick = seed >> 8;
    text.push_back(pick % 97 == 0 ? '\0' : kAlphabet[pick % kAlphabet.size()]);
    // Runs of digits and of blanks long enough to cross the eight-byte steps.
    if (pick % 31 == 0) text.append(pick % 23, (pick & 1) != 0 ? '7' : ' ');
  }
  return text;
}

struct Read {
  int n = 0;
  PlayerTable table{};
  PlayerLines lines{};
};

// Reads text as a roster; chunk 0 means read_roster itself, any other value reads that many bytes
// at a time.
Read read(std::string_view text, int capacity = kMaxPlayers, PlayerTable start = stale_table(),
          std::size_t chunk = 0) {
  std::FILE* stream = testing::stream_of(text);
  EXPECT_NE(stream, nullptr);
  Read result{0, start, {}};
  result.n = chunk == 0 ? read_roster(stream, result.table, capacity, kAllColumns, nullptr, nullptr,
                                      &result.lines)
                        : read_roster_in_chunks(stream, result.table, capacity, chunk, kAllColumns,
                                                nullptr, nullptr, &result.lines);
  (void)std::fclose(stream);
  return result;
}

std::string roster(std::string_view header, std::string_view rows) {
  return std::string(header) + "----------\n" + std::string(rows);
}

// The keys that a header names, as the page marks the sums that rest on a column a roster
// lacks: matched whole and case-sensitively, among the first kMaxColumns names only, and those
// it names past them, whatever the columns read and the read size.
TEST(ReadRoster, TellsWhichKeysTheHeaderNames) {
  const auto bit = [](std::string_view key) { return ColumnSet{1} << find_column(key); };
  std::string wide;
  for (int i = 0; i < kMaxColumns; ++i) wide += "X" + std::to_string(i) + " ";
  struct Case {
    std::string text;
    ColumnSet named;
    ColumnSet past = 0;
  };
  const Case cases[] = {
      {roster("Name Gls Xyz Abl\n", "Ann 3 0 700\n"), bit("Name") | bit("Gls") | bit("Abl")},
      {roster("gls GLS Gls\n", ""), bit("Gls")},
      // The 32nd name and later are past what a line is read for.
      {roster(wide + "Gls\n", ""), 0, bit("Gls")},
      {roster(wide + "Sus Xyz Fit Gls" + std::string(70000, ' ') + "Age\n", "Ann\n"), 0,
       bit("Sus") | bit("Fit") | bit("Gls") | bit("Age")},
      {roster("Gls " + wide + "Gls\n", ""), bit("Gls"), bit("Gls")},
      {"\xEF\xBB\xBFName Age\n---\n", bit("Name") | bit("Age")},
      {"", 0},
      {"\n---\nAnn 1 2 3\n", 0},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
      std::FILE* stream = testing::stream_of(c.text);
      ASSERT_NE(stream, nullptr);
      PlayerTable table{};
      ColumnSet named = ~ColumnSet{0};
      ColumnSet past = ~ColumnSet{0};
      if (chunk == 0) {
        (void)read_roster(stream, table, kMaxPlayers, bit("Gls"), &named, &past);
      } else {
        (void)read_roster_in_chunks(stream, table, kMaxPlayers, chunk, bit("Gls"), &named, &past);
      }
      (void)std::fclose(stream);
      EXPECT_EQ(named, c.named) << c.text << " read " << chunk << " bytes at a time";
      EXPECT_EQ(past, c.past) << c.text << " read " << chunk << " bytes at a time";
    }
  }
}

TEST(ReadRoster, FindsValuesByHeaderNameWhateverTheColumnOrder) {
  const Read a =
      read(roster("Name Age Nat St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Fit\n",
                  "Bo_Quill 31 sco 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 99\n"));
  const Read b =
      read(roster("Fit Sus Inj DP Ass Gls Sht Kps Ktk Sav Gam Ag Sh Ps Tk St Nat Age Name\n",
                  "99 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 sco 31 Bo_Quill\n"));
  ASSERT_EQ(a.n, 1);
  ASSERT_EQ(b.n, 1);
  EXPECT_TRUE(same(a.table[1], b.table[1]));
  EXPECT_STREQ(a.table[1].name.data(), "Bo_Quill");
  EXPECT_STREQ(a.table[1].nat.data(), "sco");
  EXPECT_EQ(a.table[1].age, 31);
  EXPECT_EQ(a.table[1].gls, 12);
  EXPECT_EQ(a.table[1].sus, 16);
  EXPECT_EQ(a.table[1].fit, 99);
}

TEST(ReadRoster, CountsOnlyLinesOfNineteenTokensOrMore) {
  struct Case {
    const char* what;
    std::string text;
    int players;
  };
  const Case cases[] = {
      {"empty file", "", 0},
      {"header only", std::string(kHeader19), 0},
      {"header and separator", std::string(kHeader19) + "-----\n", 0},
      {"separator is never a player", std::string(kHeader19) + std::string(kRow19), 0},
      {"19 tokens", roster(kHeader19, kRow19), 1},
      {"18 tokens", roster(kHeader19, "Ann eng 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0\n"), 0},
      {"blank and short lines between players",
       roster(kHeader19, std::string(kRow19) + "\n   \nTotals 4 9\n" + std::string(kRow19)), 2},
      {"19 tokens under a longer header",
       roster("Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Abl Min Mom\n",
              kRow19),
       1},
      {"more tokens than the header",
       roster(kHeader19, "Ann eng 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0 650 7 7 7 7\n"), 1},
      {"short rows under a long header",
       roster("Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus Abl Min Mom\n",
              "a b c d e f g h i j k l m n o p q r\n"),
       0},
      {"last line without a line break", roster(kHeader19, kRow19.substr(0, kRow19.size() - 1)), 1},
      {"header naming no key still counts rows",
       roster("foo bar\n", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"), 1},
      {"blank header", roster("\n", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"), 1},
      {"white space makes no token",
       roster(kHeader19, " \t a b c d e f g h i j k l m n o p q r \r\n"), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.text).n, c.players) << c.what;
  }
}

TEST(ReadRoster, TellsTheLineOfEachPlayer) {
  // Short rows, blank lines and a CR before the line break are lines the reader passes over,
  // as is a player's line after the separator; line 2 is the separator whatever it holds.
  const std::string text = std::string(kHeader19) + std::string(kRow19) + "\n" + "too few\r\n" +
                           std::string(kRow19) + "  \n" + std::string(kRow19);
  for (const std::size_t chunk : {0U, 1U, 5U}) {
    const Read r = read(text, kMaxPlayers, stale_table(), chunk);
    ASSERT_EQ(r.n, 2) << chunk;
    EXPECT_EQ(r.lines[1], 5) << chunk;
    EXPECT_EQ(r.lines[2], 7) << chunk;
  }
}

TEST(ReadRoster, StopsAtCapacityAndTouchesNoOtherSlot) {
  std::string rows;
  for (int i = 0; i < 60; ++i) rows += kRow19;
  const std::string text = roster(kHeader19, rows);
  for (const int capacity : {0, 1, 7, 50, 51, 52, 1000, -3}) {
    const PlayerTable before = stale_table();
    const Read r = read(text, capacity, before);
    const int expected = capacity < 0 ? 0 : capacity > kMaxPlayers ? kMaxPlayers : capacity;
    EXPECT_EQ(r.n, expected) << capacity;
    EXPECT_TRUE(same(r.table[0], before[0])) << capacity;
    for (std::size_t slot = static_cast<std::size_t>(r.n) + 1; slot < r.table.size(); ++slot) {
      EXPECT_TRUE(same(r.table[slot], before[slot])) << capacity << " slot " << slot;
    }
  }
  // A rejected line after the last player leaves the next slot alone too.
  const PlayerTable before = stale_table();
  const Read r = read(roster(kHeader19, std::string(kRow19) + "too short\n"), kMaxPlayers, before);
  EXPECT_EQ(r.n, 1);
  EXPECT_TRUE(same(r.table[2], before[2]));
}

TEST(ReadRoster, MissingColumnsTakeTheirDefaultsAndNothingFromEarlierTeams) {
  // Only the 19 columns of the header are present: every other field is a default or 0,
  // although the table held another team's values.
  const Read r = read(roster(kHeader19, kRow19));
  ASSERT_EQ(r.n, 1);
  const PlayerRecord& p = r.table[1];
  for (std::int32_t PlayerRecord::*field :
       {&PlayerRecord::kab, &PlayerRecord::tab, &PlayerRecord::pab, &PlayerRecord::sab}) {
    EXPECT_EQ(p.*field, -999);
  }
  EXPECT_EQ(p.abl, 650);
  for (std::int32_t PlayerRecord::*field :
       {&PlayerRecord::sub, &PlayerRecord::min, &PlayerRecord::mom, &PlayerRecord::con,
        &PlayerRecord::cls, &PlayerRecord::ibn, &PlayerRecord::mor, &PlayerRecord::fit}) {
    EXPECT_EQ(p.*field, -1);
  }

  const Read bare =
      read(roster("Nothing here\n", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"));
  ASSERT_EQ(bare.n, 1);
  EXPECT_TRUE(same(bare.table[1], clean_record()));
  EXPECT_EQ(clean_record().gls, 0);
  EXPECT_EQ(clean_record().name[0], '\0');
}

TEST(ReadRoster, ValuesComeOnlyFromTheLineBeingRead) {
  // The first row is long; the second has 19 tokens under a 22-column header, so its Min, Mom
  // and Gls columns are missing and must not inherit the first row's tokens.
  const std::string header =
      "Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Abl Sub Min Mom Gls\n";
  const std::string first = "Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 650 3 900 2 17\n";
  const std::string second = "Bea wal 19 1 2 3 4 5 6 7 8 9 10 11 12 0 0 400 1\n";
  const Read r = read(roster(header, first + "x\n" + second));
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ(r.table[1].gls, 17);
  EXPECT_EQ(r.table[1].min, 900);
  EXPECT_EQ(r.table[2].sub, 1);
  EXPECT_EQ(r.table[2].min, -1);
  EXPECT_EQ(r.table[2].mom, -1);
  EXPECT_EQ(r.table[2].gls, 0);
}

TEST(ReadRoster, ARepeatedKeyTakesTheRightMostColumnTheRowHas) {
  const std::string header =
      "Gls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Gls Abl Gls\n";
  const Read r = read(roster(header,
                             "1 Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 2 650 3\n"
                             "1 Bea eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 2\n"));
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ(r.table[1].gls, 3);
  EXPECT_EQ(r.table[2].gls, 2);
}

TEST(ReadRoster, HeaderNamesMatchWholeAndCaseSensitively) {
  // Each of these header names sits where "Gls" would be; none of them is the key.
  for (const char* name : {"gls", "GLS", "Gls.", "Glsx", "Goals", "G", "Gl", "IBN", "Dp"}) {
    const std::string header = std::string("Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht ") +
                               name + " Ass DP Inj Sus Abl\n";
    const Read r = read(roster(header, kRow19));
    ASSERT_EQ(r.n, 1) << name;
    EXPECT_EQ(r.table[1].gls, 0) << name;
  }
  // Only the first 31 columns of a header are taken.
  std::string wide;
  for (int i = 0; i < kMaxColumns; ++i) wide += "Col ";
  std::string values;
  for (int i = 0; i <= kMaxColumns; ++i) values += "5 ";
  const Read r = read(roster(wide + "Gls\n", values + "\n"));
  ASSERT_EQ(r.n, 1);
  EXPECT_EQ(r.table[1].gls, 0);

  EXPECT_EQ(find_column("IBn"), 19);
  EXPECT_EQ(find_column("DP"), 26);
  EXPECT_EQ(find_column("Name "), -1);
  EXPECT_EQ(find_column(std::string_view("\0Gls", 4)), -1);
  EXPECT_EQ(find_column(std::string_view("Gl\0", 3)), -1);
  EXPECT_EQ(find_column(""), -1);
}

TEST(ReadRoster, ConvertsWholeTokens) {
  struct Case {
    std::string token;
    std::int32_t value;
  };
  const Case cases[] = {
      {"12", 12},
      {"12a", 12},
      {"abc", 0},
      {"-3", -3},
      {"+7", 7},
      {"-", 0},
      {"--5", 0},
      {"+-5", 0},
      {"3-4", 3},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"4294967297", 1},
      {"-4294967295", 1},
      {std::string(40, '0') + "42", 42},
      {"7" + std::string(40, 'x'), 7},
  };
  for (const Case& c : cases) {
    const Read r = read(
        roster(kHeader19, "Ann eng 24 1 12 9 3 7 20 0 14 22 9 " + c.token + " 6 11 0 0 650\n"));
    ASSERT_EQ(r.n, 1) << c.token;
    EXPECT_EQ(r.table[1].gls, c.value) << c.token;
  }
}

TEST(ReadRoster, KeepsTheLeadingCharactersOfTexts) {
  const std::string long_name(40, 'N');
  const Read r =
      read(roster(kHeader19, long_name + " ABCDEF 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0 1\n"
                                         "007 x 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0 1\n"));
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ(std::string(r.table[1].name.data()), long_name.substr(0, kNameWidth));
  EXPECT_STREQ(r.table[1].nat.data(), "ABCD");
  EXPECT_STREQ(r.table[2].name.data(), "007");
  EXPECT_STREQ(r.table[2].nat.data(), "x");
}

TEST(ReadRoster, ReadsLongLinesWhole) {
  // However long a token, its line stays one row.
  const std::string header =
      "Pad Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Gls Ass DP Inj Sus\n";
  const std::string row =
      std::string(300, 'p') + " Ann eng 24 1 12 9 3 7 20 0 14 22 9 4 6 11 0 0\n";
  const Read r = read(roster(header, row + row));
  ASSERT_EQ(r.n, 2);
  EXPECT_EQ(r.table[2].gls, 4);
  EXPECT_STREQ(r.table[2].name.data(), "Ann");
}

TEST(ReadRoster, TokensMayStraddleTheReadBuffer) {
  // The padding moves the row's values across every offset of the reader's 64 KiB buffer.
  const std::string header =
      "Pad Gls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Abl\n";
  const std::string head = roster(header, "");
  for (std::size_t shift = 0; shift < 48; ++shift) {
    const std::size_t pad = 65536 - head.size() - 20 + shift;
    const std::string text =
        head + std::string(pad, 'p') + " 123456 Cal_Ormond sco 27 1 2 3 4 5 6 7 8 9 10 11 12 0 0\n";
    const Read r = read(text);
    ASSERT_EQ(r.n, 1) << shift;
    EXPECT_EQ(r.table[1].gls, 123456) << shift;
    EXPECT_STREQ(r.table[1].name.data(), "Cal_Ormond") << shift;
    EXPECT_STREQ(r.table[1].nat.data(), "sco") << shift;
  }
}

TEST(ReadRoster, ReadsTheSameWhateverTheReadSize) {
  // Small reads put every line across a read boundary, so this compares the whole-line scan
  // with the token-by-token one, on rows made to catch either out.
  std::vector<std::string> rosters = {
      roster(kHeader19, std::string(kRow19) + std::string(kRow19.substr(0, kRow19.size() - 1))),
      roster("Gls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Gls Abl Gls\n",
             "1 Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 2 650 3\n"
             "-12345678 +87654321 123456789 1234567 99999999999 -0 + - 12a a12 4294967297 x y z "
             "q r s t u v w\n"),
  };
  for (std::uint32_t seed = 1; seed <= 200; ++seed) rosters.push_back(random_roster(seed, 3000));
  for (const std::string& text : rosters) {
    const Read whole = read(text);
    for (const std::size_t chunk : {1U, 2U, 3U, 7U, 8U, 9U, 64U, 1000U}) {
      const Read pieces = read(text, kMaxPlayers, stale_table(), chunk);
      ASSERT_EQ(pieces.n, whole.n) << "chunk " << chunk << " of\n" << text;
      ASSERT_TRUE(std::equal(pieces.lines.begin() + 1, pieces.lines.begin() + 1 + whole.n,
                             whole.lines.begin() + 1))
          << "chunk " << chunk << " of\n"
          << text;
      for (int i = 1; i <= whole.n; ++i) {
        ASSERT_TRUE(same(pieces.table[static_cast<std::size_t>(i)],
                         whole.table[static_cast<std::size_t>(i)]))
            << "chunk " << chunk << " player " << i << " of\n"
            << text;
      }
    }
  }
}

TEST(ReadRoster, CarriageReturnsAndOtherWhiteSpaceSeparateTokens) {
  std::string crlf = roster(kHeader19, kRow19);
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) {
    crlf.insert(at, "\r");
  }
  const Read lf = read(roster(kHeader19, kRow19));
  const Read cr = read(crlf);
  ASSERT_EQ(cr.n, 1);
  EXPECT_TRUE(same(lf.table[1], cr.table[1]));

  const Read mixed =
      read(roster(kHeader19, "Ann\teng\v24\f1 12 9 3 7 20 0 14 22 9 4 6 11 0 0 \xA0 650\n"));
  ASSERT_EQ(mixed.n, 1);
  EXPECT_STREQ(mixed.table[1].nat.data(), "eng");
  EXPECT_EQ(mixed.table[1].age, 24);
  EXPECT_EQ(mixed.table[1].abl, 0);  // 0xA0 is a token of its own, not white space
}

TEST(ReadRoster, SkipsAByteOrderMarkAtTheStartOnly) {
  // Gls comes first, so a mark taken for part of the header would hide the goals.
  const std::string header =
      "Gls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Abl\n";
  const std::string rows = "5 Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 650\n";
  const std::string mark(kByteOrderMark);
  const Read plain = read(roster(header, rows));
  ASSERT_EQ(plain.n, 1);
  ASSERT_EQ(plain.table[1].gls, 5);
  struct Case {
    const char* what;
    std::string text;
    std::int32_t gls;
  };
  const Case cases[] = {
      {"a mark", mark + roster(header, rows), 5},
      {"a mark before a blank", mark + " " + roster(header, rows), 5},
      {"two marks", mark + mark + roster(header, rows), 0},
      {"a mark cut short", mark.substr(0, 2) + roster(header, rows), 0},
      {"a mark's first byte", mark.substr(0, 1) + roster(header, rows), 0},
      {"a blank, then a mark", " " + mark + roster(header, rows), 0},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {0U, 1U, 2U, 3U, 4U, 5U}) {
      const Read r = read(c.text, kMaxPlayers, stale_table(), chunk);
      ASSERT_EQ(r.n, 1) << c.what << ", chunk " << chunk;
      EXPECT_EQ(r.table[1].gls, c.gls) << c.what << ", chunk " << chunk;
      EXPECT_STREQ(r.table[1].name.data(), "Ann") << c.what << ", chunk " << chunk;
    }
  }
  // Anywhere else, the mark is three ordinary bytes of a token.
  const Read inside = read(roster(header, mark + rows + rows.substr(0, 2) + mark + rows.substr(2)));
  ASSERT_EQ(inside.n, 2);
  EXPECT_EQ(inside.table[1].gls, 0);
  EXPECT_STREQ(inside.table[2].name.data(),
               "\xEF\xBB\xBF"
               "Ann");
  // A roster that is nothing but a mark, or part of one, has no players.
  for (const std::size_t length : {1U, 2U, 3U}) {
    EXPECT_EQ(read(mark.substr(0, length)).n, 0) << length;
  }
}

#if defined(__GLIBC__)
// A stream of a header, a separator, one row of more than 2^31 tokens and two ordinary rows,
// made as it is read: the row alone is 4 GB.
class HugeRow {
 public:
  static constexpr std::uint64_t kTokens = (std::uint64_t{1} << 31) + 4;
  static constexpr std::string_view kHeader =
      "Gls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Abl\n--\n";
  static constexpr std::string_view kTail =
      "\n5 Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 650\n6 Bea eng 24 1 12 9 3 7 20 0 14 22 9 6 "
      "11 0 0 650\n";

  std::FILE* open() { return fopencookie(this, "r", {&HugeRow::read, nullptr, nullptr, nullptr}); }

 private:
  static ssize_t read(void* cookie, char* into, std::size_t size) {
    auto& self = *static_cast<HugeRow*>(cookie);
    const std::uint64_t row = 2 * kTokens;  // "7 " for each token
    const std::uint64_t total = kHeader.size() + row + kTail.size();
    std::size_t given = 0;
    while (given < size && self.at < total) {
      const std::uint64_t at = self.at;
      std::size_t n = 0;
      if (at < kHeader.size()) {
        n = std::min<std::size_t>(size - given, kHeader.size() - at);
        std::memcpy(into + given, kHeader.data() + at, n);
      } else if (at < kHeader.size() + row) {
        const std::uint64_t left = kHeader.size() + row - at;
        n = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::min(size - given, kPattern.size() - 1), left));
        std::memcpy(into + given, kPattern.data() + ((at - kHeader.size()) & 1), n);
      } else {
        const auto from = static_cast<std::size_t>(at - kHeader.size() - row);
        n = std::min<std::size_t>(size - given, kTail.size() - from);
        std::memcpy(into + given, kTail.data() + from, n);
      }
      given += n;
      self.at += n;
    }
    return static_cast<ssize_t>(given);
  }

  static std::string repeat_tokens() {
    std::string pattern;
    for (int i = 0; i < 32 * 1024; ++i) pattern += "7 ";
    return pattern;
  }
  static inline const std::string kPattern = repeat_tokens();
  std::uint64_t at = 0;
};

TEST(ReadRoster, CountsTheTokensOfALineOfAnyLength) {
  // Only the first kMaxColumns tokens of the long row are used; the rows after it are read as
  // ever.
  HugeRow source;
  std::FILE* stream = source.open();
  ASSERT_NE(stream, nullptr);
  PlayerTable table = stale_table();
  const int n = read_roster(stream, table, kMaxPlayers);
  (void)std::fclose(stream);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(table[1].gls, 7);
  EXPECT_STREQ(table[1].name.data(), "7");
  EXPECT_EQ(table[2].gls, 5);
  EXPECT_STREQ(table[2].name.data(), "Ann");
  EXPECT_EQ(table[3].gls, 6);
  EXPECT_STREQ(table[3].name.data(), "Bea");
}
#endif

}  // namespace
}  // namespace quorvel
