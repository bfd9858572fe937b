// The roster checks: what may make a roster's sums wrong, read by the reader's own rules (its
// white space, its header, its 19 values for a player and its 51 players), without changing
// anything that the reader does.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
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
// Above this, a value is no 32-bit integer, which is all that the reader holds.
constexpr std::uint64_t kValueLimit = std::uint64_t{1} << 31;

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
  bool done = false;                      // the reader reads no further line
  std::vector<std::string> values;        // what the current line's values are found to be, if read
  std::vector<std::pair<int, int>> past;  // keys named past the columns read, and where first
  char separator = 0;    // the comma or semicolon that the header's names are separated by
  bool lone_cr = false;  // a CR is followed by anything but LF
  bool after_cr = false;
  bool line_has_word = false;      // the current line holds a letter or a digit
  RosterLayout* layout = nullptr;  // where the lines go, if asked for

  // The value that the reader takes from the token in progress, as it takes it: an optional
  // sign, then digits, modulo 2^32; and whether that is what the token says. What it says is
  // that value where the token is a sign, digits and maybe a point and zeros, and the digits
  // fit in 32 bits.
  enum class Number : std::uint8_t { kStart, kSign, kDigits, kPoint, kWhole, kOther };
  Number number = Number::kStart;
  bool negative = false;
  std::uint32_t read_as = 0;
  std::uint64_t magnitude = 0;  // the digits' value, kept at most kValueLimit + 1
};

// The token's bytes set apart as a quotation in a finding. The marks cannot stand inside it.
std::string quoted(std::string_view token) {
  std::string text(1, kQuoteStart);
  for (const char ch : token) text.push_back(ch == kQuoteStart || ch == kQuoteEnd ? '?' : ch);
  text.push_back(kQuoteEnd);
  return text;
}

// Cuts off the end of a UTF-8 character that the token's kept bytes end inside, so that what is
// shown of it decodes.
void cut_at_character(std::string& token) {
  std::size_t lead = token.size();
  while (lead > 0 && token.size() - lead < 4 &&
         (static_cast<unsigned char>(token[lead - 1]) & 0xC0U) == 0x80U) {
    --lead;
  }
  if (lead == 0) return;
  const auto first = static_cast<unsigned char>(token[lead - 1]);
  const std::size_t length = first >= 0xF0U ? 4 : first >= 0xE0U ? 3 : first >= 0xC0U ? 2 : 1;
  if (length > 1 && lead - 1 + length > token.size()) token.resize(lead - 1);
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Adds a finding at the current line, its detail the pieces one after another.
void add(Checker& c, RosterFinding::Kind kind, std::initializer_list<std::string_view> pieces) {
  // Values separated by commas explain every later finding, which would only repeat it.
  if (c.separator != 0 && kind != RosterFinding::kOtherSeparator) return;
  if (c.findings.size() >= c.limit) return;
  std::string detail;
  for (const std::string_view piece : pieces) detail += piece;
  c.findings.push_back({kind, c.line, std::move(detail)});
}

// The findings' words name the reader's sizes.
static_assert(kMaxPlayers == 51 && kMinPlayerTokens == 19 && kMaxColumns == 31);

// Returns the comma or semicolon that separates the header's names where a name holds keys
// joined by one, or 0.
char other_separator(const std::vector<std::string>& names) {
  for (const std::string_view name : names) {
    for (const char separator : {',', ';'}) {
      if (name.find(separator) == std::string_view::npos) continue;
      for (std::size_t from = 0;;) {
        const std::size_t to = name.find(separator, from);
        std::string_view piece = name.substr(from, to == std::string_view::npos ? to : to - from);
        // A spreadsheet may quote its fields: "Name";"Age".
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
          piece = piece.substr(1, piece.size() - 2);
        }
        if (find_column(piece) >= 0) return separator;
        if (to == std::string_view::npos) break;
        from = to + 1;
      }
    }
  }
  return 0;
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
  c.separator = other_separator(c.names);
  if (c.separator != 0) {
    add(c, RosterFinding::kOtherSeparator,
        {"the values are separated by ", c.separator == ',' ? "commas" : "semicolons",
         ", and the program separates them by white space only, so it finds no column or "
         "player as they stand: save the roster with spaces or tabs between the values"});
    return;
  }
  ColumnSet seen = 0;
  std::array<std::size_t, kRosterColumns.size()> last_at{};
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
            {name, " stands twice in the header; the values are read from the right-most one"});
        // So the values under the left one are not read, and none of them is checked.
        c.column_of[last_at[static_cast<std::size_t>(key)]] = -1;
      }
      seen |= bit;
      last_at[static_cast<std::size_t>(key)] = at;
    } else if (const std::string_view other = key_in_other_case(name); !other.empty()) {
      add(c, RosterFinding::kKeyInOtherCase,
          {"\"", quoted(name), "\" is not read as ", other,
           ": column names are matched in their exact letter case"});
    } else if (++unknown_count <= kUnknownNamed) {
      unknown += (unknown.empty() ? "" : ", ") + quoted(name);
    }
  }
  std::vector<std::string> keys;
  std::vector<std::string> positions;
  for (const auto& [key, at] : c.past) {
    if ((seen >> static_cast<unsigned>(key) & 1U) != 0) continue;
    keys.emplace_back(kRosterColumns[static_cast<std::size_t>(key)].key);
    positions.push_back(std::to_string(at + 1));
  }
  if (!keys.empty()) {
    add(c, RosterFinding::kPastColumns,
        {listed(keys), keys.size() == 1 ? ": column " : ": columns ", listed(positions),
         ", past the 31 that the program reads"});
  }
  if (unknown_count > 0) {
    add(c, RosterFinding::kUnknownName,
        {"the program reads no column named ", unknown,
         unknown_count > kUnknownNamed ? " and more" : "", "; those columns are ignored"});
  }
}

