// A roster read as the spreadsheet that wrote it meant it: its cells split where the sheet put
// them, and its headings read as the keys that they mean, beside the program's own reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Where a sheet's cells end: at a tab, a comma or a semicolon, with cells quoted as spreadsheets
// quote them; or, in a file that has none of those, at white space, as the program reads it.
enum class CellSplit : std::uint8_t { kWhiteSpace, kTab, kComma, kSemicolon };

// A heading's name for a key other than the key itself, such as a statistic's ("Goals", "Gls").
struct KeyName {
  std::string_view name;
  std::string_view key;
};

// One heading of a sheet and the key that it is read as.
struct SheetHeading {
  enum Read : std::uint8_t {
    kKey,        // the key itself
    kOtherCase,  // the key in other letter case
    kName,       // a name for the key, letter case aside
    kOneLetter,  // one letter away from the key, and from no other key
    kUnknown,    // no key
  };
  std::string text;  // as written, without its quotes and its white space around
  int key;           // the index in kRosterColumns, or -1
  Read read;
};

// One line of a sheet below its heading row, with its cells.
struct SheetRow {
  int line;  // the line where it starts (1: the file's first)
  std::vector<std::string> cells;
};

// A sheet: how its cells are split, its heading row and the rows below it.
struct Sheet {
  CellSplit split = CellSplit::kWhiteSpace;
  int heading_line = 0;  // 0 where no line names keys
  std::vector<SheetHeading> headings;
  std::vector<SheetRow> rows;  // every line below the heading row that holds a cell
};

// Headings of a row that read as keys, at least, for it to be the heading row.
inline constexpr int kHeadingKeys = 3;
// Lines of a sheet read, at most: a roster's players and what stands around them.
inline constexpr int kSheetLines = 1000;
// Bytes kept of one cell, and cells of one row; a cell of more is cut there, and a row's later
// cells are not kept.
inline constexpr std::size_t kSheetCell = 1024;
inline constexpr std::size_t kSheetCells = 256;

// Returns how heading is read as a key, by names besides the keys themselves.
SheetHeading read_heading(std::string_view heading, std::span<const KeyName> names);

// Returns how the cells of text are split: by the tab, comma or semicolon found in the most of
// its first lines, in at least two of them where it has more than one; else by white space.
CellSplit find_split(std::string_view text);

// Returns the sheet that text (a roster's bytes, up to its first kSheetLines lines) holds: its
// cells split as find_split says, its heading row the first that reads kHeadingKeys keys,
// names besides the keys themselves.
Sheet read_sheet(std::string_view text, std::span<const KeyName> names);

}  // namespace quorvel
