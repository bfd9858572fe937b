// Player records and the reader that fills them from a roster file by its header's column names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

inline constexpr int kMaxPlayers = 51;         // players per team; the table's last slot
inline constexpr int kMaxColumns = 31;         // tokens taken from any one roster line
inline constexpr int kMinPlayerTokens = 19;    // fewer tokens than this and a line is no player
inline constexpr int kNameWidth = 34;          // characters kept of a player's name
inline constexpr int kNatWidth = 4;            // characters kept of a nationality
inline constexpr std::size_t kLongestKey = 4;  // characters of the longest column key
// Bytes that the reader asks for at a time, the first read of a roster among them.
inline constexpr std::size_t kReadChunk = 65536;

// One player's values; each field belongs to the roster column of the same key (`kab` to "KAb").
struct PlayerRecord {
  std::array<char, kNameWidth + 1> name;  // NUL-terminated
  std::array<char, kNatWidth + 1> nat;    // NUL-terminated
  std::int32_t age, st, tk, ps, sh, ag;
  std::int32_t kab, tab, pab, sab, abl;
  std::int32_t gam, sub, min, mom, con, cls, ibn;
  std::int32_t sav, ktk, kps, sht, gls, ass, dp;
  std::int32_t mor, inj, sus, fit;
};

// Returns a name or nationality of a record as its roster holds it, a NUL byte inside it
// included; the NUL bytes that pad the field are not.
std::string_view field_text(std::span<const char> field);

// One team: players in slots 1..n, slot 0 never used.
using PlayerTable = std::array<PlayerRecord, kMaxPlayers + 1>;

// The line of each player's row in its roster (1: the header), by the slots of a PlayerTable.
using PlayerLines = std::array<int, kMaxPlayers + 1>;

// One roster column key: a text field (name, nat) or an integer field, and the value the field
// holds when a roster lacks the column.
struct RosterColumn {
  std::string_view key;                    // matched whole and case-sensitively
  std::span<char> (*text)(PlayerRecord&);  // the text field, or nullptr
  std::int32_t PlayerRecord::*number;      // the integer field, or nullptr
  std::int32_t absent;                     // value before each row: 0, -1 or -999
};

// The 31 column keys, in the order of the record's fields.
extern const std::array<RosterColumn, 31> kRosterColumns;

// The record every row starts from: -1 / -999 in the 13 defaulted fields, 0 and empty texts else.
PlayerRecord clean_record();

// Returns the index in kRosterColumns of the key equal to name, or -1 when there is none.
int find_column(std::string_view name);

// True for the bytes that separate tokens: space, \t, \n, \v, \f and \r.
constexpr bool is_white_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A set of columns, bit k standing for kRosterColumns[k].
using ColumnSet = std::uint32_t;
inline constexpr ColumnSet kAllColumns = (ColumnSet{1} << 31) - 1;

// Reads a roster from stream (header line, separator line, player rows) into slots 1..n of table
// and returns n (at most capacity, which is at most kMaxPlayers). Each player's fields of the
// columns in columns come from its row, the others keep clean_record()'s values. Touches no slot
// but 1..n and reports nothing: a read error ends reading as end of file does (ferror tells).
// named, if given, gets the keys that the header's first kMaxColumns names match; past, if
// given, those that its later names match, which are not read; lines, if given, the line of
// each player stored, in slots 1..n.
int read_roster(std::FILE* stream, PlayerTable& table, int capacity,
                ColumnSet columns = kAllColumns, ColumnSet* named = nullptr,
                ColumnSet* past = nullptr, PlayerLines* lines = nullptr);

// read_roster taking chunk bytes (at least 1) from the stream at a time; a test with small chunks
// makes tokens and lines cross every read boundary.
int read_roster_in_chunks(std::FILE* stream, PlayerTable& table, int capacity, std::size_t chunk,
                          ColumnSet columns = kAllColumns, ColumnSet* named = nullptr,
                          ColumnSet* past = nullptr, PlayerLines* lines = nullptr);