// Follows a token's byte in the value that the reader takes from it.
void take_digit_or_other(Checker& c, unsigned char byte) {
  using Number = Checker::Number;
  const bool digit = byte >= '0' && byte <= '9';
  switch (c.number) {
    case Number::kStart:
      if (byte == '+' || byte == '-') {
        c.negative = byte == '-';
        c.number = Number::kSign;
        return;
      }
      [[fallthrough]];
    case Number::kSign:
    case Number::kDigits:
      if (digit) {
        // Unsigned arithmetic wraps modulo 2^32, as the reader's does.
        c.read_as = c.read_as * 10U + (byte - unsigned{'0'});
        c.magnitude = std::min(c.magnitude * 10 + (byte - unsigned{'0'}), kValueLimit + 1);
        c.number = Number::kDigits;
      } else {
        c.number = byte == '.' && c.number == Number::kDigits ? Number::kPoint : Number::kOther;
      }
      return;
    case Number::kPoint:
    case Number::kWhole:
      c.number = byte == '0' ? Number::kWhole : Number::kOther;
      return;
    case Number::kOther:
      return;
  }
}

// Whether the token just ended says the value that the reader takes from it.
bool read_as_written(const Checker& c) {
  using Number = Checker::Number;
  const bool shaped =
      c.number == Number::kDigits || c.number == Number::kPoint || c.number == Number::kWhole;
  return shaped && c.magnitude <= kValueLimit - (c.negative ? 0 : 1);
}

void end_token(Checker& c) {
  const bool cut = c.token.size() > kTokenKept;
  if (cut) {
    c.token.resize(kTokenKept);
    cut_at_character(c.token);
  }
  const std::size_t position = c.tokens++;
  if (c.kind == Line::kHeader) {
    ++c.header_names;
    if (position < kMaxColumns) {
      c.names.push_back(c.token);
    } else if (const int key = cut ? -1 : find_column(c.token); key >= 0) {
      const auto at = static_cast<int>(std::min<std::size_t>(position, std::size_t{1} << 30));
      if (std::none_of(c.past.begin(), c.past.end(), [key](auto p) { return p.first == key; })) {
        c.past.emplace_back(key, at);
      }
    }
  } else if (c.kind == Line::kRow && position < kMaxColumns && position < c.names.size()) {
    const int key = c.column_of[position];
    if (key >= 0 && (c.numbers >> static_cast<unsigned>(key) & 1U) != 0 && !read_as_written(c)) {
      const auto value = static_cast<std::int32_t>(c.negative ? 0U - c.read_as : c.read_as);
      std::string& said = c.values.emplace_back(kRosterColumns[static_cast<std::size_t>(key)].key);
      said += " holds \"";
      said += quoted(c.token);
      said += cut ? "...\", which the program reads as " : "\", which the program reads as ";
      said += std::to_string(value);
    }
  }
  c.token.clear();
  c.number = Checker::Number::kStart;
  c.negative = false;
  c.read_as = 0;
  c.magnitude = 0;
}

// Lists the current line in the layout, if one is asked for, as the kind of line it is.
void lay_out(Checker& c, RosterLine::Kind kind) {
  if (c.layout == nullptr || c.line > kLayoutLines) return;
  c.layout->lines.push_back(
      {kind, c.line, static_cast<int>(std::min<std::size_t>(c.tokens, kMaxColumns))});
}

