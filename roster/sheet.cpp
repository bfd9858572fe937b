// The sheet's reading of a roster: its cells, split as the spreadsheet that wrote it split them,
// and its headings, read as the keys that they mean.
#include "roster/sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/roster.h"
#include "text/decode.h"

namespace quorvel {
namespace {

// Bytes of the longest word for a summary row ("durchschnitt").
constexpr std::size_t kLongestSummaryWord = 12;
// Lines that find_split looks at.
constexpr int kSplitLines = 10;
// Letters of a key, at least, that a heading one letter away may be read as: a letter more or
// less makes another word of a shorter one ("Pos" is no "Ps").
constexpr std::size_t kOneLetterKey = 3;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The capitals of two-byte UTF-8 letters that the summary words are written in, each range of
// second bytes with its small letters' first byte and how far their second bytes lie.
struct Capitals {
  unsigned char lead, first, last, lower_lead;
  int shift;
};
constexpr std::array<Capitals, 6> kCapitals = {{
    {0xC3, 0x80, 0x9E, 0xC3, 0x20},   // À..Þ, and × among them
    {0xCE, 0x91, 0x9F, 0xCE, 0x20},   // Α..Ο
    {0xCE, 0xA0, 0xA9, 0xCF, -0x20},  // Π..Ω, and an unassigned code among them
    {0xD0, 0x90, 0x9F, 0xD0, 0x20},   // А..П
    {0xD0, 0xA0, 0xAF, 0xD1, -0x20},  // Р..Я
    {0xD0, 0x80, 0x8F, 0xD1, 0x10},   // Ѐ..Џ
}};

// Lowers the capitals of a word in UTF-8: ASCII's, Latin-1's, Greek's and Cyrillic's, which
// the summary words are written in.
void lower_letters(std::span<char> word) {
  for (std::size_t at = 0; at < word.size(); ++at) {
    const auto lead = static_cast<unsigned char>(word[at]);
    if (lead < 0x80) {
      word[at] = lower(word[at]);
      continue;
    }
    if (at + 1 >= word.size()) break;
    const auto next = static_cast<unsigned char>(word[at + 1]);
    // × and the unassigned code have no small letter.
    const bool none = (lead == 0xC3 && next == 0x97) || (lead == 0xCE && next == 0xA2);
    for (const Capitals& range : kCapitals) {
      if (none || lead != range.lead || next < range.first || next > range.last) continue;
      word[at] = static_cast<char>(range.lower_lead);
      word[at + 1] = static_cast<char>(next + range.shift);
      break;
    }
    ++at;
  }
}

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// Whether a and b, letter case aside, differ by one letter put in, left out or put in place of
// another.
bool one_letter_apart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1 || same_letters(a, b)) return false;
  std::size_t at = 0;
  while (at < b.size() && lower(a[at]) == lower(b[at])) ++at;
  const std::size_t rest = a.size() == b.size() ? at + 1 : at;
  return same_letters(a.substr(at + 1), b.substr(std::min(rest, b.size())));
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

char delimiter_of(CellSplit split) {
  static constexpr std::array<char, 4> kDelimiters = {'\0', '\t', ',', ';'};
  return kDelimiters[static_cast<std::size_t>(split)];
}

// A cell as it is kept: at most kSheetCell bytes of it, and none past a row's kSheetCells.
void keep(std::vector<std::string_view>& cells, std::string_view cell) {
  if (cells.size() < kSheetCells) cells.push_back(cell.substr(0, kSheetCell));
}

// Reads the record of text that starts at at into cells, as split says, and returns where the
// next one starts; lines counts the line ends that it passes. Quotes hold a delimiter, a line
// end and, doubled, a quote. Each cell views text, where a quoted cell's text is written over
// its quotes.
std::size_t read_record(std::span<char> text, std::size_t at, CellSplit split,
                        std::vector<std::string_view>& cells, int& lines) {
  cells.clear();
  const std::string_view all(text.data(), text.size());
  if (split == CellSplit::kWhiteSpace) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    for (std::size_t start = at; start < end;) {
      while (start < end && is_white_space(static_cast<unsigned char>(all[start]))) ++start;
      std::size_t stop = start;
      while (stop < end && !is_white_space(static_cast<unsigned char>(all[stop]))) ++stop;
      if (stop > start) keep(cells, all.substr(start, stop - start));
      start = stop;
    }
    ++lines;
    return end + 1;
  }
  const char delimiter = delimiter_of(split);
  std::size_t start = at;  // where the cell in progress starts
  std::size_t put = 0;     // where a quoted cell's next byte goes
  bool quoted = false;
  bool was_quoted = false;
  const auto cell = [&](std::size_t end) {
    return was_quoted ? all.substr(start, put - start) : trimmed(all.substr(start, end - start));
  };
  for (; at < all.size(); ++at) {
    const char c = all[at];
    if (quoted) {
      if (c == '"' && at + 1 < all.size() && all[at + 1] == '"') {
        text[put++] = '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++lines;
        text[put++] = c;
      }
    } else if (c == '"' && !was_quoted && trimmed(all.substr(start, at - start)).empty()) {
      quoted = true;
      was_quoted = true;
      start = at + 1;
      put = start;
    } else if (c == delimiter || c == '\n') {
      keep(cells, cell(at));
      start = at + 1;
      was_quoted = false;
      if (c == '\n') break;
    }
    // After a quoted cell's closing quote, only white space is expected before its delimiter.
  }
  if (at >= all.size()) keep(cells, cell(at));
  ++lines;
  return at + 1;
}

