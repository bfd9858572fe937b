// The roster checks: what may make a roster's sums wrong, read by the reader's own rules (its
// white space, its header, its 19 values for a player and its 51 players), without changing
// anything that the reader does.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster.h"
#include "text/decode.h"

namespace quorvel {
namespace {

// Bytes kept of a token: enough to show it in a finding and to match any key.
constexpr std::size_t kTokenKept = 40;
// Unknown header names named in one finding.
constexpr std::size_t kUnknownNamed = 8;
// Bytes taken from the stream at a time.
constexpr std::size_t kCheckChunk = 16384;

enum class Line : std::uint8_t { kHeader, kSeparator, kRow };

struct Checker {
  ColumnSet numbers = 0;  // the number columns whose values a statistic reads
  std::size_t limit = 0;
  std::vector<RosterFinding> findings;
  int line = 1;
  Line kind = Line::kHeader;
  std::size_t tokens = 0;  // tokens of the current line
  std::string token;       // the first kTokenKept bytes of the token in progress
  bool in_token = false;
  std::vector<std::string> names;            // the header's first kMaxColumns names
  std::size_t header_names = 0;              // all of the header's names
  std::array<int, kMaxColumns> column_of{};  // the key of each header position, or -1
  int players = 0;
  bool done = false;                // the reader reads no further line
  std::vector<std::string> values;  // what the current line's values are found to be, if read
};

void add(Checker& c, RosterFinding::Kind kind, std::string detail) {
  if (c.findings.size() < c.limit) c.findings.push_back({kind, c.line, std::move(detail)});
}

// Returns the key that name equals but for ASCII letter case, or "" when there is none.
std::string_view key_in_other_case(std::string_view name) {
  for (const RosterColumn& column : kRosterColumns) {
    const std::string_view key = column.key;
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return key;
    }
  }
  return {};
}

void end_header(Checker& c) {
  c.column_of.fill(-1);
  ColumnSet seen = 0;
  std::string unknown;
  std::size_t unknown_count = 0;
  for (std::size_t at = 0; at < c.names.size(); ++at) {
    const std::string& name = c.names[at];
    const int key = find_column(name);
    c.column_of[at] = key;
    if (key >= 0) {
      const ColumnSet bit = ColumnSet{1} << static_cast<unsigned>(key);
      if ((seen & bit) != 0) {
        add(c, RosterFinding::kDuplicateName,
            name + " stands twice in the header; the values are read from the right-most one");
      }
      seen |= bit;
    } else if (const std::string_view other = key_in_other_case(name); !other.empty()) {
      add(c, RosterFinding::kKeyInOtherCase,
          "\"" + name + "\" is not read as " + std::string(other) +
              ": column names are matched in their exact letter case");
    } else if (++unknown_count <= kUnknownNamed) {
      unknown += (unknown.empty() ? "" : ", ") + name;
    }
  }
  if (unknown_count > 0) {
    add(c, RosterFinding::kUnknownName,
        "the program reads no column named " + unknown +
            (unknown_count > kUnknownNamed ? " and more" : "") + "; those columns are ignored");
  }
}

// A value is a whole number when it is an optional sign and digits only.
bool whole_number(std::string_view value) {
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

void end_token(Checker& c) {
  const bool cut = c.token.size() > kTokenKept;
  if (cut) c.token.resize(kTokenKept);
  const std::size_t position = c.tokens++;
  if (c.kind == Line::kHeader) {
    ++c.header_names;
    if (position < kMaxColumns) c.names.push_back(c.token);
  } else if (c.kind == Line::kRow && position < kMaxColumns && position < c.names.size()) {
    const int key = c.column_of[position];
    if (key >= 0 && (c.numbers >> static_cast<unsigned>(key) & 1U) != 0 &&
        (cut || !whole_number(c.token))) {
      c.values.push_back(std::string(kRosterColumns[static_cast<std::size_t>(key)].key) +
                         " holds \"" + c.token + (cut ? "...\"" : "\"") +
                         ", which is not a whole number");
    }
  }
  c.token.clear();
}

void end_line(Checker& c) {
  if (c.kind == Line::kHeader) {
    end_header(c);
    c.kind = Line::kSeparator;
  } else if (c.kind == Line::kSeparator) {
    c.kind = Line::kRow;
  } else if (c.tokens >= static_cast<std::size_t>(kMinPlayerTokens) && c.players == kMaxPlayers) {
    // The reader has its players, and reads no further.
    add(c, RosterFinding::kPastLastPlayer,
        "not read: this row and those after it come after player " + std::to_string(kMaxPlayers) +
            ", the last that a team holds");
    c.done = true;
  } else if (c.players == kMaxPlayers) {
    // Not read either, and no player.
  } else if (c.tokens > 0 && c.tokens < static_cast<std::size_t>(kMinPlayerTokens)) {
    add(c, RosterFinding::kTooFewValues,
        "skipped: " + std::to_string(c.tokens) + " values, and a player needs " +
            std::to_string(kMinPlayerTokens));
  } else if (c.tokens > 0) {
    // A player's row: its values are read.
    ++c.players;
    for (std::string& value : c.values) add(c, RosterFinding::kNotWholeNumber, std::move(value));
    if (c.tokens != c.header_names) {
      add(c, RosterFinding::kValueCount,
          std::to_string(c.tokens) + " values under " + std::to_string(c.header_names) +
              " names, so the values after a missing one or a space stand under other columns");
    }
  }
  ++c.line;
  c.tokens = 0;
  c.values.clear();
}

void feed(Checker& c, std::span<const unsigned char> text) {
  for (const unsigned char byte : text) {
    if (c.done) return;
    if (is_white_space(byte)) {
      if (c.in_token) end_token(c);
      c.in_token = false;
      if (byte == '\n') end_line(c);
      continue;
    }
    c.in_token = true;
    if (c.token.size() < kTokenKept) {
      c.token.push_back(static_cast<char>(byte));
    } else if (c.token.size() == kTokenKept) {
      c.token.push_back('\0');  // marks a token longer than is kept
    }
  }
}

}  // namespace

std::vector<RosterFinding> check_roster(std::FILE* stream, ColumnSet numbers, std::size_t limit) {
  Checker c;
  c.numbers = numbers;
  c.limit = limit;
  Decoder decoder;
  std::vector<unsigned char> raw(kCheckChunk);
  std::vector<unsigned char> room(decoded_room(kCheckChunk));
  for (bool last = false; !last && !c.done;) {
    const std::size_t got = std::fread(raw.data(), 1, raw.size(), stream);
    last = got < raw.size();
    feed(c, decode(decoder, std::span(raw).first(got), last, room));
  }
  if (!c.done) {
    if (c.in_token) end_token(c);
    if (c.tokens > 0 || c.kind == Line::kHeader) end_line(c);
  }
  return std::move(c.findings);
}

}  // namespace quorvel
