// The player record's columns: the table of the 31 keys, the clean record and the key lookup.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "roster/roster.h"

namespace quorvel {
namespace {

// The text columns' fields, as the column table hands them to the reader for writing.
std::span<char> name_of(PlayerRecord& record) { return record.name; }
std::span<char> nat_of(PlayerRecord& record) { return record.nat; }

constexpr std::int32_t kNoAbility = -999;
constexpr std::int32_t kNoFigure = -1;

// Compile-time form of the table, so that the key lookup below can be built from it.
constexpr std::array<RosterColumn, 31> kColumnTable = {{
    {"Name", name_of, nullptr, 0},
    {"Nat", nat_of, nullptr, 0},
    {"Age", nullptr, &PlayerRecord::age, 0},
    {"St", nullptr, &PlayerRecord::st, 0},
    {"Tk", nullptr, &PlayerRecord::tk, 0},
    {"Ps", nullptr, &PlayerRecord::ps, 0},
    {"Sh", nullptr, &PlayerRecord::sh, 0},
    {"Ag", nullptr, &PlayerRecord::ag, 0},
    {"KAb", nullptr, &PlayerRecord::kab, kNoAbility},
    {"TAb", nullptr, &PlayerRecord::tab, kNoAbility},
    {"PAb", nullptr, &PlayerRecord::pab, kNoAbility},
    {"SAb", nullptr, &PlayerRecord::sab, kNoAbility},
    {"Abl", nullptr, &PlayerRecord::abl, kNoAbility},
    {"Gam", nullptr, &PlayerRecord::gam, 0},
    {"Sub", nullptr, &PlayerRecord::sub, kNoFigure},
    {"Min", nullptr, &PlayerRecord::min, kNoFigure},
    {"Mom", nullptr, &PlayerRecord::mom, kNoFigure},
    {"Con", nullptr, &PlayerRecord::con, kNoFigure},
    {"Cls", nullptr, &PlayerRecord::cls, kNoFigure},
    {"IBn", nullptr, &PlayerRecord::ibn, kNoFigure},
    {"Sav", nullptr, &PlayerRecord::sav, 0},
    {"Ktk", nullptr, &PlayerRecord::ktk, 0},
    {"Kps", nullptr, &PlayerRecord::kps, 0},
    {"Sht", nullptr, &PlayerRecord::sht, 0},
    {"Gls", nullptr, &PlayerRecord::gls, 0},
    {"Ass", nullptr, &PlayerRecord::ass, 0},
    {"DP", nullptr, &PlayerRecord::dp, 0},
    {"Mor", nullptr, &PlayerRecord::mor, kNoFigure},
    {"Inj", nullptr, &PlayerRecord::inj, 0},
    {"Sus", nullptr, &PlayerRecord::sus, 0},
    {"Fit", nullptr, &PlayerRecord::fit, kNoFigure},
}};

}  // namespace

const std::array<RosterColumn, 31> kRosterColumns = kColumnTable;

PlayerRecord clean_record() {
  PlayerRecord record{};
  for (const RosterColumn& column : kRosterColumns) {
    if (column.number != nullptr) record.*column.number = column.absent;
  }
  return record;
}

namespace {

// A name of up to four bytes and its length packed into one integer, so that a header name is
// matched against a key by one integer comparison.
constexpr std::uint64_t pack(std::string_view name) {
  std::uint64_t code = name.size();
  for (const char c : name) code = code << 8 | static_cast<unsigned char>(c);
  return code;
}

// The keys' packed codes, spread over a table of 128 slots by a multiplication that sends no two
// keys to the same slot. The multiplier is searched for when the program is compiled, so a new
// key needs nothing but its row above.
constexpr int kSlotBits = 7;

constexpr std::size_t slot_of(std::uint64_t code, std::uint64_t multiplier) {
  return static_cast<std::size_t>((code * multiplier) >> (64 - kSlotBits));
}

// A code that no name of up to four bytes packs to: an empty slot.
constexpr std::uint64_t kNoCode = ~std::uint64_t{0};

struct KeyTable {
  std::uint64_t multiplier = 0;
  std::array<std::uint64_t, std::size_t{1} << kSlotBits> codes{};
  std::array<std::int8_t, std::size_t{1} << kSlotBits> index{};
};

constexpr KeyTable key_table() {
  std::uint64_t candidate = 0x9E3779B97F4A7C15U;
  for (;;) {
    KeyTable table{.multiplier = candidate | 1U};
    table.codes.fill(kNoCode);
    bool clash = false;
    for (std::size_t i = 0; i < kColumnTable.size() && !clash; ++i) {
      const std::uint64_t code = pack(kColumnTable[i].key);
      const std::size_t slot = slot_of(code, table.multiplier);
      clash = table.codes[slot] != kNoCode;
      table.codes[slot] = code;
      table.index[slot] = static_cast<std::int8_t>(i);
    }
    if (!clash) return table;
    candidate = candidate * 6364136223846793005U + 1442695040888963407U;
  }
}

constexpr KeyTable kKeyTable = key_table();

constexpr bool keys_fit() {
  for (const RosterColumn& column : kColumnTable) {
    if (column.key.size() > kLongestKey) return false;
  }
  return true;
}
static_assert(keys_fit(), "kLongestKey must cover every key, or a header name would miss it");

}  // namespace

int find_column(std::string_view name) {
  if (name.size() > kLongestKey) return -1;
  const std::uint64_t code = pack(name);
  const std::size_t slot = slot_of(code, kKeyTable.multiplier);
  return kKeyTable.codes[slot] == code ? kKeyTable.index[slot] : -1;
}

}  // namespace quorvel