// Whether a cell holds a number whole, as a number column's cells do.
bool is_number(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  return !cell.empty() &&
         std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How many of a row's cells read as keys, by the key itself, in other letter case or by a name.
int keys_named(const std::vector<std::string_view>& cells, std::span<const KeyName> names) {
  // A player's row is mostly numbers, which are no heading: one of fewer words than a heading
  // row needs is looked up no further.
  const auto words = std::count_if(cells.begin(), cells.end(), [](std::string_view cell) {
    return !cell.empty() && !is_number(cell);
  });
  if (words < kHeadingKeys) return 0;
  return static_cast<int>(std::count_if(cells.begin(), cells.end(), [names](std::string_view cell) {
    if (cell.empty() || is_number(cell)) return false;
    const SheetHeading::Read read = read_heading(cell, names).read;
    return read == SheetHeading::kKey || read == SheetHeading::kOtherCase ||
           read == SheetHeading::kName;
  }));
}

// Whether a row below the heading row repeats it, as the heading of a second table does: in
// kHeadingKeys of its cells that read as keys.
bool repeats_heading(const std::vector<std::string_view>& cells,
                     const std::vector<SheetHeading>& headings) {
  int same = 0;
  for (std::size_t h = 0; h < cells.size() && h < headings.size(); ++h) {
    same += headings[h].key >= 0 && cells[h] == headings[h].text ? 1 : 0;
  }
  return same >= kHeadingKeys;
}

// In a sheet split at white space, a row of more cells than headings whose name is followed by
// words, not numbers, holds a name with spaces: its words are one cell, as written.
void join_name(const std::vector<SheetHeading>& headings, std::vector<std::string_view>& cells) {
  const auto name = std::find_if(headings.begin(), headings.end(), [](const SheetHeading& h) {
    return h.key == find_column("Name");
  });
  if (name == headings.end() || cells.size() <= headings.size()) return;
  const auto at = static_cast<std::size_t>(name - headings.begin());
  const std::size_t extra = cells.size() - headings.size();
  if (at + extra >= cells.size()) return;
  for (std::size_t k = at + 1; k <= at + extra; ++k) {
    if (is_number(cells[k])) return;
  }
  const std::string_view last = cells[at + extra];
  cells[at] = std::string_view(
      cells[at].data(), static_cast<std::size_t>(last.data() + last.size() - cells[at].data()));
  cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at + 1),
              cells.begin() + static_cast<std::ptrdiff_t>(at + extra + 1));
}

