// The roster reader: header, separator and player rows from a stream into the player table.
#include "roster/roster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "roster/scan.h"
#include "text/decode.h"

namespace quorvel {
namespace {

// Bytes taken from the stream at a time: a typical roster arrives in one read.
constexpr std::size_t kChunk = kReadChunk;

// Zero bytes after the data read: a sentinel for the byte loops, room for the scans' loads.
constexpr std::size_t kPadding = 72;
static_assert(kPadding >= scan::kBlock && kPadding > scan::kDigitWindow + 1);

enum class Line : std::uint8_t { kHeader, kSeparator, kRow };

// What the bytes of the current token are for; kNone while between tokens.
enum class Use : std::uint8_t { kNone, kIgnore, kHeader, kText, kNumber };

// The reader's whole state, so that a token or a line may span any number of chunks. The arrays
// are filled as the header is read, so they start out unset: a roster is read in a few
// microseconds, and clearing them would be a good part of that.
struct Reader {
  Reader(PlayerTable& into, int room, const PlayerRecord& clean_values, ColumnSet columns,
         bool past_wanted)
      : table(into),
        capacity(room),
        clean(clean_values),
        row(clean_values),
        wanted(columns),
        look_past(past_wanted) {
    use_of.fill(Use::kIgnore);
  }

  PlayerTable& table;
  int capacity;
  const PlayerRecord& clean;  // what every line starts from: clean_record()
  int stored = 0;
  bool full = false;  // no further line is wanted
  Line line = Line::kHeader;
  int line_number = 1;  // of the current line
  PlayerLines lines;    // of the players stored, in slots 1..stored
  int tokens = 0;       // tokens begun on the current line, up to kMaxColumns
  PlayerRecord row;     // the line being read

  // What the header made of each column position, for the rows; column_of is set where use_of
  // is kText or kNumber.
  std::array<Use, kMaxColumns> use_of;
  std::array<const RosterColumn*, kMaxColumns> column_of;
  ColumnSet wanted;
  ColumnSet named = 0;  // the keys that the header names
  bool look_past;       // whether the header's names past kMaxColumns are looked at
  ColumnSet past = 0;   // the keys that those names match
  std::array<int, kMaxColumns> wanted_positions;  // header positions of wanted columns, rising
  std::size_t wanted_count = 0;

  // The token in progress.
  Use use = Use::kNone;
  int position = 0;
  std::size_t length = 0;
  std::array<char, kLongestKey + 1> header_name;  // as much as a name that can match a key
  std::span<char> text{};
  std::int32_t PlayerRecord::*number = nullptr;
  bool negative = false;
  bool digits_ended = false;
  std::uint32_t magnitude = 0;
};

// Records what header position `position`, named `name`, is for.
void take_column(Reader& r, int position, std::string_view name) {
  const int key = find_column(name);
  const auto at = static_cast<std::size_t>(position);
  if (key >= 0) r.named |= ColumnSet{1} << static_cast<unsigned>(key);
  if (key < 0 || (r.wanted >> key & 1U) == 0) {
    r.use_of[at] = Use::kIgnore;
    r.column_of[at] = nullptr;
    return;
  }
  r.column_of[at] = &kRosterColumns[static_cast<std::size_t>(key)];
  r.use_of[at] = r.column_of[at]->text != nullptr ? Use::kText : Use::kNumber;
  r.wanted_positions[r.wanted_count++] = position;
}

// Records that a header name past the kMaxColumns-th, which no row is read for, is `name`.
void take_past_column(Reader& r, std::string_view name) {
  const int key = find_column(name);
  if (key >= 0) r.past |= ColumnSet{1} << static_cast<unsigned>(key);
}

// Records what the header name at position is for.
void take_header_name(Reader& r, int position, std::string_view name) {
  if (position < kMaxColumns) {
    take_column(r, position, name);
  } else {
    take_past_column(r, name);
  }
}

// Whether a header name at position is looked at.
bool header_name_wanted(const Reader& r, int position) {
  return position < kMaxColumns || r.look_past;
}

// Finishes the current line; once no further line is wanted, sets full.
void finish_line(Reader& r, int tokens) {
  if (r.line == Line::kRow) {
    if (tokens >= kMinPlayerTokens) {
      r.table[static_cast<std::size_t>(++r.stored)] = r.row;
      r.lines[static_cast<std::size_t>(r.stored)] = r.line_number;
    }
    r.row = r.clean;
  } else {
    r.line = r.line == Line::kHeader ? Line::kSeparator : Line::kRow;
  }
  r.tokens = 0;
  ++r.line_number;
  r.full = r.line == Line::kRow && r.stored >= r.capacity;
}

// The token-by-token path, for lines that cross a chunk boundary: any line can be read this way
// with the state above, however its bytes are split.

void begin_token(Reader& r) {
  // The count is exact up to kMaxColumns, which is all a line is read for, and stops there, so
  // that no line is too long for it.
  r.position = r.tokens;
  if (r.tokens < kMaxColumns) ++r.tokens;
  r.length = 0;
  r.use = Use::kIgnore;
  if (r.line == Line::kHeader) {
    if (header_name_wanted(r, r.position)) r.use = Use::kHeader;
    return;
  }
  if (r.position >= kMaxColumns || r.line == Line::kSeparator) return;
  const auto at = static_cast<std::size_t>(r.position);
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
        if (p == end || scan::kBlank[*p]) return p;
        r.digits_ended = true;
      }
      break;
    case Use::kText:
    case Use::kHeader: {
      const std::span<char> into = r.use == Use::kText
                                       ? r.text.first(r.text.size() - 1)  // the last byte stays NUL
                                       : std::span<char>(r.header_name);
      for (; p != end && !scan::kBlank[*p]; ++p) {
        if (r.length < into.size()) into[r.length] = static_cast<char>(*p);
        // A header name only needs to be known as too long, so its length stops there.
        if (r.length < into.size() || r.use == Use::kText) ++r.length;
      }
      return p;
    }
  }
  while (p != end && !scan::kBlank[*p]) ++p;
  return p;
}

