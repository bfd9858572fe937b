// A roster read as the spreadsheet that wrote it meant it: its cells split where the sheet put
// them, and its headings read as the keys that they mean, beside the program's own reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "roster/roster.h"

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

// One line of a sheet below its heading row, with its cells, which view its sheet's text.
struct SheetRow {
  int line;  // the line where it starts (1: the file's first)
  std::vector<std::string_view> cells;
};

// A sheet: how its cells are split, its heading row and the rows below it. It holds its text,
// which its rows' cells view, so it moves but is not copied.
struct Sheet {
  Sheet() = default;
  Sheet(Sheet&&) = default;
  Sheet& operator=(Sheet&&) = default;
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  ~Sheet() = default;

  std::vector<char> text;
  CellSplit split = CellSplit::kWhiteSpace;
  int heading_line = 0;  // 0 where no line names keys
  std::vector<SheetHeading> headings;
  std::vector<SheetRow> rows;      // every line below the heading row that holds a cell
  std::vector<int> more_headings;  // the lines of later rows that read as a heading row too
  bool whole = true;               // false where the sheet goes on past kSheetLines
};

// Headings of a row that read as keys, at least, for it to be the heading row.
inline constexpr int kHeadingKeys = 3;
// Lines of a sheet read, at most: a roster's players and what stands around them.
inline constexpr int kSheetLines = 1000;
// Bytes kept of one cell, and cells of one row; a cell of more is cut there, and a row's later
// cells are not kept.
inline constexpr std::size_t kSheetCell = 1024;
inline constexpr std::size_t kSheetCells = 256;

// What a sheet's summary row stands for: the players' total, average, least or most.
enum class Summary : std::uint8_t { kNone, kTotal, kAverage, kLeast, kMost };

// Returns what word names a summary row as, in the languages of the leagues' sheets, ASCII letter
// case aside and a ":" or "." after it allowed; kNone for any other word.
Summary summary_word(std::string_view word);

// The players of a sheet as it means them, and its rows that are no player.
struct SheetPlayers {
  int count = 0;           // players put in the table's slots 1..count, at most kMaxPlayers
  std::vector<int> lines;  // the line of every player row, those past kMaxPlayers too
  std::vector<std::pair<int, Summary>> summaries;  // each summary row's line and kind
};

// Headings of numbers, at least, in which a row's values must be the other rows' total or
// rounded average for the row to be a summary row by its numbers.
inline constexpr int kSummaryColumns = 3;

// Returns how heading is read as a key, by names besides the keys themselves.
SheetHeading read_heading(std::string_view heading, std::span<const KeyName> names);

// Returns how the cells of text are split: by the tab, comma or semicolon found in the most of
// its first lines, in at least two of them where it has more than one; else by white space.
CellSplit find_split(std::string_view text);

// Returns the sheet that bytes (a roster's, up to its first kSheetLines lines) hold, read as
// text as the program reads a roster (a byte order mark dropped, UTF-16 as UTF-8): its cells
// split as find_split says, its heading row the first that reads kHeadingKeys keys, names
// besides the keys themselves.
Sheet read_sheet(std::string_view bytes, std::span<const KeyName> names);

// Fills slots 1..n of table with the sheet's players as it means them, n at most kMaxPlayers, and
// returns them with the sheet's summary rows. A player row is a row below the heading row with
// a value under a heading of numbers, that is no separator (dashes and the like) and no summary
// row: one with a word for a total in a text cell (or for an average, a least or a most where it
// is the row's only text), or whose values are the total or the rounded average of the other
// player rows in kSummaryColumns headings of numbers. Each field comes from the cell under its
// key's first heading: a text kept as the program keeps it, a number as the program reads one,
// 0 for an empty cell; a key that no heading reads keeps clean_record()'s value.
SheetPlayers sheet_players(const Sheet& sheet, PlayerTable& table);

// One cause for which the program reads a roster otherwise than the sheet that wrote it means
// it, with the lines where it stands.
struct SheetFinding {
  enum Kind : std::uint8_t {
    kTitleLines,   // lines above the heading row, so that the program takes no column; count:
                   // the heading row's line
    kCellSplit,    // cells split by commas or semicolons (count: the CellSplit), which the
                   // program reads as one name a line
    kNoSeparator,  // the sheet's first row stands where the program skips a separator line
    kSummaryRow,   // a summary row that the program reads as a player; count: its Summary
    kEmptyCells,   // empty cells that move a row's later values, or leave it too few to be
                   // read; columns: theirs
    kSpacedCells,  // cells holding white space, which the program reads as several values;
                   // columns: theirs; text: one of them
    kHeadingRead,  // a heading that the program reads as no key, which the sheet reads as key;
                   // count: its SheetHeading::Read; columns: its column; text: the heading
    kPastColumns,  // keys headed past the columns that the program reads; columns: theirs
    kPastPlayers,  // player rows past the players that a team holds; count: the sheet's
    kTwoHeadings,  // a second heading row, which no mend can make one sheet of
  };
  Kind kind;
  std::vector<std::pair<int, int>> lines;  // runs of lines, first to last, at most kFindingRuns
  int more = 0;                            // lines past those runs
  int count = 0;
  int key = -1;                       // the key that it is of, an index in kRosterColumns, or -1
  std::vector<int> columns;           // columns of the sheet, from 1, at most kFindingColumns
  std::vector<std::string> headings;  // the headings of those columns, as quoted
  std::string text;                   // as written in the sheet, at most kFindingText bytes
  int effects = 0;  // the program checks' findings on its lines, which follow from it
};

// Columns that a finding names and bytes that it quotes, at most.
inline constexpr std::size_t kFindingColumns = 8;
inline constexpr std::size_t kFindingText = 40;

// The program's reading of a roster, as read_roster gives it.
struct ProgramReading {
  const PlayerTable& players;
  const PlayerLines& lines;
  int count;
};

// Returns each cause for which program reads the roster otherwise than sheet means it (as
// sheet_players gave players), one finding a cause, in the order of their first
// lines; takes out of checks, the program checks' findings of the roster, those that follow
// from a cause, counting them in its effects.
std::vector<SheetFinding> sheet_findings(const Sheet& sheet, const SheetPlayers& players,
                                         const ProgramReading& program,
                                         std::vector<RosterFinding>& checks);

// Whether a mended roster can make the program read the sheet as meant: not where it has more
// players than a team holds, or two heading rows.
bool can_mend(const std::vector<SheetFinding>& findings);

// Returns the roster that the program reads as the sheet means it: its keys as headings (each
// once, unknown ones dropped, others added where a player needs more values), a separator line,
// one player a row of meant's slots 1..players.count, tab-separated, white space in a text as
// "_" and an empty text as "_", in UTF-8.
std::string mended_roster(const Sheet& sheet, const SheetPlayers& players,
                          const PlayerTable& meant);

}  // namespace quorvel
