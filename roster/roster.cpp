#include "roster/roster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace quorvel {
namespace {

// The text columns' fields, as the column table hands them to the reader for writing.
std::span<char> name_of(PlayerRecord& record) { return record.name; }
std::span<char> nat_of(PlayerRecord& record) { return record.nat; }

constexpr std::int32_t kNoAbility = -999;
constexpr std::int32_t kNoFigure = -1;

// Bytes taken from the stream at a time: a typical roster arrives in one read.
constexpr std::size_t kChunk = std::size_t{64} * 1024;

// Zero bytes after the data read: a sentinel for the byte loops, room for the scans' loads.
constexpr std::size_t kPadding = 72;

// A header name longer than this matches no key, so only this much of it is kept.
constexpr std::size_t kLongestKey = 4;

constexpr std::array<bool, 256> blank_table() {
  std::array<bool, 256> blank{};
  for (std::size_t c = 0; c < blank.size(); ++c) {
    blank[c] = is_white_space(static_cast<unsigned char>(c));
  }
  return blank;
}

constexpr std::array<bool, 256> kBlank = blank_table();

enum class Line : std::uint8_t { kHeader, kSeparator, kRow };

// What the bytes of the current token are for; kNone while between tokens.
enum class Use : std::uint8_t { kNone, kIgnore, kHeader, kText, kNumber };

// The reader's whole state, so that a token or a line may span any number of chunks.
struct Reader {
  PlayerTable& table;
  int capacity;
  int stored = 0;
  bool full = false;  // no further line is wanted
  Line line = Line::kHeader;
  int tokens = 0;  // tokens begun on the current line
  PlayerRecord row{};

  // What the header made of each column position, for the rows.
  std::array<Use, kMaxColumns> use_of{};
  std::array<const RosterColumn*, kMaxColumns> column_of{};
  ColumnSet wanted = kAllColumns;
  std::array<int, kMaxColumns> wanted_positions{};  // header positions of wanted columns, rising
  std::size_t wanted_count = 0;

  // The token in progress.
  Use use = Use::kNone;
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
  r.position = r.tokens++;
  r.length = 0;
  r.use = Use::kIgnore;
  if (r.position >= kMaxColumns || r.line == Line::kSeparator) return;
  const auto at = static_cast<std::size_t>(r.position);
  if (r.line == Line::kHeader) {
    r.use = Use::kHeader;
    return;
  }
  r.use = r.use_of[at];
  if (r.use == Use::kNumber) {
    r.number = r.column_of[at]->number;
    r.negative = false;
    r.digits_ended = false;
    r.magnitude = 0;
  } else if (r.use == Use::kText) {
    r.text = r.column_of[at]->text(r.row);
    std::fill(r.text.begin(), r.text.end(), '\0');
  }
}

// Takes the token's bytes from p on; returns where it ends: at a blank byte, or at end when the
// token may go on in the next chunk. *end is a sentinel that is neither blank nor a digit.
const unsigned char* continue_token(Reader& r, const unsigned char* p, const unsigned char* end) {
  switch (r.use) {
    case Use::kNone:
    case Use::kIgnore:
      break;
    case Use::kNumber:
      if (r.length == 0 && p != end) {
        r.length = 1;
        if (*p == '+' || *p == '-') r.negative = *p++ == '-';
      }
      if (!r.digits_ended) {
        // Unsigned arithmetic wraps modulo 2^32, which is the conversion's rule.
        std::uint32_t magnitude = r.magnitude;
        for (unsigned digit = *p - unsigned{'0'}; digit <= 9; digit = *++p - unsigned{'0'}) {
          magnitude = magnitude * 10U + digit;
        }
        r.magnitude = magnitude;
        if (p == end || kBlank[*p]) return p;
        r.digits_ended = true;
      }
      break;
    case Use::kText:
    case Use::kHeader: {
      const std::span<char> into = r.use == Use::kText
                                       ? r.text.first(r.text.size() - 1)  // the last byte stays NUL
                                       : std::span<char>(r.header_name);
      for (; p != end && !kBlank[*p]; ++p) {
        if (r.length < into.size()) into[r.length] = static_cast<char>(*p);
        // A header name only needs to be known as too long, so its length stops there.
        if (r.length < into.size() || r.use == Use::kText) ++r.length;
      }
      return p;
    }
  }
  while (p != end && !kBlank[*p]) ++p;
  return p;
}

void end_token(Reader& r) {
  switch (r.use) {
    case Use::kNone:
    case Use::kIgnore:
    case Use::kText:
      break;
    case Use::kHeader: {
      const int key = r.length <= kLongestKey
                          ? find_column(std::string_view(r.header_name.data(), r.length))
                          : -1;
      const auto at = static_cast<std::size_t>(r.position);
      if (key < 0 || (r.wanted >> key & 1U) == 0) {
        r.use_of[at] = Use::kIgnore;
        r.column_of[at] = nullptr;
      } else {
        r.column_of[at] = &kRosterColumns[static_cast<std::size_t>(key)];
        r.use_of[at] = r.column_of[at]->text != nullptr ? Use::kText : Use::kNumber;
        r.wanted_positions[r.wanted_count++] = r.position;
      }
      break;
    }
    case Use::kNumber:
      r.row.*r.number = static_cast<std::int32_t>(r.negative ? 0U - r.magnitude : r.magnitude);
      break;
  }
  r.use = Use::kNone;
}

// Finishes the current line; once no further line is wanted, sets full.
void end_line(Reader& r) {
  if (r.use != Use::kNone) end_token(r);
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
  r.full = r.line == Line::kRow && r.stored >= r.capacity;
}

// Takes bytes from p on, token by token, until it has ended a line (then it returns the byte
// after the line break) or reached end. Lines that cross a chunk boundary go this way.
const unsigned char* stream_line(Reader& r, const unsigned char* p, const unsigned char* end) {
  if (r.use != Use::kNone) {
    p = continue_token(r, p, end);
    if (p == end) return p;
    end_token(r);
  }
  for (;;) {
    while (kBlank[*p]) {
      if (*p++ == '\n') {
        end_line(r);
        return p;
      }
    }
    if (p == end) return p;
    begin_token(r);
    p = continue_token(r, p, end);
    if (p == end) return p;
    end_token(r);
  }
}

// Eight bytes from p, the first in the lowest byte whatever the machine's byte order.
std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
    word = swapped;
  }
  return word;
}