void end_token(Reader& r) {
  if (r.use == Use::kHeader) {
    take_header_name(r, r.position, std::string_view(r.header_name.data(), r.length));
  } else if (r.use == Use::kNumber) {
    r.row.*r.number = static_cast<std::int32_t>(r.negative ? 0U - r.magnitude : r.magnitude);
  }
  r.use = Use::kNone;
}

// Takes bytes from p on, token by token, until it has ended a line (then it returns the byte
// after the line break) or reached end.
const unsigned char* stream_line(Reader& r, const unsigned char* p, const unsigned char* end) {
  if (r.use != Use::kNone) {
    p = continue_token(r, p, end);
    if (p == end) return p;
    end_token(r);
  }
  for (;;) {
    if (r.tokens == kMaxColumns && !(r.line == Line::kHeader && r.look_past)) {
      // No later token of the line is read, so only its end is looked for.
      const auto* line_break = static_cast<const unsigned char*>(
          std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (line_break == nullptr) return end;
      finish_line(r, kMaxColumns);
      return line_break + 1;
    }
    while (scan::kBlank[*p]) {
      if (*p++ == '\n') {
        finish_line(r, std::min(r.tokens, kMaxColumns));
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

// The whole-line path, for lines that lie in one chunk: tokens are found through a bit map of
// the line, one bit per byte, built a block of 64 bytes at a time.

// Takes the names of a header line [line, line + length) whole.
void scan_header(Reader& r, const unsigned char* line, std::size_t length) {
  int position = 0;
  const unsigned char* name = nullptr;  // the start of the name in progress
  std::uint64_t before = 0;             // bit 0: the byte before this block is inside a token
  for (std::size_t block = 0; block < length && header_name_wanted(r, position);
       block += scan::kBlock) {
    const std::uint64_t inside = scan::line_bits(line, length, block);
    // A bit at each name's first byte and at the first blank byte after it.
    std::uint64_t edges = inside ^ (inside << 1 | before);
    before = inside >> 63;
    for (; edges != 0 && header_name_wanted(r, position); edges &= edges - 1) {
      const unsigned char* at = line + block + static_cast<std::size_t>(std::countr_zero(edges));
      if (name == nullptr) {
        name = at;
      } else {
        take_header_name(r, position++,
                         {reinterpret_cast<const char*>(name), std::size_t(at - name)});
        name = nullptr;
      }
    }
  }
  if (name != nullptr && header_name_wanted(r, position)) {
    take_header_name(r, position,
                     {reinterpret_cast<const char*>(name), std::size_t(line + length - name)});
  }
}

void convert(Reader& r, std::size_t at, const unsigned char* token) {
  const RosterColumn& column = *r.column_of[at];
  if (column.number != nullptr) {
    r.row.*column.number = scan::number_at(token);
    return;
  }
  const std::span<char> text = column.text(r.row);
  std::fill(text.begin(), text.end(), '\0');
  for (std::size_t i = 0; i + 1 < text.size() && !scan::kBlank[token[i]]; ++i) {
    text[i] = static_cast<char>(token[i]);
  }
}

// Converts the wanted columns of a row [line, line + length) into r.row and returns its number
// of tokens, counted as far as needed: the scan stops once the row is known to be a player and
// no wanted column is left. Tokens of unwanted columns are counted a block at a time.
int scan_row(Reader& r, const unsigned char* line, std::size_t length) {
  int tokens = 0;            // tokens before the lowest bit of starts
  std::size_t next = 0;      // the next of the wanted positions
  std::uint64_t before = 0;  // bit 0: the byte before this block is inside a token
  for (std::size_t block = 0; block < length; block += scan::kBlock) {
    const std::uint64_t inside = scan::line_bits(line, length, block);
    std::uint64_t starts = inside & ~(inside << 1 | before);
    before = inside >> 63;
    int in_block = scan::count_bits(starts);  // of the tokens starting here, those not passed yet
    while (next < r.wanted_count) {
      const int position = r.wanted_positions[next];
      const int skipped = position - tokens;
      if (skipped >= in_block) break;
      for (int k = 0; k < skipped; ++k) starts &= starts - 1;
      convert(r, static_cast<std::size_t>(position),
              line + block + static_cast<std::size_t>(std::countr_zero(starts)));
      starts &= starts - 1;
      in_block -= skipped + 1;
      tokens = position + 1;
      ++next;
    }
    tokens += in_block;
    if (next == r.wanted_count && tokens >= kMinPlayerTokens) break;
  }
  return tokens;
}

// Reads whole rows from p for as long as the next line lies before end and the table has room;
// returns where it stopped.
const unsigned char* scan_rows(Reader& r, const unsigned char* p, const unsigned char* end) {
  int stored = r.stored;
  int line_number = r.line_number;
  while (stored < r.capacity) {
    const auto* line_break =
        static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (line_break == nullptr) break;
    if (scan_row(r, p, static_cast<std::size_t>(line_break - p)) >= kMinPlayerTokens) {
      r.table[static_cast<std::size_t>(++stored)] = r.row;
      r.lines[static_cast<std::size_t>(stored)] = line_number;
    }
    ++line_number;
    r.row = r.clean;
    p = line_break + 1;
  }
  r.stored = stored;
  r.line_number = line_number;
  r.full = stored >= r.capacity;
  return p;
}

// Feeds one chunk of bytes, followed by kPadding zero bytes.
void feed(Reader& r, const unsigned char* p, const unsigned char* end) {
  while (p != end && !r.full) {
    // A line that began in an earlier chunk goes on token by token.
    if (r.tokens != 0 || r.use != Use::kNone) {
      p = stream_line(r, p, end);
      continue;
    }
    if (r.line == Line::kRow) {
      p = scan_rows(r, p, end);
      if (p != end && !r.full) p = stream_line(r, p, end);
      continue;
    }
    const auto* line_break =
        static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (line_break == nullptr) {
      p = stream_line(r, p, end);
      continue;
    }
    // Whatever the separator holds, it is skipped.
    if (r.line == Line::kHeader) scan_header(r, p, static_cast<std::size_t>(line_break - p));
    finish_line(r, 0);
    p = line_break + 1;
  }
}

int read_roster_in_chunks(std::FILE* stream, PlayerTable& table, int capacity, ColumnSet columns,
                          ColumnSet* named, ColumnSet* past, PlayerLines* lines,
                          std::span<unsigned char> raw, std::span<unsigned char> text_room) {
  static const PlayerRecord clean = clean_record();
  Reader r(table, std::clamp(capacity, 0, kMaxPlayers), clean, columns, past != nullptr);
  const auto done = [&r, named, past, lines] {
    if (named != nullptr) *named = r.named;
    if (past != nullptr) *past = r.past;
    if (lines != nullptr) {
      std::copy_n(r.lines.begin() + 1, r.stored, lines->begin() + 1);
    }
    return r.stored;
  };
  Decoder decoder;
  const std::size_t chunk = raw.size() - kPadding;
  for (;;) {
    const std::size_t got = std::fread(raw.data(), 1, chunk, stream);
    // A short read means end of file or a read error: either way the last line is complete.
    const bool last = got < chunk;
    const std::span<unsigned char> text =
        decode(decoder, raw.first(got), last, text_room.first(text_room.size() - kPadding));
    std::fill_n(text.data() + text.size(), kPadding, '\0');
    feed(r, text.data(), text.data() + text.size());
    if (r.full) return done();
    if (last) break;
  }
  if (r.use != Use::kNone) end_token(r);
  finish_line(r, std::min(r.tokens, kMaxColumns));
  return done();
}

}  // namespace

int read_roster_in_chunks(std::FILE* stream, PlayerTable& table, int capacity, std::size_t chunk,
                          ColumnSet columns, ColumnSet* named, ColumnSet* past,
                          PlayerLines* lines) {
  chunk = std::max<std::size_t>(chunk, 1);
  std::vector<unsigned char> raw(chunk + kPadding);
  std::vector<unsigned char> text(decoded_room(chunk) + kPadding);
  return read_roster_in_chunks(stream, table, capacity, columns, named, past, lines, raw, text);
}

int read_roster(std::FILE* stream, PlayerTable& table, int capacity, ColumnSet columns,
                ColumnSet* named, ColumnSet* past, PlayerLines* lines) {
  // A roster is read straight into this buffer; the padding lets scans look ahead. Only a UTF-16
  // roster's text goes through the second.
  static std::array<unsigned char, kChunk + kPadding> raw;
  static std::array<unsigned char, decoded_room(kChunk) + kPadding> text;
  return read_roster_in_chunks(stream, table, capacity, columns, named, past, lines, raw, text);
}

std::string_view field_text(std::span<const char> field) {
  std::size_t length = field.size();
  while (length > 0 && field[length - 1] == '\0') --length;
  return {field.data(), length};
}

}  // namespace quorvel