// The sheet of text, which it keeps, with its cells split as split says; no heading row where
// no line names kHeadingKeys keys.
Sheet sheet_split(std::string_view text, CellSplit split, std::span<const KeyName> names) {
  Sheet sheet;
  sheet.split = split;
  sheet.text.assign(text.begin(), text.end());
  std::vector<std::string_view> cells;
  int lines = 0;
  std::size_t at = 0;
  while (at < sheet.text.size() && lines < kSheetLines) {
    const int line = lines + 1;
    at = read_record(sheet.text, at, split, cells, lines);
    const bool any =
        std::any_of(cells.begin(), cells.end(), [](std::string_view c) { return !c.empty(); });
    if (!any) continue;
    if (sheet.heading_line == 0 && keys_named(cells, names) >= kHeadingKeys) {
      sheet.heading_line = line;
      for (const std::string_view cell : cells) sheet.headings.push_back(read_heading(cell, names));
    } else if (sheet.heading_line > 0 && repeats_heading(cells, sheet.headings)) {
      sheet.more_headings.push_back(line);
    } else if (sheet.heading_line > 0) {
      if (split == CellSplit::kWhiteSpace) join_name(sheet.headings, cells);
      sheet.rows.push_back({line, std::move(cells)});
      // The next row likely has as many cells, so they are made room for at once.
      cells = {};
      cells.reserve(sheet.rows.back().cells.size());
    }
  }
  sheet.whole = at >= sheet.text.size();
  return sheet;
}

// Whether a cell is a separator's: dashes, equals signs and the like, and nothing else.
bool is_rule(std::string_view cell) {
  return cell.find_first_not_of("-=_+|:*~ ") == std::string::npos;
}

// The value of a number cell as the program reads a number: an optional sign, then the digits up
// to the first other byte, wrapping modulo 2^32; 0 for an empty cell.
std::int32_t value_of(std::string_view cell) {
  const bool negative = !cell.empty() && cell.front() == '-';
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  std::uint32_t magnitude = 0;
  for (std::size_t at = 0; at < cell.size() && cell[at] >= '0' && cell[at] <= '9'; ++at) {
    magnitude = magnitude * 10U + static_cast<std::uint32_t>(cell[at] - '0');
  }
  return static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

// What a row's text cells name it as: a total by a word in any of them, or an average, a least
// or a most by its only text.
Summary summary_of(const std::vector<std::string_view>& cells) {
  Summary named = Summary::kNone;
  int texts = 0;
  for (const std::string_view cell : cells) {
    // A cell that starts as a number is no word for a summary.
    if (cell.empty() || (cell[0] >= '0' && cell[0] <= '9') || is_number(cell)) continue;
    ++texts;
    // A word of a cell is a run of letters and digits, the bytes of other scripts among them.
    std::size_t start = 0;
    for (std::size_t at = 0; at <= cell.size(); ++at) {
      const unsigned char c = at < cell.size() ? static_cast<unsigned char>(cell[at]) : ' ';
      if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) {
        continue;
      }
      const Summary kind = summary_word(cell.substr(start, at - start));
      if (kind == Summary::kTotal) return kind;
      if (kind != Summary::kNone) named = kind;
      start = at + 1;
    }
  }
  return texts == 1 ? named : Summary::kNone;
}

// The values of the player rows under the sheet's headings of numbers, a row after another.
struct Values {
  std::vector<std::size_t> columns;  // the headings of numbers, by their places in a row
  std::vector<std::int64_t> cells;   // each row's value under each of them
  std::size_t rows() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
  std::span<const std::int64_t> row(std::size_t r) const {
    return std::span(cells).subspan(r * columns.size(), columns.size());
  }
};

// Whether value is the average of others values that add up to sum, rounded half up as a
// spreadsheet rounds, or cut as the program reads "4.67": without a division where sum is not
// negative, as this is asked of every cell of a sheet.
bool is_average(std::int64_t value, std::int64_t sum, std::int64_t others) {
  if (sum >= 0) {
    // Cut: value * others <= sum < (value + 1) * others; rounded: (2 value - 1) * others <= 2
    // sum < (2 value + 1) * others. Either holds where this does.
    return (2 * value - 1) * others <= 2 * sum && sum < (value + 1) * others;
  }
  const std::int64_t rounded = -((-2 * sum + others) / (2 * others));
  return value == rounded || value == sum / others;
}

