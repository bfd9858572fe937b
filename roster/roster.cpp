#include "roster/roster.h"

#include <algorithm>
#include <cstddef>

namespace quorvel {
namespace {

std::span<char> name_of(PlayerRecord& record) { return record.name; }
std::span<char> nat_of(PlayerRecord& record) { return record.nat; }

constexpr std::int32_t kNoAbility = -999;
constexpr std::int32_t kNoFigure = -1;

// Bytes taken from the stream at a time: a typical roster arrives in one read.
constexpr std::size_t kChunk = std::size_t{64} * 1024;

// A header name longer than this matches no key, so only this much of it is kept.
constexpr std::size_t kLongestKey = 4;

enum class Line : std::uint8_t { kHeader, kSeparator, kRow };

// What the bytes of the current token are for.
enum class Use : std::uint8_t { kIgnore, kHeader, kText, kNumber };

// The reader's whole state, so that a token or a line may span any number of chunks.
struct Reader {
  PlayerTable& table;
  int capacity;
  int stored = 0;
  Line line = Line::kHeader;
  int tokens = 0;                            // tokens begun on the current line
  std::array<int, kMaxColumns> column_of{};  // header position -> kRosterColumns index, or -1
  PlayerRecord row{};

  bool in_token = false;
  Use use = Use::kIgnore;
  int position = 0;
  std::size_t length = 0;
  std::array<char, kLongestKey + 1> header_name{};
  std::span<char> text{};
  std::int32_t PlayerRecord::*number = nullptr;
  bool negative = false;
  bool digits_ended = false;
  std::uint32_t magnitude = 0;
};

const PlayerRecord& blank_row() {
  static const PlayerRecord blank = clean_record();
  return blank;
}

void begin_token(Reader& r) {
  r.in_token = true;
  r.position = r.tokens++;
  r.length = 0;
  r.use = Use::kIgnore;
  if (r.position >= kMaxColumns) return;
  if (r.line == Line::kHeader) {
    r.use = Use::kHeader;
    return;
  }
  if (r.line != Line::kRow || r.column_of[static_cast<std::size_t>(r.position)] < 0) return;
  const RosterColumn& column =
      kRosterColumns[static_cast<std::size_t>(r.column_of[static_cast<std::size_t>(r.position)])];
  if (column.text != nullptr) {
    r.use = Use::kText;
    r.text = column.text(r.row);
    std::fill(r.text.begin(), r.text.end(), '\0');
  } else {
    r.use = Use::kNumber;
    r.number = column.number;
    r.negative = false;
    r.digits_ended = false;
    r.magnitude = 0;
  }
}

void token_byte(Reader& r, unsigned char c) {
  switch (r.use) {
    case Use::kIgnore:
      return;
    case Use::kHeader:
      if (r.length <= kLongestKey) r.header_name[r.length++] = static_cast<char>(c);
      return;
    case Use::kText:
      // The last byte of the field stays NUL.
      if (r.length + 1 < r.text.size()) r.text[r.length++] = static_cast<char>(c);
      return;
    case Use::kNumber:
      if (r.length++ == 0 && (c == '+' || c == '-')) {
        r.negative = c == '-';
      } else if (!r.digits_ended && c >= '0' && c <= '9') {
        // Unsigned arithmetic wraps modulo 2^32, which is the conversion's rule.
        r.magnitude = r.magnitude * 10U + (c - unsigned{'0'});
      } else {
        r.digits_ended = true;
      }
      return;
  }
}

void end_token(Reader& r) {
  r.in_token = false;
  switch (r.use) {
    case Use::kIgnore:
    case Use::kText:
      return;
    case Use::kHeader:
      r.column_of[static_cast<std::size_t>(r.position)] =
          r.length <= kLongestKey ? find_column(std::string_view(r.header_name.data(), r.length))
                                  : -1;
      return;
    case Use::kNumber:
      r.row.*r.number = static_cast<std::int32_t>(r.negative ? 0U - r.magnitude : r.magnitude);
      return;
  }
}

// Finishes the current line; returns false once no further line is wanted.
bool end_line(Reader& r) {
  if (r.in_token) end_token(r);
  switch (r.line) {
    case Line::kHeader:
      r.line = Line::kSeparator;
      break;
    case Line::kSeparator:
      r.line = Line::kRow;
      break;
    case Line::kRow:
      if (std::min(r.tokens, kMaxColumns) >= kMinPlayerTokens) {
        r.table[static_cast<std::size_t>(++r.stored)] = r.row;
      }
      break;
  }
  r.tokens = 0;
  r.row = blank_row();
  return r.line != Line::kRow || r.stored < r.capacity;
}

// Feeds one chunk of bytes; returns false once no further line is wanted.
bool feed(Reader& r, const unsigned char* p, const unsigned char* end) {
  for (; p != end; ++p) {
    const unsigned char c = *p;
    if (is_white_space(c)) {
      if (r.in_token) end_token(r);
      if (c == '\n' && !end_line(r)) return false;
    } else {
      if (!r.in_token) begin_token(r);
      token_byte(r, c);
    }
  }
  return true;
}

}  // namespace

const std::array<RosterColumn, 31> kRosterColumns = {{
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

PlayerRecord clean_record() {
  PlayerRecord record{};
  for (const RosterColumn& column : kRosterColumns) {
    if (column.number != nullptr) record.*column.number = column.absent;
  }
  return record;
}

int find_column(std::string_view name) {
  for (std::size_t i = 0; i < kRosterColumns.size(); ++i) {
    if (kRosterColumns[i].key == name) return static_cast<int>(i);
  }
  return -1;
}

int read_roster(std::FILE* stream, PlayerTable& table, int capacity) {
  Reader r{.table = table, .capacity = std::clamp(capacity, 0, kMaxPlayers)};
  r.column_of.fill(-1);
  r.row = blank_row();
  // A roster is read straight into this buffer; the stream's own buffer would only add a copy.
  std::array<unsigned char, kChunk> buffer;
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
    if (!feed(r, buffer.data(), buffer.data() + got)) return r.stored;
    // A short read means end of file or a read error: either way the last line is complete.
    if (got < buffer.size()) break;
  }
  end_line(r);
  return r.stored;
}

}  // namespace quorvel
