// The catalogue of the 25 statistics, the menu that offers them and the team sums.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "roster/roster.h"
#include "roster/sheet.h"

namespace quorvel {

inline constexpr int kStatisticCount = 25;

// How a statistic turns one player into an addend.
enum class Addend : std::uint8_t {
  kPlayer,          // the team sum is the player count
  kFields,          // the sum of the listed fields
  kFitAndEligible,  // 1 when both inj and sus are 0
};

struct Statistic {
  std::string_view menu_line;  // as printed, with its leading line break
  Addend addend;
  std::array<std::int32_t PlayerRecord::*, 4> fields;  // the fields it reads; the rest nullptr
};

// Statistic number k is kStatistics[k - 1].
extern const std::array<Statistic, kStatisticCount> kStatistics;

// Returns the names by which a sheet's heading may name a column besides its key: the menu's
// name of each statistic that reads that column alone ("Goals" for Gls), and a few more.
std::span<const KeyName> key_names();

// Reads one integer from in as a menu answer and returns it when it is 1..kStatisticCount, else 0.
// Leading white space is skipped; the bytes after the number stay unread.
int read_statistic(std::FILE* in);

// Shows the menu and returns the statistic chosen on standard input; on a bad answer reports it
// and ends the process through pause_and_exit(1).
int ask_statistic();

// Returns the roster columns whose fields the sum of statistic (1..kStatisticCount) reads.
ColumnSet columns_read_by(int statistic);

// Returns what player adds to a team's sum of statistic (1..kStatisticCount).
std::int64_t player_addend(const PlayerRecord& player, int statistic);

// Returns the team sum of statistic (1..kStatisticCount) over slots 1..n of table: the sum of
// its players' addends.
std::int64_t sum_statistic(const PlayerTable& table, int n, int statistic);

}  // namespace quorvel