// Finds among the rows in rows the summary rows by their numbers: a row whose values are the
// total of the other rows (each more than their largest value), or their average rounded or cut
// to a whole number (where they vary), in kSummaryColumns headings of numbers and in most of
// those where it could be: a player's values are so in a few headings by chance.
void find_summaries_by_numbers(const Values& values, std::vector<Summary>& kinds) {
  const std::size_t columns = values.columns.size();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::min();
  for (const Summary kind : {Summary::kTotal, Summary::kAverage}) {
    // Per heading, the players' sum and their two least and two most values, so that those of
    // all players but one are known at once.
    std::vector<std::int64_t> sums(columns, 0);
    std::vector<std::array<std::int64_t, 2>> least(columns, {kLeast, kLeast});
    std::vector<std::array<std::int64_t, 2>> most(columns, {kMost, kMost});
    std::size_t players = 0;
    for (std::size_t r = 0; r < values.rows(); ++r) {
      if (kinds[r] != Summary::kNone) continue;
      ++players;
      const std::span<const std::int64_t> row = values.row(r);
      for (std::size_t k = 0; k < columns; ++k) {
        const std::int64_t v = row[k];
        sums[k] += v;
        if (v < least[k][0]) {
          least[k] = {v, least[k][0]};
        } else if (v < least[k][1]) {
          least[k][1] = v;
        }
        if (v > most[k][0]) {
          most[k] = {v, most[k][0]};
        } else if (v > most[k][1]) {
          most[k][1] = v;
        }
      }
    }
    std::vector<Summary> found = kinds;
    for (std::size_t r = 0; r < values.rows(); ++r) {
      if (kinds[r] != Summary::kNone || players < 3) continue;
      const std::span<const std::int64_t> row = values.row(r);
      int matching = 0;
      int varying = 0;
      for (std::size_t k = 0; k < columns; ++k) {
        const std::int64_t rest = sums[k] - row[k];
        // The others' least and most: the second where the row holds the first.
        const std::int64_t low = row[k] == least[k][0] ? least[k][1] : least[k][0];
        const std::int64_t high = row[k] == most[k][0] ? most[k][1] : most[k][0];
        // A column counts where a row could be its total or average at all.
        const bool could = kind == Summary::kTotal ? rest > high : low < high;
        varying += could ? 1 : 0;
        if (could && (kind == Summary::kTotal
                          ? row[k] == rest
                          : is_average(row[k], rest, static_cast<std::int64_t>(players - 1)))) {
          ++matching;
        }
      }
      if (matching >= kSummaryColumns && 4 * matching >= 3 * varying) found[r] = kind;
    }
    kinds = found;
  }
}

}  // namespace

Summary summary_word(std::string_view word) {
  if (!word.empty() && (word.back() == ':' || word.back() == '.')) word.remove_suffix(1);
  // No word of the list is longer, so a longer one is none of them.
  if (word.empty() || word.size() > kLongestSummaryWord) return Summary::kNone;
  std::array<char, kLongestSummaryWord> buffer{};
  std::copy(word.begin(), word.end(), buffer.begin());
  lower_letters(std::span(buffer).first(word.size()));
  word = std::string_view(buffer.data(), word.size());
  static constexpr std::array<std::pair<std::string_view, Summary>, 35> kWords = {{
      {"total", Summary::kTotal},
      {"totals", Summary::kTotal},
      {"sum", Summary::kTotal},
      {"summe", Summary::kTotal},
      {"gesamt", Summary::kTotal},
      {"totale", Summary::kTotal},
      {"suma", Summary::kTotal},
      {"somme", Summary::kTotal},
      {"totaal", Summary::kTotal},
      {"totalt", Summary::kTotal},
      {"razem", Summary::kTotal},
      {"toplam", Summary::kTotal},
      {"celkem", Summary::kTotal},
      {"\xcf\x83", Summary::kTotal},
      {"\xd0\xb8\xd1\x82\xd0\xbe\xd0\xb3\xd0\xbe", Summary::kTotal},
      {"yhteens\xc3\xa4", Summary::kTotal},
      {"\xc3\xb6sszesen", Summary::kTotal},
      {"average", Summary::kAverage},
      {"avg", Summary::kAverage},
      {"mean", Summary::kAverage},
      {"durchschnitt", Summary::kAverage},
      {"media", Summary::kAverage},
      {"promedio", Summary::kAverage},
      {"moyenne", Summary::kAverage},
      {"gemiddelde", Summary::kAverage},
      {"ortalama", Summary::kAverage},
      {"min", Summary::kLeast},
      {"minimum", Summary::kLeast},
      {"minimo", Summary::kLeast},
      {"max", Summary::kMost},
      {"maximum", Summary::kMost},
      {"massimo", Summary::kMost},
      {"maximo", Summary::kMost},
      {"m\xc3\xadnimo", Summary::kLeast},
      {"m\xc3\xa1ximo", Summary::kMost},
  }};
  for (const auto& [name, kind] : kWords) {
    if (word == name) return kind;
  }
  return Summary::kNone;
}