void end_line(Checker& c) {
  if (c.kind == Line::kHeader) {
    end_header(c);
    c.kind = Line::kSeparator;
  } else if (c.kind == Line::kSeparator) {
    // A spreadsheet's export has no line of dashes, so its first player stands here. A line of
    // dashes, one under each name, has as many tokens, but no letter or digit.
    if (c.line_has_word && c.tokens > 0 &&
        (c.tokens == c.header_names || c.tokens >= static_cast<std::size_t>(kMinPlayerTokens))) {
      add(c, RosterFinding::kSeparatorRow,
          {"the program skips line 2 as the separator line, so the player in this row is not "
           "counted: put a line of dashes after the header"});
    }
    lay_out(c, RosterLine::kSeparator);
    c.kind = Line::kRow;
  } else if (c.tokens >= static_cast<std::size_t>(kMinPlayerTokens) && c.players == kMaxPlayers) {
    // The reader has its players, and reads no further.
    add(c, RosterFinding::kPastLastPlayer,
        {"not read: this row and those after it come after player 51, the last that a team "
         "holds"});
    lay_out(c, RosterLine::kPastLastPlayer);
    c.done = true;
  } else if (c.players == kMaxPlayers) {
    // Not read either, and no player.
    lay_out(c, RosterLine::kTooFewValues);
  } else if (c.tokens < static_cast<std::size_t>(kMinPlayerTokens)) {
    if (c.tokens > 0) {
      add(c, RosterFinding::kTooFewValues,
          {"skipped: ", std::to_string(c.tokens), " values, and a player needs 19"});
    }
    lay_out(c, RosterLine::kTooFewValues);
  } else {
    // A player's row: its values are read.
    ++c.players;
    for (const std::string& value : c.values) add(c, RosterFinding::kNotWholeNumber, {value});
    if (c.tokens != c.header_names) {
      add(c, RosterFinding::kValueCount,
          {std::to_string(c.tokens), " values under ", std::to_string(c.header_names),
           " names, so the values after a missing one or a space stand under other columns"});
    }
  }
  ++c.line;
  c.tokens = 0;
  c.values.clear();
  c.line_has_word = false;
}

void feed(Checker& c, std::span<const unsigned char> text) {
  for (const unsigned char byte : text) {
    if (c.done) {
      // Past the reader's last line, only the lines are counted, for the layout.
      if (byte == '\n') ++c.line;
      c.in_token = byte != '\n' && (c.in_token || !is_white_space(byte));
      continue;
    }
    if (c.after_cr && byte != '\n') c.lone_cr = true;
    c.after_cr = byte == '\r';
    if (is_white_space(byte)) {
      if (c.in_token) end_token(c);
      c.in_token = false;
      if (byte == '\n') end_line(c);
      continue;
    }
    c.in_token = true;
    if (c.kind == Line::kRow) take_digit_or_other(c, byte);
    c.line_has_word = c.line_has_word || (byte >= '0' && byte <= '9') ||
                      ((byte | 0x20U) >= 'a' && (byte | 0x20U) <= 'z');
    if (c.token.size() < kTokenKept) {
      c.token.push_back(static_cast<char>(byte));
    } else if (c.token.size() == kTokenKept) {
      c.token.push_back('\0');  // marks a token longer than is kept
    }
  }
}

}  // namespace

std::vector<RosterFinding> check_roster(std::FILE* stream, ColumnSet numbers, std::size_t limit,
                                        RosterLayout* layout) {
  Checker c;
  c.numbers = numbers;
  c.limit = limit;
  c.layout = layout;
  Decoder decoder;
  std::vector<unsigned char> raw(kCheckChunk);
  std::vector<unsigned char> room(decoded_room(kCheckChunk));
  for (bool last = false; !last && (!c.done || layout != nullptr);) {
    const std::size_t got = std::fread(raw.data(), 1, raw.size(), stream);
    last = got < raw.size();
    feed(c, decode(decoder, std::span(raw).first(got), last, room));
  }
  if (!c.done) {
    if (c.in_token) end_token(c);
    if (c.tokens > 0 || c.kind == Line::kHeader) end_line(c);
  } else if (c.in_token) {
    ++c.line;  // a last line with no line break
  }
  if (layout != nullptr) {
    layout->names = c.names;
    layout->keys.assign(c.column_of.begin(),
                        c.column_of.begin() + static_cast<std::ptrdiff_t>(c.names.size()));
    layout->header_names = c.header_names;
    layout->line_count = c.line - 1;
  }
  if (c.players == 0 && c.separator == 0) {
    // It stands first among the findings of the header's line, as the reason for the sum.
    const bool empty = c.line == 2 && c.header_names == 0;
    RosterFinding none{
        RosterFinding::kNoPlayer, 1,
        c.lone_cr ? "the lines end in CR alone, as in old Mac files, so the program reads the "
                    "whole file as one line and no player: save it with Windows or Unix line ends"
        : empty   ? "the file is empty, so no player is read from it"
                  : "no player is read from this roster: no row after the header and the "
                    "separator line holds the 19 values that a player needs"};
    // A file of CR-ended lines is one header line, whose findings only follow from that.
    if (c.lone_cr) std::erase_if(c.findings, [](const RosterFinding& f) { return f.line == 1; });
    if (c.findings.size() >= c.limit && !c.findings.empty()) c.findings.pop_back();
    if (c.limit > 0) {
      const auto at = std::find_if(c.findings.begin(), c.findings.end(),
                                   [](const RosterFinding& f) { return f.line > 1; });
      c.findings.insert(at, std::move(none));
    }
  }
  return std::move(c.findings);
}

}  // namespace quorvel
