/*
 * Holds the statistics a user can ask for and sums one over a roster. One table gives each
 * statistic's menu line and the player fields it adds up, and the other functions work from that
 * table, so the menu, the sums, the columns needed and the accepted heading names agree. A number
 * passes from the prompt through range checking to the per-player addend and its total. Functions
 * taking a statistic number index the table unchecked, so callers must pass 1 to 25.
 */
#include "stats/statistics.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace quorvel {

using P = PlayerRecord;

// Position matters: statistic n is entry n - 1, and the number written in its menu line must
// match. Unused field slots are null pointers, which the loops below skip.
const std::array<Statistic, kStatisticCount> kStatistics = {{
    {"\n 1 - Number of players", Addend::kPlayer, {}},
    {"\n 2 - Ages", Addend::kFields, {&P::age}},
    {"\n 3 - Shot Stopping skills", Addend::kFields, {&P::st}},
    {"\n 4 - Tackling skills", Addend::kFields, {&P::tk}},
    {"\n 5 - Passing skills", Addend::kFields, {&P::ps}},
    {"\n 6 - Shooting skills", Addend::kFields, {&P::sh}},
    {"\n 7 - Total skills (St+Tk+Ps+Sh)", Addend::kFields, {&P::st, &P::tk, &P::ps, &P::sh}},
    {"\n 8 - Aggessions", Addend::kFields, {&P::ag}},
    {"\n 9 - St Ability points", Addend::kFields, {&P::kab}},
    {"\n10 - Tk Ability points", Addend::kFields, {&P::tab}},
    {"\n11 - Ps Ability points", Addend::kFields, {&P::pab}},
    {"\n12 - Sh Ability points", Addend::kFields, {&P::sab}},
    {"\n13 - Games", Addend::kFields, {&P::gam}},
    {"\n14 - Saves", Addend::kFields, {&P::sav}},
    {"\n15 - Key tackles", Addend::kFields, {&P::ktk}},
    {"\n16 - Key passes", Addend::kFields, {&P::kps}},
    {"\n17 - Shots", Addend::kFields, {&P::sht}},
    {"\n18 - Goals", Addend::kFields, {&P::gls}},
    {"\n19 - Assists", Addend::kFields, {&P::ass}},
    {"\n20 - Disciplinary points", Addend::kFields, {&P::dp}},
    {"\n21 - Man of the matches", Addend::kFields, {&P::mom}},
    {"\n22 - Minutes played", Addend::kFields, {&P::min}},
    {"\n23 - Goals conceded", Addend::kFields, {&P::con}},
    {"\n24 - Ability Points (1AB only)", Addend::kFields, {&P::abl}},
    {"\n25 - Fit and Eligible players", Addend::kFitAndEligible, {&P::inj, &P::sus}},
}};

std::span<const KeyName> key_names() {
  // The menu's own misspelling is kept beside the right one, which a sheet more likely holds.
  static constexpr std::array<KeyName, 4> kMore = {
      {{"Aggressions", "Ag"}, {"Player", "Name"}, {"Nationality", "Nat"}, {"Minutes", "Min"}}};
  static const std::vector<KeyName> names = [] {
    std::vector<KeyName> all(kMore.begin(), kMore.end());
    for (const Statistic& statistic : kStatistics) {
      // Skips head counts and sums of several fields, such as total skills, because no single
      // column stands for them.
      if (statistic.addend != Addend::kFields || statistic.fields[1] != nullptr) continue;
      const std::string_view line = statistic.menu_line;
      // In "\n18 - Goals" the separator is found at index 3, so the name starts at index 6:
      // "Goals".
      const std::string_view name = line.substr(line.find(" - ") + 3);
      for (const RosterColumn& column : kRosterColumns) {
        if (column.number == statistic.fields[0]) all.push_back({name, column.key});
      }
    }
    return all;
  }();
  return names;
}

int read_statistic(std::FILE* in) {
  int c = 0;
  do {
    c = std::getc(in);
  } while (c != EOF && is_white_space(static_cast<unsigned char>(c)));
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(in);
  }
  if (c < '0' || c > '9') {
    // The character that ends the answer goes back to the stream for the next reader.
    if (c != EOF) (void)std::ungetc(c, in);
    return 0;
  }
  // Past the signed 32-bit range the value saturates, so no long answer wraps into 1..25.
  constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
  std::int64_t value = 0;
  for (; c >= '0' && c <= '9'; c = std::getc(in)) {
    // Further digits are still consumed once the limit is reached. The last multiplication starts
    // from at most 2147483648, so the result fits easily in 64 bits.
    if (value < kBeyond) value = value * 10 + (c - '0');
  }
  if (c != EOF) (void)std::ungetc(c, in);
  if (negative) value = -value;
  // Zero doubles as the failure value: "007" gives 7, while "-5", "26" and end of input give 0.
  return value >= 1 && value <= kStatisticCount ? static_cast<int>(value) : 0;
}

int ask_statistic() {
  say("\nQuorvel+ v3.0\nSum of:");
  for (const Statistic& statistic : kStatistics) say(statistic.menu_line);
  say("\n\n--> ");
  flush_console();
  const int statistic = read_statistic(stdin);
  if (statistic == 0) {
    say("\nInput Error !!");
    pause_and_exit(1);
  }
  return statistic;
}

ColumnSet columns_read_by(int statistic) {
  ColumnSet columns = 0;
  for (std::int32_t PlayerRecord::*field :
       kStatistics[static_cast<std::size_t>(statistic - 1)].fields) {
    for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
      // The null test matters because text columns have a null number too; without it, empty slots
      // would match them.
      if (field != nullptr && kRosterColumns[k].number == field) columns |= ColumnSet{1} << k;
    }
  }
  return columns;
}

std::int64_t player_addend(const PlayerRecord& player, int statistic) {
  const Statistic& s = kStatistics[static_cast<std::size_t>(statistic - 1)];
  switch (s.addend) {
    case Addend::kPlayer:
      return 1;
    case Addend::kFitAndEligible:
      return player.inj == 0 && player.sus == 0 ? 1 : 0;
    case Addend::kFields:
      break;
  }
  // Summing in 64 bits keeps four large 32-bit fields from overflowing.
  std::int64_t addend = 0;
  for (std::int32_t PlayerRecord::*field : s.fields) {
    if (field != nullptr) addend += player.*field;
  }
  return addend;
}

std::int64_t sum_statistic(const PlayerTable& table, int n, int statistic) {
  std::int64_t sum = 0;
  // Players occupy slots 1 to n; slot 0 is not read, and n = 0 gives 0.
  for (int i = 1; i <= n; ++i) sum += player_addend(table[static_cast<std::size_t>(i)], statistic);
  return sum;
}

}  // namespace quorvel