SheetPlayers sheet_players(const Sheet& sheet, PlayerTable& table) {
  SheetPlayers found;
  Values values;
  // Each key's first heading, and the headings of numbers.
  std::array<int, kRosterColumns.size()> heading_of{};
  heading_of.fill(-1);
  std::array<std::size_t, kRosterColumns.size()> value_of_key{};  // its place in values.columns
  for (std::size_t h = 0; h < sheet.headings.size(); ++h) {
    const int key = sheet.headings[h].key;
    if (key < 0 || heading_of[static_cast<std::size_t>(key)] >= 0) continue;
    heading_of[static_cast<std::size_t>(key)] = static_cast<int>(h);
    if (kRosterColumns[static_cast<std::size_t>(key)].number != nullptr) {
      value_of_key[static_cast<std::size_t>(key)] = values.columns.size();
      values.columns.push_back(h);
    }
  }
  std::vector<const SheetRow*> rows;
  std::vector<Summary> kinds;
  rows.reserve(sheet.rows.size());
  kinds.reserve(sheet.rows.size());
  values.cells.reserve(sheet.rows.size() * values.columns.size());
  for (const SheetRow& row : sheet.rows) {
    if (std::all_of(row.cells.begin(), row.cells.end(), is_rule)) continue;
    const bool valued = std::any_of(
        values.columns.begin(), values.columns.end(),
        [&row](std::size_t h) { return h < row.cells.size() && !row.cells[h].empty(); });
    if (!valued) continue;
    rows.push_back(&row);
    kinds.push_back(summary_of(row.cells));
    for (const std::size_t h : values.columns) {
      values.cells.push_back(h < row.cells.size() ? value_of(row.cells[h]) : 0);
    }
  }
  find_summaries_by_numbers(values, kinds);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (kinds[r] != Summary::kNone) {
      found.summaries.emplace_back(rows[r]->line, kinds[r]);
      continue;
    }
    found.lines.push_back(rows[r]->line);
    if (found.count == kMaxPlayers) continue;
    static const PlayerRecord clean = clean_record();
    PlayerRecord& player = table[static_cast<std::size_t>(++found.count)];
    player = clean;
    for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
      const int h = heading_of[k];
      if (h < 0) continue;
      const std::string_view cell =
          static_cast<std::size_t>(h) < rows[r]->cells.size()
              ? std::string_view(rows[r]->cells[static_cast<std::size_t>(h)])
              : std::string_view();
      const RosterColumn& column = kRosterColumns[k];
      if (column.number != nullptr) {
        // Each number was read once, into the values.
        player.*column.number = static_cast<std::int32_t>(values.row(r)[value_of_key[k]]);
        continue;
      }
      const std::span<char> text = column.text(player);
      std::fill(text.begin(), text.end(), '\0');
      std::copy_n(cell.begin(), std::min(cell.size(), text.size() - 1), text.begin());
    }
  }
  return found;
}

SheetHeading read_heading(std::string_view heading, std::span<const KeyName> names) {
  const std::string_view text = trimmed(heading);
  SheetHeading read{std::string(text), find_column(text), SheetHeading::kKey};
  if (read.key >= 0) return read;
  for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
    if (same_letters(text, kRosterColumns[k].key)) {
      read.key = static_cast<int>(k);
      read.read = SheetHeading::kOtherCase;
      return read;
    }
  }
  for (const KeyName& name : names) {
    if (same_letters(text, name.name) && find_column(name.key) >= 0) {
      read.key = find_column(name.key);
      read.read = SheetHeading::kName;
      return read;
    }
  }
  int near = -1;
  int found = 0;
  for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
    const std::string_view key = kRosterColumns[k].key;
    if (key.size() >= kOneLetterKey && text.size() >= kOneLetterKey &&
        one_letter_apart(text, key)) {
      near = static_cast<int>(k);
      ++found;
    }
  }
  read.key = found == 1 ? near : -1;
  read.read = found == 1 ? SheetHeading::kOneLetter : SheetHeading::kUnknown;
  return read;
}

