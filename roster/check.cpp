// The roster checks: what may make a roster's sums wrong, read by the reader's own rules (its
// white space, its header, its 19 values for a player and its 51 players), without changing
// anything that the reader does.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "roster/sheet.h"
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
// Bytes kept of a piece of a header name between commas or semicolons: a key, maybe quoted.
constexpr std::size_t kPieceKept = kLongestKey + 2;
// The lines looked at for the header, where line 1 is not, and the keys that make one.
constexpr int kTitleLines = 5;
constexpr int kKeysOfHeader = 10;
// Columns whose value is the sum of the rows above, and rows above, that make a totals row.
constexpr int kTotalsColumns = 3;
constexpr int kRowsAboveTotals = 2;

enum class Line : std::uint8_t { kHeader, kSeparator, kRow };

struct Checker {
  ColumnSet numbers = 0;  // the number columns whose values a statistic reads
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
  bool done = false;  // the reader reads no further line
  // The finding of each count of too few values, which any number of lines may have, by index.
  std::array<std::size_t, kMinPlayerTokens> few_at{};
  // What the current line's values are found to be, if read, by their header position.
  std::vector<std::pair<std::size_t, std::string>> values;
  std::vector<std::pair<int, int>> past;     // keys named past the columns read, and where first
  std::array<int, kMaxColumns> key_at{};     // the key of each header position, doubled ones too
  std::array<int, kMaxColumns> next_same{};  // the next position of the same key, or -1
  unsigned joined = 0;                       // 1: commas, 2: semicolons, join keys in a name
  std::vector<std::string> joined_names;     // the names that they join
  std::string piece;                         // the piece in progress of a header name
  bool piece_long = false;
  unsigned token_separators = 0;  // the commas and semicolons of the header name in progress
  bool token_joins_key = false;   // and whether a piece of it is a key
  int keys_in_line = 0;           // keys among the current line's tokens, up to kTitleLines
  int header_at = 0;              // the line below line 1 that looks like the header, or 0
  std::size_t name_at = 0;        // the header position of the players' names
  std::string row_name;           // the current row's name, in ASCII lower case
  // Per key, the sums of the stored rows' values, the largest of them, and the current row's.
  std::array<std::int64_t, kRosterColumns.size()> sums{};
  std::array<std::int64_t, kRosterColumns.size()> largest{};
  std::array<std::int64_t, kRosterColumns.size()> row{};
  ColumnSet row_has = 0;
  int last_named_total = 0;  // the line of the last stored row, if its name is a word for a total
  bool lone_cr = false;      // a CR is followed by anything but LF
  bool after_cr = false;
  bool saw_lf = false;
  bool any_word = false;           // a byte other than white space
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

// The items as fields of a finding: separated by spaces.
std::string fields_of(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Adds a finding at the current line, with its fields.
void add(Checker& c, RosterFinding::Kind kind, std::initializer_list<std::string_view> fields) {
  // Values separated by commas explain every later finding, which would only repeat it.
  if (c.joined != 0 && kind != RosterFinding::kOtherSeparator) return;
  std::string detail;
  for (const std::string_view field : fields) {
    if (!field.empty()) detail += (detail.empty() ? "" : " ") + std::string(field);
  }
  // The same reason on another line is told once, with all of its lines. Only rows too short
  // for a player may stand past the players, as many as the roster has lines, so their
  // findings are found by their count of values; the rest are few.
  std::size_t at = c.findings.size();
  if (kind == RosterFinding::kTooFewValues) {
    std::size_t& few = c.few_at[std::min<std::size_t>(c.tokens, kMinPlayerTokens - 1)];
    if (few == 0) few = at + 1;
    at = few - 1;
  } else {
    at = static_cast<std::size_t>(
        std::find_if(c.findings.begin(), c.findings.end(),
                     [&](const RosterFinding& f) { return f.kind == kind && f.fields == detail; }) -
        c.findings.begin());
  }
  if (at < c.findings.size()) {
    auto& lines = c.findings[at].lines;
    if (lines.back().second + 1 == c.line) {
      lines.back().second = c.line;
    } else if (lines.back().second != c.line && lines.size() < kFindingRuns) {
      lines.emplace_back(c.line, c.line);
    } else if (lines.back().second != c.line) {
      // A roster of any size keeps a bounded finding: its later lines are counted.
      ++c.findings[at].more;
    }
    return;
  }
  c.findings.push_back({kind, c.line, std::move(detail), {{c.line, c.line}}, 0});
  // A finding of an earlier line, made once later lines are read, goes to its place.
  const auto after = std::find_if(c.findings.begin(), c.findings.end() - 1,
                                  [&](const RosterFinding& f) { return f.line > c.line; });
  std::rotate(after, c.findings.end() - 1, c.findings.end());
}

void add_totals_row(Checker& c) { add(c, RosterFinding::kTotalsRow, {}); }

// Ends the piece in progress of a header name, between commas or semicolons, noting whether it
// is a key. A spreadsheet may quote its fields: "Name";"Age".
void end_piece(Checker& c) {
  std::string_view piece = c.piece;
  if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
    piece = piece.substr(1, piece.size() - 2);
  }
  c.token_joins_key = c.token_joins_key || (!c.piece_long && find_column(piece) >= 0);
  c.piece.clear();
  c.piece_long = false;
}

// Follows a header name's byte in its pieces between commas and semicolons.
void take_piece(Checker& c, unsigned char byte) {
  if (byte == ',' || byte == ';') {
    end_piece(c);
    c.token_separators |= byte == ',' ? 1U : 2U;
  } else if (c.piece.size() < kPieceKept) {
    c.piece.push_back(static_cast<char>(byte));
  } else {
    c.piece_long = true;
  }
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
  c.key_at.fill(-1);
  c.next_same.fill(-1);
  ColumnSet seen = 0;
  std::array<std::size_t, kRosterColumns.size()> last_at{};
  std::vector<int> doubled;
  std::vector<std::string> unknown;
  std::size_t unknown_count = 0;
  for (std::size_t at = 0; at < c.names.size(); ++at) {
    const std::string& name = c.names[at];
    const int key = find_column(name);
    c.column_of[at] = key;
    c.key_at[at] = key;
    if (key >= 0) {
      const auto k = static_cast<std::size_t>(key);
      const ColumnSet bit = ColumnSet{1} << k;
      if ((seen & bit) != 0) {
        if (std::find(doubled.begin(), doubled.end(), key) == doubled.end()) {
          doubled.push_back(key);
        }
        c.next_same[last_at[k]] = static_cast<int>(at);
        // A full row's value comes from the right-most one, so the left one is not its column.
        c.column_of[last_at[k]] = -1;
      }
      seen |= bit;
      last_at[k] = at;
    } else if (const std::string_view other = key_in_other_case(name); !other.empty()) {
      add(c, RosterFinding::kKeyInOtherCase, {other, name});
    } else if (++unknown_count <= kUnknownNamed) {
      unknown.push_back(name);
    }
  }
  const int name_key = find_column("Name");
  for (std::size_t at = 0; at < c.names.size(); ++at) {
    if (c.column_of[at] == name_key) c.name_at = at;
  }
  if (c.joined != 0) {
    add(c, RosterFinding::kOtherSeparator,
        {std::to_string(c.joined), seen == 0 ? "0" : "1", fields_of(c.joined_names)});
  }
  for (const int key : doubled) {
    std::vector<std::string> columns;
    for (auto at = std::find(c.key_at.begin(), c.key_at.end(), key) - c.key_at.begin(); at >= 0;
         at = c.next_same[static_cast<std::size_t>(at)]) {
      columns.push_back(std::to_string(at + 1));
    }
    add(c, RosterFinding::kDuplicateName,
        {kRosterColumns[static_cast<std::size_t>(key)].key, fields_of(columns)});
  }
  std::vector<std::string> past;
  for (const auto& [key, at] : c.past) {
    if ((seen >> static_cast<unsigned>(key) & 1U) != 0) continue;
    past.emplace_back(kRosterColumns[static_cast<std::size_t>(key)].key);
    past.push_back(std::to_string(at + 1));
  }
  if (!past.empty()) add(c, RosterFinding::kPastColumns, {fields_of(past)});
  if (unknown_count > 0) {
    add(c, RosterFinding::kUnknownName, {std::to_string(unknown_count), fields_of(unknown)});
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
  if (c.kind != Line::kHeader && c.line <= kTitleLines && !cut && find_column(c.token) >= 0) {
    ++c.keys_in_line;
  }
  if (c.kind == Line::kHeader) {
    end_piece(c);
    if (c.token_separators != 0 && c.token_joins_key) {
      c.joined |= c.token_separators;
      if (c.joined_names.size() < kUnknownNamed) c.joined_names.push_back(c.token);
    }
    c.token_separators = 0;
    c.token_joins_key = false;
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
    const int key = c.key_at[position];
    const auto value = static_cast<std::int32_t>(c.negative ? 0U - c.read_as : c.read_as);
    if (position == c.name_at) {
      c.row_name = c.token;
      for (char& ch : c.row_name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (key >= 0 && kRosterColumns[static_cast<std::size_t>(key)].number != nullptr) {
      c.row[static_cast<std::size_t>(key)] = value;
      c.row_has |= ColumnSet{1} << static_cast<unsigned>(key);
    }
    if (key >= 0 && (c.numbers >> static_cast<unsigned>(key) & 1U) != 0 && !read_as_written(c)) {
      c.values.emplace_back(
          position, fields_of({std::string(kRosterColumns[static_cast<std::size_t>(key)].key),
                               std::to_string(value), cut ? "1" : "0", c.token}));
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

// Whether a row's name is a word for a total, as a spreadsheet's totals row has.
bool names_a_total(std::string_view name) { return summary_word(name) == Summary::kTotal; }

// Takes a stored row's values into the sums of the rows above, and finds the row a totals row
// where its values are those sums in enough columns, each of more than one row's values.
void add_up(Checker& c) {
  int summed = 0;
  for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
    if ((c.row_has >> k & 1U) == 0) continue;
    summed += c.sums[k] > c.largest[k] && c.row[k] == c.sums[k] ? 1 : 0;
    c.sums[k] += c.row[k];
    c.largest[k] = std::max(c.largest[k], c.row[k]);
  }
  const bool by_sums = summed >= kTotalsColumns && c.players > kRowsAboveTotals;
  if (by_sums) add_totals_row(c);
  c.last_named_total = !by_sums && names_a_total(c.row_name) ? c.line : 0;
}

void end_line(Checker& c) {
  if (c.kind != Line::kHeader && c.line <= kTitleLines && c.header_at == 0 &&
      c.keys_in_line >= kKeysOfHeader) {
    c.header_at = c.line;
  }
  c.keys_in_line = 0;
  if (c.kind == Line::kHeader) {
    end_header(c);
    c.kind = Line::kSeparator;
  } else if (c.kind == Line::kSeparator) {
    // A spreadsheet's export has no line of dashes, so its first player stands here. A line of
    // dashes, one under each name, has as many tokens, but no letter or digit.
    if (c.line_has_word && c.tokens > 0 &&
        (c.tokens == c.header_names || c.tokens >= static_cast<std::size_t>(kMinPlayerTokens))) {
      add(c, RosterFinding::kSeparatorRow, {});
    }
    lay_out(c, RosterLine::kSeparator);
    c.kind = Line::kRow;
  } else if (c.tokens >= static_cast<std::size_t>(kMinPlayerTokens) && c.players == kMaxPlayers) {
    // The reader has its players, and reads no further.
    add(c, RosterFinding::kPastLastPlayer, {});
    lay_out(c, RosterLine::kPastLastPlayer);
    c.done = true;
  } else if (c.players == kMaxPlayers) {
    // Not read either, and no player.
    lay_out(c, RosterLine::kTooFewValues);
  } else if (c.tokens < static_cast<std::size_t>(kMinPlayerTokens)) {
    if (c.tokens > 0) {
      add(c, RosterFinding::kTooFewValues, {std::to_string(c.tokens)});
    }
    lay_out(c, RosterLine::kTooFewValues);
  } else {
    // A player's row: its values are read.
    ++c.players;
    // A value under the left one of a doubled key is read where the row does not reach the
    // right one.
    for (const auto& [at, value] : c.values) {
      const int next = c.next_same[at];
      if (next < 0 || static_cast<std::size_t>(next) >= c.tokens) {
        add(c, RosterFinding::kNotWholeNumber, {value});
      }
    }
    if (c.tokens != c.header_names) {
      add(c, RosterFinding::kValueCount,
          {std::to_string(c.tokens), std::to_string(c.header_names)});
    }
    add_up(c);
  }
  ++c.line;
  c.tokens = 0;
  c.values.clear();
  c.line_has_word = false;
  c.row_has = 0;
  c.row_name.clear();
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
    c.saw_lf = c.saw_lf || byte == '\n';
    if (is_white_space(byte)) {
      if (c.in_token) end_token(c);
      c.in_token = false;
      if (byte == '\n') end_line(c);
      continue;
    }
    c.in_token = true;
    c.any_word = true;
    if (c.kind == Line::kRow) take_digit_or_other(c, byte);
    if (c.kind == Line::kHeader) take_piece(c, byte);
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

std::string lines_of(const std::vector<std::pair<int, int>>& runs, int more) {
  std::string text;
  for (const auto& [first, last] : runs) {
    if (!text.empty()) text += ',';
    text += std::to_string(first);
    if (last != first) text += '-' + std::to_string(last);
  }
  if (more > 0) text += '+' + std::to_string(more);
  return text;
}

std::string lines_of(const RosterFinding& finding) {
  const std::string text = lines_of(finding.lines, finding.more);
  return text.empty() ? std::to_string(finding.line) : text;
}

std::vector<RosterFinding> check_roster(std::FILE* stream, ColumnSet numbers,
                                        RosterLayout* layout) {
  Checker c;
  c.numbers = numbers;
  c.layout = layout;
  Decoder decoder;
  // The buffers are made once: the checks read one roster after another.
  static std::vector<unsigned char> raw(kCheckChunk);
  static std::vector<unsigned char> room(decoded_room(kCheckChunk));
  bool any_byte = false;
  for (bool last = false; !last && (!c.done || layout != nullptr);) {
    const std::size_t got = std::fread(raw.data(), 1, raw.size(), stream);
    any_byte = any_byte || got > 0;
    last = got < raw.size();
    feed(c, decode(decoder, std::span(raw).first(got), last, room));
  }
  if (!c.done) {
    if (c.in_token) end_token(c);
    if (c.tokens > 0 || c.kind == Line::kHeader) end_line(c);
  } else if (c.in_token) {
    ++c.line;  // a last line with no line break
  }
  // The roster's lines, counted before a finding of an earlier line moves the line looked at.
  const int line_count = c.line - 1;
  if (c.last_named_total > 0) {
    // A row named as a total is one where it is the last player: a player may be named so.
    c.line = c.last_named_total;
    add_totals_row(c);
  }
  if (layout != nullptr) {
    layout->names = c.names;
    layout->keys.assign(c.column_of.begin(),
                        c.column_of.begin() + static_cast<std::ptrdiff_t>(c.names.size()));
    layout->header_names = c.header_names;
    layout->line_count = line_count;
  }
  // Lines above the header explain the header's findings, so they stand in their place.
  if (c.header_at > 0 &&
      std::none_of(c.key_at.begin(), c.key_at.end(), [](int k) { return k >= 0; })) {
    std::erase_if(c.findings, [](const RosterFinding& f) {
      return f.kind == RosterFinding::kSeparatorRow || f.kind == RosterFinding::kUnknownName;
    });
    c.line = 1;
    add(c, RosterFinding::kTitleLine, {std::to_string(c.header_at)});
  }
  // A file of white space alone has no lines to speak of, whatever ends them.
  const bool cr_only = c.lone_cr && !c.saw_lf && c.any_word;
  if (c.players == 0 && c.joined == 0) {
    // It stands first among the findings of the header's line, as the reason for the sum.
    RosterFinding none{RosterFinding::kNoPlayer,
                       1,
                       std::to_string(cr_only       ? RosterFinding::kLoneCr
                                      : !any_byte   ? RosterFinding::kEmpty
                                      : !c.any_word ? RosterFinding::kWhiteSpace
                                                    : RosterFinding::kNoRow),
                       {{1, 1}},
                       0};
    // A file of CR-ended lines is one header line, whose findings only follow from that.
    if (cr_only) std::erase_if(c.findings, [](const RosterFinding& f) { return f.line == 1; });
    c.findings.push_back(std::move(none));
    std::rotate(c.findings.begin(), c.findings.end() - 1, c.findings.end());
  }
  return std::move(c.findings);
}

}  // namespace quorvel