constexpr std::uint64_t kOnes = 0x0101010101010101U;
constexpr std::uint64_t kHigh = 0x8080808080808080U;

// The high bit of each byte of the result is set where that byte of word is white space. Each
// byte is tested without a carry into its neighbour, so the test is exact for all 256 values.
std::uint64_t blank_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t from_tab = low + kOnes * (0x80 - '\t');
  const std::uint64_t from_shift_out = low + kOnes * (0x80 - 0x0E);
  const std::uint64_t not_space = (low ^ (kOnes * ' ')) + kOnes * 0x7F;
  return ((from_tab & ~from_shift_out) | ~not_space) & ~word & kHigh;
}

// Likewise for the digits '0' to '9'.
std::uint64_t digit_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t from_zero = low + kOnes * (0x80 - '0');
  const std::uint64_t past_nine = low + kOnes * (0x80 - '9' - 1);
  return from_zero & ~past_nine & ~word & kHigh;
}

// The value of eight digits 0..9, one per byte, the most significant in the lowest byte.
std::uint32_t eight_digits(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  digits = ((digits & 0x000000FF000000FFU) * (100 + (1000000ULL << 32)) +
            ((digits >> 16) & 0x000000FF000000FFU) * (1 + (10000ULL << 32))) >>
           32;
  return static_cast<std::uint32_t>(digits);
}