CellSplit find_split(std::string_view text) {
  // Tab first, then semicolon, which a sheet that writes decimal commas separates by.
  static constexpr std::array<CellSplit, 3> kSplits = {CellSplit::kTab, CellSplit::kSemicolon,
                                                       CellSplit::kComma};
  std::array<int, 3> holding{};
  int looked = 0;
  for (std::size_t at = 0; at < text.size() && looked < kSplitLines;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (trimmed(line).empty()) continue;
    ++looked;
    for (std::size_t s = 0; s < kSplits.size(); ++s) {
      if (line.find(delimiter_of(kSplits[s])) != std::string_view::npos) ++holding[s];
    }
  }
  const auto most = std::max_element(holding.begin(), holding.end());
  if (*most == 0 || (looked > 1 && *most < 2)) return CellSplit::kWhiteSpace;
  return kSplits[static_cast<std::size_t>(most - holding.begin())];
}

namespace {

// Returns the text of a file of bytes that a UTF-16 mark opens, in UTF-8.
std::string utf8_of(std::string_view bytes) {
  std::vector<unsigned char> raw(bytes.begin(), bytes.end());
  std::vector<unsigned char> out(decoded_room(raw.size()));
  Decoder decoder;
  const std::span<unsigned char> decoded = decode(decoder, raw, true, out);
  return {decoded.begin(), decoded.end()};
}

}  // namespace

Sheet read_sheet(std::string_view bytes, std::span<const KeyName> names) {
  // A sheet saved as "Unicode text" is UTF-16, and a UTF-8 one may start with a byte order mark:
  // its text is that which the program's reader takes. Only UTF-16 is copied to be decoded.
  const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  const std::string utf8 = utf16 ? utf8_of(bytes) : std::string();
  std::string_view text = utf16 ? std::string_view(utf8) : bytes;
  if (!utf16 && text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const CellSplit split = find_split(text);
  Sheet sheet = sheet_split(text, split, names);
  // A delimiter that stands in the rows but not between the headings is no cell's end: such a
  // sheet is split at white space.
  if (sheet.heading_line == 0 && split != CellSplit::kWhiteSpace) {
    sheet = sheet_split(text, CellSplit::kWhiteSpace, names);
  }
  return sheet;
}

namespace {

// Adds line to a finding's runs, counting it past kFindingRuns runs.
void note_line(SheetFinding& finding, int line) {
  auto& lines = finding.lines;
  if (!lines.empty() && lines.back().second + 1 == line) {
    lines.back().second = line;
  } else if (!lines.empty() && lines.back().second >= line) {
    return;
  } else if (lines.size() < kFindingRuns) {
    lines.emplace_back(line, line);
  } else {
    ++finding.more;
  }
}

// A text as a finding quotes it: at most kFindingText bytes, cut before a character's end.
std::string quoted_text(std::string_view text) {
  std::size_t size = std::min(text.size(), kFindingText);
  if (size < text.size()) {
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0U) == 0x80U) --size;
  }
  return std::string(text.substr(0, size));
}

// Adds the sheet's column at (from 0) to a finding's, with its heading.
void note_column(SheetFinding& finding, std::size_t at, const Sheet& sheet) {
  const int column = static_cast<int>(at) + 1;
  if (finding.columns.size() < kFindingColumns &&
      std::find(finding.columns.begin(), finding.columns.end(), column) == finding.columns.end()) {
    finding.columns.push_back(column);
    finding.headings.push_back(at < sheet.headings.size() ? quoted_text(sheet.headings[at].text)
                                                          : std::string());
  }
}

bool holds_white_space(std::string_view cell) {
  return std::any_of(cell.begin(), cell.end(),
                     [](char c) { return is_white_space(static_cast<unsigned char>(c)); });
}

// The findings of a roster by kind, made as they are first needed; the lines of each, all of
// them, for telling which of the program checks' findings follow from it.
struct Found {
  std::vector<SheetFinding> findings;
  std::vector<std::vector<int>> lines;

  SheetFinding& at(SheetFinding::Kind kind, int key = -1) {
    for (SheetFinding& f : findings) {
      if (f.kind == kind && f.key == key) return f;
    }
    lines.emplace_back();
    return findings.emplace_back(SheetFinding{kind, {}, 0, 0, key, {}, {}, {}, 0});
  }
  void note(SheetFinding& finding, int line) {
    note_line(finding, line);
    auto& all = lines[static_cast<std::size_t>(&finding - findings.data())];
    if (all.empty() || all.back() < line) all.push_back(line);
  }
};

}  // namespace

