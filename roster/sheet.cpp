// The sheet's reading of a roster: its cells, split as the spreadsheet that wrote it split them,
// and its headings, read as the keys that they mean.
#include "roster/sheet.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/roster.h"

namespace quorvel {
namespace {

// Lines that find_split looks at.
constexpr int kSplitLines = 10;
// Letters of a key, at least, that a heading one letter away may be read as: a letter more or
// less makes another word of a shorter one ("Pos" is no "Ps").
constexpr std::size_t kOneLetterKey = 3;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
void keep(std::vector<std::string>& cells, std::string_view cell) {
  if (cells.size() < kSheetCells) cells.emplace_back(cell.substr(0, kSheetCell));
}

// Reads the record of text that starts at at into cells, as split says, and returns where the
// next one starts; lines counts the line ends that it passes. Quotes hold a delimiter, a line
// end and, doubled, a quote.
std::size_t read_record(std::string_view text, std::size_t at, CellSplit split,
                        std::vector<std::string>& cells, int& lines) {
  cells.clear();
  if (split == CellSplit::kWhiteSpace) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    for (std::size_t start = at; start < end;) {
      while (start < end && is_white_space(static_cast<unsigned char>(text[start]))) ++start;
      std::size_t stop = start;
      while (stop < end && !is_white_space(static_cast<unsigned char>(text[stop]))) ++stop;
      if (stop > start) keep(cells, text.substr(start, stop - start));
      start = stop;
    }
    ++lines;
    return end + 1;
  }
  const char delimiter = delimiter_of(split);
  std::string cell;
  bool quoted = false;
  bool was_quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        cell.push_back('"');
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++lines;
        if (cell.size() < kSheetCell) cell.push_back(c);
      }
    } else if (c == '"' && trimmed(cell).empty() && !was_quoted) {
      cell.clear();
      quoted = true;
      was_quoted = true;
    } else if (c == delimiter || c == '\n') {
      keep(cells, was_quoted ? std::string_view(cell) : trimmed(cell));
      cell.clear();
      was_quoted = false;
      if (c == '\n') break;
    } else if (!was_quoted && cell.size() < kSheetCell) {
      // After a quoted cell's closing quote, only white space is expected before its delimiter.
      cell.push_back(c);
    }
  }
  if (at >= text.size()) keep(cells, was_quoted ? std::string_view(cell) : trimmed(cell));
  ++lines;
  return at + 1;
}

// How many of a row's cells read as keys, by the key itself, in other letter case or by a name.
int keys_named(const std::vector<std::string>& cells, std::span<const KeyName> names) {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [names](const std::string& cell) {
        const SheetHeading::Read read = read_heading(cell, names).read;
        return read == SheetHeading::kKey || read == SheetHeading::kOtherCase ||
               read == SheetHeading::kName;
      }));
}

// The sheet of text with its cells split as split says; no heading row where no line names
// kHeadingKeys keys.
Sheet sheet_split(std::string_view text, CellSplit split, std::span<const KeyName> names) {
  Sheet sheet;
  sheet.split = split;
  std::vector<std::string> cells;
  int lines = 0;
  for (std::size_t at = 0; at < text.size() && lines < kSheetLines;) {
    const int line = lines + 1;
    at = read_record(text, at, split, cells, lines);
    const bool any =
        std::any_of(cells.begin(), cells.end(), [](const std::string& c) { return !c.empty(); });
    if (!any) continue;
    if (sheet.heading_line > 0) {
      sheet.rows.push_back({line, cells});
    } else if (keys_named(cells, names) >= kHeadingKeys) {
      sheet.heading_line = line;
      for (const std::string& cell : cells) sheet.headings.push_back(read_heading(cell, names));
    }
  }
  return sheet;
}

}  // namespace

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

Sheet read_sheet(std::string_view text, std::span<const KeyName> names) {
  const CellSplit split = find_split(text);
  Sheet sheet = sheet_split(text, split, names);
  // A delimiter that stands in the rows but not between the headings is no cell's end: such a
  // sheet is split at white space.
  if (sheet.heading_line == 0 && split != CellSplit::kWhiteSpace) {
    sheet = sheet_split(text, CellSplit::kWhiteSpace, names);
  }
  return sheet;
}

}  // namespace quorvel