// One thing that may make a roster's sums wrong, seen at a line of the roster (1: the header).
struct RosterFinding {
  enum Kind : std::uint8_t {
    kValueCount,      // a player's row has another number of values than the header has names
    kNotWholeNumber,  // a value that a statistic reads is not a whole number: 7x, 12.5, -
    kKeyInOtherCase,  // a header name is a key but for its letter case, so it is not read
    kUnknownName,     // header names that are no key
    kDuplicateName,   // a key stands twice in the header
    kPastLastPlayer,  // rows after the last player that a team holds, which are not read
    kTooFewValues,    // a row skipped for having too few values for a player
    kSeparatorRow,    // line 2 is a player's row, which the reader skips as the separator
    kPastColumns,     // keys named past the kMaxColumns-th header name, which are not read
    kOtherSeparator,  // the header's names are separated by commas or semicolons
    kNoPlayer,        // no player is read from the roster
    kTotalsRow,       // a spreadsheet's totals row, which the reader counts as a player
    kTitleLine,       // lines above the header, so that the reader takes no column
  };
  // Why no player is read, the field of a kNoPlayer finding.
  enum Reason : std::uint8_t {
    kLoneCr,      // the lines end in CR alone, so the file is one line
    kEmpty,       // the file has no bytes
    kWhiteSpace,  // the file holds only white space
    kNoRow,       // no row holds the values that a player needs
  };
  Kind kind;
  int line;  // the first line of the finding
  // Its fields, separated by spaces, by kind: kValueCount "<values> <names>"; kNotWholeNumber
  // "<key> <read as> <1: cut> <token>"; kKeyInOtherCase "<key> <name>"; kUnknownName "<count>
  // <name>...", the first 8; kDuplicateName "<key> <column>..."; kTooFewValues "<values>";
  // kPastColumns "<key> <column>..." a pair each; kOtherSeparator "<1: commas, 2: semicolons,
  // 3: both> <1: a key is read> <joined name>...", the first 8; kNoPlayer "<Reason>";
  // kTitleLine "<the header's line>"; none for the others. A token is as the roster holds it,
  // cut to 40 bytes at a character's end; none holds white space.
  std::string fields;
  // The lines of the roster that have the same reason, as runs of lines from first to last, at
  // most kFindingRuns of them, and the count of those past them.
  std::vector<std::pair<int, int>> lines;
  int more = 0;
};

// Runs of lines that a finding lists, at most; its later lines are only counted.
inline constexpr std::size_t kFindingRuns = 8;

// Returns runs of lines as "3", or "3-25,30" for several, and "+12" after them for more lines.
std::string lines_of(const std::vector<std::pair<int, int>>& runs, int more);

// Returns the lines of a finding as lines_of its runs gives them, or its first line.
std::string lines_of(const RosterFinding& finding);

// What one line of a roster is to the reader, other than a player's row.
struct RosterLine {
  enum Kind : std::uint8_t {
    kSeparator,       // line 2, skipped whatever it holds
    kTooFewValues,    // fewer values than a player needs, none for a blank line
    kPastLastPlayer,  // the first row after the last player that a team holds; no later line is
                      // read
  };
  Kind kind;
  int line;
  int values;  // the line's tokens, counted up to kMaxColumns
};

// How the reader takes a roster's lines: each header name with the key it is read as, and the
// lines that are no player.
struct RosterLayout {
  std::vector<std::string> names;  // the header's first kMaxColumns names, cut to 40 bytes
  std::vector<int> keys;           // the key each one is read as, an index of kRosterColumns, or -1
  std::size_t header_names = 0;    // all of the header's names
  std::vector<RosterLine> lines;   // the lines up to kLayoutLines that are no player, in order
  int line_count = 0;              // the roster's lines, read to its end
};

// Lines of a roster that a RosterLayout lists.
inline constexpr int kLayoutLines = 200;

// Reads a roster from stream by read_roster's rules and returns what may make its sums wrong and
// the header names it ignores, in line order, every one of them, the same reason on several
// lines as one finding; numbers: the number columns whose values a statistic reads. A finding
// that the values are separated otherwise than by white space stands for all that follows from
// it. layout, if given, gets how the reader takes the lines, and the stream is then read to its
// end.
std::vector<RosterFinding> check_roster(std::FILE* stream, ColumnSet numbers,
                                        RosterLayout* layout = nullptr);

}  // namespace quorvel