std::vector<SheetFinding> sheet_findings(const Sheet& sheet, const SheetPlayers& players,
                                         const ProgramReading& program,
                                         std::vector<RosterFinding>& checks) {
  Found found;
  if (sheet.heading_line == 0) return {};
  using F = SheetFinding;
  if (sheet.heading_line > 1) {
    F& title = found.at(F::kTitleLines);
    title.count = sheet.heading_line;
    for (int line = 1; line < sheet.heading_line; ++line) found.note(title, line);
  }
  const bool delimited = sheet.split == CellSplit::kComma || sheet.split == CellSplit::kSemicolon;
  if (delimited) {
    F& split = found.at(F::kCellSplit);
    split.count = static_cast<int>(sheet.split);
    found.note(split, sheet.heading_line);
  }
  for (std::size_t h = 0; h < sheet.headings.size(); ++h) {
    const SheetHeading& heading = sheet.headings[h];
    if (heading.key < 0) continue;
    const bool exact = std::any_of(
        sheet.headings.begin(), sheet.headings.end(), [&heading](const SheetHeading& other) {
          return other.key == heading.key && other.read == SheetHeading::kKey;
        });
    if (heading.read != SheetHeading::kKey && !exact) {
      F& read = found.at(F::kHeadingRead, heading.key);
      read.count = heading.read;
      read.text = quoted_text(heading.text);
      note_column(read, h, sheet);
      found.note(read, sheet.heading_line);
    }
    if (h >= static_cast<std::size_t>(kMaxColumns)) {
      F& past = found.at(F::kPastColumns);
      note_column(past, h, sheet);
      found.note(past, sheet.heading_line);
    }
  }
  // The program reads a sheet's cells as tokens only where a tab splits them.
  const bool tabbed = sheet.split == CellSplit::kTab;
  if (tabbed || sheet.split == CellSplit::kWhiteSpace) {
    for (std::size_t h = 0; h < sheet.headings.size(); ++h) {
      if (!holds_white_space(sheet.headings[h].text)) continue;
      F& spaced = found.at(F::kSpacedCells);
      if (spaced.text.empty()) spaced.text = quoted_text(sheet.headings[h].text);
      note_column(spaced, h, sheet);
      found.note(spaced, sheet.heading_line);
    }
  }
  std::vector<int> read_lines(program.lines.begin() + 1,
                              program.lines.begin() + 1 + std::max(program.count, 0));
  const auto program_reads = [&read_lines](int line) {
    return std::binary_search(read_lines.begin(), read_lines.end(), line);
  };
  for (const auto& [line, kind] : players.summaries) {
    if (!program_reads(line)) continue;
    F& summary = found.at(F::kSummaryRow, static_cast<int>(kind));
    summary.count = static_cast<int>(kind);
    found.note(summary, line);
    // Its empty cells, where a tab splits them, move its later values a column left.
    const auto row = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                  [at = line](const SheetRow& r) { return r.line == at; });
    if (sheet.split != CellSplit::kTab || row == sheet.rows.end()) continue;
    std::size_t last = row->cells.size();
    while (last > 0 && row->cells[last - 1].empty()) --last;
    for (std::size_t h = 0; h < last; ++h) {
      if (row->cells[h].empty()) note_column(summary, h, sheet);
    }
  }
  std::size_t slot = 0;
  for (const SheetRow& row : sheet.rows) {
    const bool player = slot < players.lines.size() && players.lines[slot] == row.line;
    if (!player) continue;
    ++slot;
    if (row.line == 2) found.note(found.at(F::kNoSeparator), row.line);
    if (!tabbed && sheet.split != CellSplit::kWhiteSpace) continue;
    bool spaced_row = false;
    for (std::size_t h = 0; h < row.cells.size() && h < sheet.headings.size(); ++h) {
      if (!holds_white_space(row.cells[h])) continue;
      F& spaced = found.at(F::kSpacedCells);
      if (spaced.text.empty()) spaced.text = quoted_text(row.cells[h]);
      note_column(spaced, h, sheet);
      found.note(spaced, row.line);
      spaced_row = true;
    }
    if (!tabbed || spaced_row) continue;
    // An empty cell is no token: the row's later values move a column left, or the row is left
    // with too few values to be read at all.
    std::size_t last = row.cells.size();
    while (last > 0 && row.cells[last - 1].empty()) --last;
    const bool read = program_reads(row.line);
    for (std::size_t h = 0; h < row.cells.size() && h < sheet.headings.size(); ++h) {
      if (!row.cells[h].empty() || (read && h >= last)) continue;
      F& empty = found.at(F::kEmptyCells);
      note_column(empty, h, sheet);
      found.note(empty, row.line);
    }
  }
  if (players.lines.size() > static_cast<std::size_t>(kMaxPlayers)) {
    F& past = found.at(F::kPastPlayers);
    past.count = static_cast<int>(players.lines.size());
    for (std::size_t p = kMaxPlayers; p < players.lines.size(); ++p)
      found.note(past, players.lines[p]);
  }
  for (const int line : sheet.more_headings) found.note(found.at(F::kTwoHeadings), line);

  // The program checks' findings that follow from a cause stand under it, counted: all of them
  // where the program takes no column as the sheet has it, else those whose lines are all the
  // cause's lines, and a heading's letter case under the heading.
  const auto whole = std::find_if(found.findings.begin(), found.findings.end(), [](const F& f) {
    return f.kind == F::kTitleLines || f.kind == F::kCellSplit;
  });
  std::erase_if(checks, [&](const RosterFinding& check) {
    if (whole != found.findings.end()) return ++whole->effects, true;
    for (std::size_t f = 0; f < found.findings.size(); ++f) {
      F& cause = found.findings[f];
      const std::vector<int>& lines = found.lines[f];
      const bool covered = std::all_of(check.lines.begin(), check.lines.end(), [&](auto run) {
        for (int line = run.first; line <= run.second; ++line) {
          if (!std::binary_search(lines.begin(), lines.end(), line)) return false;
        }
        return true;
      });
      const bool heading = cause.kind == F::kHeadingRead &&
                           cause.count == SheetHeading::kOtherCase &&
                           check.kind == RosterFinding::kKeyInOtherCase;
      const bool row = cause.kind != F::kHeadingRead && check.kind != RosterFinding::kUnknownName &&
                       !check.lines.empty() && check.more == 0 && covered;
      if (heading || row) return ++cause.effects, true;
    }
    return false;
  });
  std::stable_sort(found.findings.begin(), found.findings.end(), [](const F& a, const F& b) {
    return a.lines.front().first < b.lines.front().first;
  });
  return std::move(found.findings);
}

