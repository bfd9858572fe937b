#include "fuzz/checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "roster/roster.h"
#include "roster/scan.h"
#include "roster/sheet.h"
#include "stats/statistics.h"
#include "tests/support/stream.h"
#include "text/decode.h"

namespace quorvel {
namespace {

using testing::stream_of;

struct Result {
  int n = -1;
  PlayerTable table;
  ColumnSet named = 0;
  ColumnSet past = 0;
};

// Any byte pattern will do, as long as the reader would never write it by itself.
PlayerTable sentinel_table() {
  PlayerTable table;
  std::memset(static_cast<void*>(table.data()), 0xA5, sizeof table);
  return table;
}

// Reads bytes; with_keys, also which keys the header names, and past its 31st name.
Result read(std::string_view bytes, int capacity, std::size_t chunk, ColumnSet columns,
            bool with_keys = false) {
  Result result{-1, sentinel_table()};
  std::FILE* stream = stream_of(bytes);
  if (stream == nullptr) return result;
  ColumnSet* named = with_keys ? &result.named : nullptr;
  ColumnSet* past = with_keys ? &result.past : nullptr;
  result.n = chunk == 0 ? read_roster(stream, result.table, capacity, columns, named, past)
                        : read_roster_in_chunks(stream, result.table, capacity, chunk, columns,
                                                named, past);
  (void)std::fclose(stream);
  return result;
}

bool same(const PlayerRecord& a, const PlayerRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Slots 1..n of a and b hold the same players.
bool same_players(const Result& a, const Result& b, int n) {
  for (int i = 1; i <= n; ++i) {
    if (!same(a.table[static_cast<std::size_t>(i)], b.table[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return true;
}

std::string check_table(const Result& r, int capacity) {
  if (r.n < 0 || r.n > capacity) return "n = " + std::to_string(r.n) + " outside 0..capacity";
  const PlayerTable untouched = sentinel_table();
  if (!same(r.table[0], untouched[0])) return "slot 0 was written";
  for (std::size_t slot = static_cast<std::size_t>(r.n) + 1; slot < r.table.size(); ++slot) {
    if (!same(r.table[slot], untouched[slot])) return "slot " + std::to_string(slot) + " written";
  }
  for (int i = 1; i <= r.n; ++i) {
    const PlayerRecord& p = r.table[static_cast<std::size_t>(i)];
    if (std::memchr(p.name.data(), '\0', p.name.size()) == nullptr) return "name not terminated";
    if (std::memchr(p.nat.data(), '\0', p.nat.size()) == nullptr) return "nat not terminated";
  }
  return {};
}

// The reader's vector scans give what the portable ones give, on every block of the input.
std::string check_scans(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += 5) {
    std::array<unsigned char, scan::kBlock + scan::kDigitWindow> block{};
    const std::string_view part = bytes.substr(at, block.size());
    std::copy(part.begin(), part.end(), block.begin());
    if (scan::token_bits(block.data()) != scan::token_bits_portable(block.data())) {
      return "token bit maps differ at byte " + std::to_string(at);
    }
    if (scan::digit_bits(block.data()) != scan::digit_bits_portable(block.data())) {
      return "digit bit maps differ at byte " + std::to_string(at);
    }
  }
  return {};
}

void put_utf8(std::string& text, std::uint32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    text.push_back(static_cast<char>(0xC0 | c >> 6));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | c >> 12));
    text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | c >> 18));
    text.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The UTF-8 of UTF-16 units, a unit at a time: what the reader's decoder must give.
std::string utf16_model(std::string_view units, bool big) {
  std::string text;
  std::uint32_t high = 0;
  for (std::size_t at = 0; at + 1 < units.size(); at += 2) {
    const std::uint32_t first = static_cast<unsigned char>(units[at]);
    const std::uint32_t second = static_cast<unsigned char>(units[at + 1]);
    const std::uint32_t unit = big ? first << 8U | second : second << 8U | first;
    const bool is_low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high != 0 && is_low) {
      put_utf8(text, 0x10000 + ((high - 0xD800) << 10U) + (unit - 0xDC00));
      high = 0;
      continue;
    }
    if (high != 0) put_utf8(text, 0xFFFD);
    high = unit >= 0xD800 && unit <= 0xDBFF ? unit : 0;
    if (high == 0) put_utf8(text, is_low ? 0xFFFD : unit);
  }
  if (high != 0) put_utf8(text, 0xFFFD);
  if (units.size() % 2 != 0) put_utf8(text, 0xFFFD);
  return text;
}

// The program's reading of bytes into table, with each player's line; returns the players.
int read_of(std::string_view bytes, PlayerTable& table, PlayerLines& lines) {
  std::FILE* stream = stream_of(bytes);
  if (stream == nullptr) return 0;
  const int n = read_roster(stream, table, kMaxPlayers, kAllColumns, nullptr, nullptr, &lines);
  (void)std::fclose(stream);
  return n;
}

// The sheet's reading of bytes stays within its bounds: its rows below the heading row, in
// order, each within kSheetCells cells of kSheetCell bytes, and every heading's key a column.
std::string check_sheet(std::string_view bytes) {
  const Sheet sheet = read_sheet(bytes, {});
  int line = sheet.heading_line;
  if (sheet.rows.size() > static_cast<std::size_t>(kSheetLines))
    return "the sheet holds too many rows";
  for (const SheetRow& row : sheet.rows) {
    if (line == 0 || row.line <= line || row.cells.size() > kSheetCells) {
      return "the sheet's row at line " + std::to_string(row.line) + " is out of its bounds";
    }
    line = row.line;
    if (std::any_of(row.cells.begin(), row.cells.end(),
                    [](std::string_view cell) { return cell.size() > kSheetCell; })) {
      return "a cell of the sheet is longer than is kept";
    }
  }
  for (const SheetHeading& heading : sheet.headings) {
    if (heading.key < -1 || heading.key >= static_cast<int>(kRosterColumns.size()) ||
        (heading.key < 0) != (heading.read == SheetHeading::kUnknown)) {
      return "a heading of the sheet reads as no column";
    }
  }
  // Its players are rows of it, in order, at most a team's in the table, and none a summary.
  static PlayerTable table{};
  const SheetPlayers players = sheet_players(sheet, table);
  if (players.count > kMaxPlayers || players.count > static_cast<int>(players.lines.size()) ||
      players.lines.size() + players.summaries.size() > sheet.rows.size() ||
      !std::is_sorted(players.lines.begin(), players.lines.end())) {
    return "the sheet's players are not its rows";
  }
  // Its findings stay within their bounds, and a mended roster reads as the sheet means it.
  static PlayerTable program{};
  static PlayerLines lines{};
  std::FILE* stream = stream_of(bytes);
  if (stream == nullptr) return {};
  std::vector<RosterFinding> checks = check_roster(stream, kAllColumns);
  (void)std::fclose(stream);
  const int n = read_of(bytes, program, lines);
  const std::vector<SheetFinding> findings =
      sheet_findings(sheet, players, {program, lines, n}, checks);
  for (const SheetFinding& finding : findings) {
    if (finding.lines.empty() || finding.lines.size() > kFindingRuns ||
        finding.columns.size() > kFindingColumns || finding.text.size() > kFindingText) {
      return "a finding of the sheet is out of its bounds";
    }
  }
  if (sheet.heading_line > 0 && can_mend(findings)) {
    static PlayerTable mended{};
    const int m = read_of(mended_roster(sheet, players, table), mended, lines);
    for (int k = 1; k <= kStatisticCount; ++k) {
      if (sum_statistic(mended, m, k) != sum_statistic(table, players.count, k)) {
        return "the mended roster sums statistic " + std::to_string(k) +
               " otherwise than its sheet";
      }
    }
  }
  return {};
}

// A roster that the program reads as its sheet means it, made of the input's bytes: keys, a
// separator, players of names and numbers; it has no finding of the sheet's.
std::string check_plain_sheet(std::string_view bytes) {
  constexpr std::size_t kValues = 20;
  std::string text = "Name Nat";
  for (std::size_t k = 2; k < 2 + kValues; ++k) text += " " + std::string(kRosterColumns[k].key);
  text += "\n---\n";
  const std::size_t rows = std::min<std::size_t>(bytes.size() / kValues, kMaxPlayers);
  for (std::size_t r = 0; r < rows; ++r) {
    text += "P" + std::to_string(r) + " eng";
    for (std::size_t k = 0; k < kValues; ++k) {
      text += " " + std::to_string(50 + static_cast<unsigned char>(bytes[r * kValues + k]) % 50);
    }
    text += "\n";
  }
  static PlayerTable program{};
  static PlayerLines lines{};
  static PlayerTable meant{};
  const int n = read_of(text, program, lines);
  const Sheet sheet = read_sheet(text, key_names());
  const SheetPlayers players = sheet_players(sheet, meant);
  std::vector<RosterFinding> checks;
  // A player's values from 50 up are never the total of two or more others; they may be their
  // average, which makes the row a summary row, as a sheet's reading must take it.
  const std::vector<SheetFinding> findings =
      sheet_findings(sheet, players, {program, lines, n}, checks);
  const bool averages = std::all_of(players.summaries.begin(), players.summaries.end(),
                                    [](auto s) { return s.second == Summary::kAverage; });
  if (!averages || (players.summaries.empty() && !findings.empty())) {
    return "a roster read as its sheet has a finding of the sheet's";
  }
  if (!players.summaries.empty()) return {};
  for (int k = 1; k <= kStatisticCount; ++k) {
    if (sum_statistic(program, n, k) != sum_statistic(meant, players.count, k)) {
      return "a roster read as its sheet sums statistic " + std::to_string(k) + " otherwise";
    }
  }
  return {};
}

// A roster saved as UTF-16 reads as the same roster saved as UTF-8, however the reads split it.
// The input's bytes stand for the characters U+0000..U+00FF, so that every input is a text.
// Then the input's own bytes after a UTF-16 mark read as their text by the model above.
std::string check_utf16(std::string_view bytes) {
  std::string utf8;
  std::string little = "\xFF\xFE";
  std::string big = "\xFE\xFF";
  for (const char c : bytes) {
    put_utf8(utf8, static_cast<unsigned char>(c));
    little += {c, '\0'};
    big += {'\0', c};
  }
  const Result as_utf8 = read(utf8, kMaxPlayers, 0, kAllColumns);
  for (const bool is_big : {false, true}) {
    const std::string_view name = is_big ? "big-endian" : "little-endian";
    for (const std::size_t chunk : {0U, 1U, 2U, 3U}) {
      const Result r = read(is_big ? big : little, kMaxPlayers, chunk, kAllColumns);
      if (r.n != as_utf8.n || !same_players(r, as_utf8, as_utf8.n)) {
        return std::string(name) + " UTF-16, read " + std::to_string(chunk) +
               " bytes at a time, reads other players";
      }
    }
    // The model's text behind a UTF-8 mark, so that a U+FEFF it begins with stays text.
    const Result model =
        read(std::string(kByteOrderMark) + utf16_model(bytes, is_big), kMaxPlayers, 0, kAllColumns);
    for (const std::size_t chunk : {0U, 1U, 3U}) {
      const Result r = read(std::string(is_big ? "\xFE\xFF" : "\xFF\xFE") + std::string(bytes),
                            kMaxPlayers, chunk, kAllColumns);
      if (r.n != model.n || !same_players(r, model, model.n)) {
        return "bytes after a " + std::string(name) + " mark, read " + std::to_string(chunk) +
               " bytes at a time, read other players than their text";
      }
    }
  }
  return {};
}

}  // namespace

std::string check_roster(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (std::string problem = check_scans(bytes); !problem.empty()) return problem;
  const Result whole = read(bytes, kMaxPlayers, 0, kAllColumns);
  if (std::string problem = check_table(whole, kMaxPlayers); !problem.empty()) return problem;

  for (const int capacity : {0, 1, 7}) {
    const Result fewer = read(bytes, capacity, 0, kAllColumns);
    if (std::string problem = check_table(fewer, capacity); !problem.empty()) {
      return "capacity " + std::to_string(capacity) + ": " + problem;
    }
    if (fewer.n != std::min(capacity, whole.n) || !same_players(fewer, whole, fewer.n)) {
      return "capacity " + std::to_string(capacity) + " reads other players";
    }
  }
  for (const std::size_t chunk : {1U, 3U, 8U}) {
    const Result pieces = read(bytes, kMaxPlayers, chunk, kAllColumns);
    if (pieces.n != whole.n || !same_players(pieces, whole, whole.n)) {
      return "reading " + std::to_string(chunk) + " bytes at a time reads other players";
    }
  }

  // The checks that add bytes to the text hold for 8-bit text, not for a UTF-16 file, whose
  // bytes are halves of characters.
  const bool eight_bit = !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF");

  // A byte order mark before the roster is skipped, however the reads split it; the input's own
  // mark, if it has one, then counts as text.
  if (eight_bit && !bytes.starts_with(kByteOrderMark)) {
    const std::string marked = std::string(kByteOrderMark) + std::string(bytes);
    for (const std::size_t chunk : {0U, 1U, 2U}) {
      const Result read_marked = read(marked, kMaxPlayers, chunk, kAllColumns);
      if (read_marked.n != whole.n || !same_players(read_marked, whole, whole.n)) {
        return "a byte order mark, read " + std::to_string(chunk) +
               " bytes at a time, reads other players";
      }
    }
  }

  if (std::string problem = check_utf16(bytes); !problem.empty()) return problem;
  if (std::string problem = check_sheet(bytes); !problem.empty()) return problem;
  if (std::string problem = check_plain_sheet(bytes); !problem.empty()) return problem;

  std::string crlf;
  for (const char c : bytes) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  const Result windows = read(crlf, kMaxPlayers, 0, kAllColumns);
  if (eight_bit && (windows.n != whole.n || !same_players(windows, whole, whole.n))) {
    return "CR LF line ends read other players";
  }

  // Looking at the header's names past the 31st changes nothing that is read, and finds the
  // same keys however the reads split the header.
  const Result keys = read(bytes, kMaxPlayers, 0, kAllColumns, true);
  if (keys.n != whole.n || !same_players(keys, whole, whole.n)) {
    return "looking past the 31st header name reads other players";
  }
  for (const std::size_t chunk : {1U, 5U}) {
    const Result pieces = read(bytes, kMaxPlayers, chunk, kAllColumns, true);
    if (pieces.named != keys.named || pieces.past != keys.past) {
      return "reading " + std::to_string(chunk) + " bytes at a time finds other header keys";
    }
  }

  // The roster checks take any bytes, and give their findings in line order.
  if (std::FILE* stream = stream_of(bytes); stream != nullptr) {
    const std::vector<RosterFinding> findings = check_roster(stream, kAllColumns);
    (void)std::fclose(stream);
    if (!std::is_sorted(
            findings.begin(), findings.end(),
            [](const RosterFinding& a, const RosterFinding& b) { return a.line < b.line; })) {
      return "the roster checks give findings out of line order";
    }
  }

  const int statistic = size == 0 ? 1 : 1 + data[0] % kStatisticCount;
  const Result some = read(bytes, kMaxPlayers, 0, columns_read_by(statistic));
  if (some.n != whole.n || sum_statistic(some.table, some.n, statistic) !=
                               sum_statistic(whole.table, whole.n, statistic)) {
    return "reading only statistic " + std::to_string(statistic) + "'s columns sums otherwise";
  }
  return {};
}

std::string check_statistic_answer(const std::uint8_t* data, std::size_t size) {
  // What the rules say: white space, one optional sign, the digits; a value outside 1..25 or
  // beyond 32 bits, or no digit at all, is an error (0). Unread: all after the digits, or after
  // the sign when no digit follows it.
  std::size_t at = 0;
  while (at < size && is_white_space(data[at])) ++at;
  const bool negative = at < size && data[at] == '-';
  if (at < size && (data[at] == '+' || data[at] == '-')) ++at;
  int expected = 0;
  if (at < size && data[at] >= '0' && data[at] <= '9') {
    long long value = 0;
    for (; at < size && data[at] >= '0' && data[at] <= '9'; ++at) {
      value = std::min(value * 10 + (data[at] - '0'), 1LL << 40);
    }
    if (negative) value = -value;
    if (value >= 1 && value <= kStatisticCount) expected = static_cast<int>(value);
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* stream = stream_of(bytes);
  if (stream == nullptr) return "no stream";
  const int got = read_statistic(stream);
  std::string rest;
  for (int c = std::getc(stream); c != EOF; c = std::getc(stream)) {
    rest.push_back(static_cast<char>(c));
  }
  (void)std::fclose(stream);
  if (got != expected) {
    return "answer " + std::to_string(got) + ", expected " + std::to_string(expected);
  }
  if (rest != bytes.substr(at)) {
    return "left " + std::to_string(rest.size()) + " bytes unread, expected " +
           std::to_string(size - at);
  }
  return {};
}

}  // namespace quorvel