// Converts the number token at p into value; eight digits at a time, then one by one.
void scan_number(const unsigned char* p, std::int32_t& value) {
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const std::uint64_t word = load8(p);
  const std::uint64_t others = ~digit_bytes(word) & kHigh;
  std::uint32_t magnitude = 0;
  if (others != 0) {
    const int digits = std::countr_zero(others) / 8;
    if (digits != 0) {
      // Shifted up, the digits are preceded by zero bytes, which read as leading zeros.
      const int shift = 64 - 8 * digits;
      magnitude = eight_digits((word << shift) - ((kOnes * '0') << shift));
    }
  } else {
    magnitude = eight_digits(word - kOnes * '0');
    p += 8;
    // Longer numbers wrap modulo 2^32, which is the conversion's rule.
    for (unsigned digit = *p - unsigned{'0'}; digit <= 9; digit = *++p - unsigned{'0'}) {
      magnitude = magnitude * 10U + digit;
    }
  }
  value = static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

// One bit per byte of the 64 at p, set where the byte is not white space.
std::uint64_t token_bits(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (std::size_t word = 0; word < 8; ++word) {
    const std::uint64_t inside = ~blank_bytes(load8(p + 8 * word)) & kHigh;
    // Gathers the eight high bits into one byte.
    bits |= ((inside >> 7) * 0x0102040810204080U) >> 56 << (8 * word);
  }
  return bits;
}

void convert(Reader& r, std::size_t at, const unsigned char* token) {
  if (r.use_of[at] == Use::kNumber) {
    scan_number(token, r.row.*r.column_of[at]->number);
    return;
  }
  const std::span<char> text = r.column_of[at]->text(r.row);
  std::fill(text.begin(), text.end(), '\0');
  for (std::size_t i = 0; i + 1 < text.size() && !kBlank[token[i]]; ++i) {
    text[i] = static_cast<char>(token[i]);
  }
}

// Reads a whole player row [line, line_break) that lies in one chunk. Token starts come from a
// bit map of the line, 64 bytes at a time: tokens of unwanted columns are counted a block at a
// time, and the scan stops once the row is known to be a player and no wanted column is left.
void scan_row(Reader& r, const unsigned char* line, const unsigned char* line_break) {
  const auto length = static_cast<std::size_t>(line_break - line);
  int tokens = 0;            // tokens before the lowest bit of starts
  std::size_t next = 0;      // the next of the wanted positions
  std::uint64_t before = 0;  // bit 0: the byte before this block is inside a token
  for (std::size_t block = 0; block < length; block += 64) {
    std::uint64_t inside = token_bits(line + block);
    if (length - block < 64) inside &= (std::uint64_t{1} << (length - block)) - 1;
    std::uint64_t starts = inside & ~(inside << 1 | before);
    before = inside >> 63;
    while (next < r.wanted_count && starts != 0) {
      const int position = r.wanted_positions[next];
      if (position >= tokens + std::popcount(starts)) break;
      for (; tokens < position; ++tokens) starts &= starts - 1;
      convert(r, static_cast<std::size_t>(position),
              line + block + static_cast<std::size_t>(std::countr_zero(starts)));
      starts &= starts - 1;
      ++tokens;
      ++next;
    }
    tokens += std::popcount(starts);
    if (next == r.wanted_count && tokens >= kMinPlayerTokens) break;
  }
  r.tokens = tokens;
}

// Feeds one chunk of bytes, followed by kPadding zero bytes.
void feed(Reader& r, const unsigned char* p, const unsigned char* end) {
  while (p != end && !r.full) {
    if (r.line == Line::kRow && r.tokens == 0 && r.use == Use::kNone) {
      const auto* line_break = static_cast<const unsigned char*>(
          std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (line_break != nullptr) {
        scan_row(r, p, line_break);
        end_line(r);
        p = line_break + 1;
        continue;
      }
    }
    p = stream_line(r, p, end);
  }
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

namespace {

// A name of up to four bytes and its length packed into one integer, so that matching a header
// name against the keys is a few integer comparisons.
constexpr std::uint64_t pack(std::string_view name) {
  std::uint64_t code = name.size();
  for (const char c : name) code = code << 8 | static_cast<unsigned char>(c);
  return code;
}

std::array<std::uint64_t, 31> key_codes() {
  std::array<std::uint64_t, 31> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = pack(kRosterColumns[i].key);
  return codes;
}

const std::array<std::uint64_t, 31> kKeyCodes = key_codes();

}  // namespace

int find_column(std::string_view name) {
  if (name.size() > kLongestKey) return -1;
  const std::uint64_t code = pack(name);
  for (std::size_t i = 0; i < kKeyCodes.size(); ++i) {
    if (kKeyCodes[i] == code) return static_cast<int>(i);
  }
  return -1;
}

int read_roster_in_chunks(std::FILE* stream, PlayerTable& table, int capacity, ColumnSet columns,
                          std::size_t chunk, unsigned char* buffer) {
  Reader r{.table = table, .capacity = std::clamp(capacity, 0, kMaxPlayers), .wanted = columns};
  r.use_of.fill(Use::kIgnore);
  r.row = blank_row();
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, chunk, stream);
    std::fill_n(buffer + got, kPadding, '\0');
    feed(r, buffer, buffer + got);
    if (r.full) return r.stored;
    // A short read means end of file or a read error: either way the last line is complete.
    if (got < chunk) break;
  }
  end_line(r);
  return r.stored;
}

int read_roster_in_chunks(std::FILE* stream, PlayerTable& table, int capacity, std::size_t chunk,
                          ColumnSet columns) {
  chunk = std::max<std::size_t>(chunk, 1);
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[chunk + kPadding]);
  return read_roster_in_chunks(stream, table, capacity, columns, chunk, buffer.get());
}

int read_roster(std::FILE* stream, PlayerTable& table, int capacity, ColumnSet columns) {
  // A roster is read straight into this buffer; the padding lets scans look ahead.
  static std::array<unsigned char, kChunk + kPadding> buffer;
  return read_roster_in_chunks(stream, table, capacity, columns, kChunk, buffer.data());
}

}  // namespace quorvel