bool can_mend(const std::vector<SheetFinding>& findings) {
  return std::none_of(findings.begin(), findings.end(), [](const SheetFinding& f) {
    return f.kind == SheetFinding::kPastPlayers || f.kind == SheetFinding::kTwoHeadings;
  });
}

std::string mended_roster(const Sheet& sheet, const SheetPlayers& players,
                          const PlayerTable& meant) {
  // The keys that the sheet's headings read, each once, in the sheet's order; then others, as
  // many as a player's row needs, which hold what the sheet's reading gave them.
  std::vector<std::size_t> keys;
  for (const SheetHeading& heading : sheet.headings) {
    if (heading.key >= 0 &&
        std::find(keys.begin(), keys.end(), static_cast<std::size_t>(heading.key)) == keys.end()) {
      keys.push_back(static_cast<std::size_t>(heading.key));
    }
  }
  for (std::size_t k = 0; k < kRosterColumns.size() && keys.size() < kMinPlayerTokens; ++k) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  }
  // Each cell is written straight into the text, which a roster of many teams makes often.
  std::string text;
  text.reserve(static_cast<std::size_t>(players.count + 2) * keys.size() * 8);
  const auto row_of = [&text, &keys](auto cell) {
    for (std::size_t at = 0; at < keys.size(); ++at) {
      if (at > 0) text += '\t';
      cell(keys[at]);
    }
    text += '\n';
  };
  row_of([&text](std::size_t k) { text += kRosterColumns[k].key; });
  row_of([&text](std::size_t k) { text.append(kRosterColumns[k].key.size(), '-'); });
  for (int p = 1; p <= players.count; ++p) {
    PlayerRecord player = meant[static_cast<std::size_t>(p)];
    row_of([&player, &text](std::size_t k) {
      const RosterColumn& column = kRosterColumns[k];
      if (column.number != nullptr) {
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.begin(), digits.end(), player.*column.number).ptr;
        text.append(digits.data(), end);
        return;
      }
      const std::string_view cell(column.text(player).data());
      if (cell.empty()) text += '_';
      for (const char c : cell) text += is_white_space(static_cast<unsigned char>(c)) ? '_' : c;
    });
  }
  return text;
}

}  // namespace quorvel
