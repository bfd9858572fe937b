// The run over the league folder: team list in, one sum per team out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

// The status of a pass over the rosters that stopped at one whose reading failed.
inline constexpr int kUnreadable = 2;

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

// Runs as run does, and also writes to table_name, for each team that the run reports, a line
// "\n<token> <sum 1> ... <sum 25> <keys> <past>" with its sums of all kStatisticCount statistics,
// the keys of the columns that those sums read and its header lacks, separated by ",", or "-",
// and of those the keys that its header names past the columns read, likewise; and to
// players_name, for each player that the run reads, a line "<team> <line> <addend> <nat>
// <name>", the team's place among those lines from 0, the line of the player's row and what it
// adds to the team's sum; and where checks_name is given, to it the lines of each roster's
// findings as check_rosters writes them, each roster checked right after its sums, so that one
// reading of the rosters gives both and a run that stops gives the findings of those before.
int run_with_table(const char* table_name, const char* players_name,
                   const char* checks_name = nullptr);

// Writes to standard output for each statistic a line " <keys> <addend>", the keys of the
// columns that its sum reads as run_with_table writes them and what a player adds to it:
// "players" one, "sum" the values of those columns, "zero" one where each of them is 0; and
// returns 0.
int list_statistic_columns();

// Checks the roster of every name in "teams.dir" that opens, as the run reads the names, each
// name once however often it is listed, and writes to standard output a line "<token> <line>
// <kind> <what>" for each finding; stops at a roster whose reading fails, with no finding of it.
// Returns 0, 2 when it stopped so, or 1 when the list cannot be opened or read to its end.
int check_rosters();

// Writes to out_name, for each roster of a name in "teams.dir" that opens, each once as
// check_rosters reads them, a record "<kind> <path>\n", its path in the league folder as a file
// of the page is named, then its bytes in chunks "<count>\n<bytes>" and "0\n": kind 1 for a
// roster mended so that the program reads it as its sheet means it, 0 for one that the program
// reads so as it is, 2 for one that no mend makes so, each of those two as it is. Stops at a
// roster whose reading fails. Returns 0, 2 when it stopped so, or 1 when the list cannot be
// opened or read to its end.
int mend_league(const char* out_name);

// Opens, unread, the roster of every name in "teams.dir", as the run reads the names; writes to
// standard output a line "<index> <length> <name>" for each name that opens nothing, counting
// from 0, with its length in bytes and as much of it as is held, then the number of names.
// Returns 0, or 1 when the list cannot be opened or read to its end.
int survey_teams();

// Where "teams.dir" lists a name now, against the place at which a run read it.
struct Listing {
  enum Kind : std::uint8_t {
    kSame,       // at that place, and maybe at others too
    kElsewhere,  // at other places only
    kGone,       // nowhere
    kNoList,     // the list cannot be opened or read to its end
  };
};

// Writes to standard output how the reader takes the roster of token, which a run read at index
// (from 0) in "teams.dir", by lines: "S <listing>", where the list names it now (Listing::Kind); "H
// <count>", the header's names; "N <key> <name>" for each of the first
// 31, with the key it is read as or "-"; "P <line> <addend> <nat> <name>" for each player, its
// addend to statistic; "L <line> <kind> <values>" for each line up to the 200th that is no
// player (RosterLine::Kind); "F <line> <kind> <what>" for each finding; "T <lines> <sum>" last.
// Returns 0, 1 when there is no such roster, or 2 when reading it failed.
int show_roster(std::size_t index, const std::string& token, int statistic);

}  // namespace quorvel
