// The run over the league folder: team list in, one sum per team out.
#pragma once

namespace quorvel {

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

// Runs as run does, and also writes to table_name, for each team that the run reports, a line
// "\n<token> <sum 1> ... <sum 25> <keys> <past>" with its sums of all kStatisticCount statistics,
// the keys of the columns that those sums read and its header lacks, separated by ",", or "-",
// and of those the keys that its header names past the columns read, likewise.
int run_with_table(const char* table_name);

// Writes to standard output for each statistic a line " <keys>", the keys of the columns that
// its sum reads as run_with_table writes them, and returns 0.
int list_statistic_columns();

// Checks the roster of every name in "teams.dir" that opens, as the run reads the names, and
// writes to standard output a line "<token> <line> <kind> <what>" for each finding; returns 0,
// or 1 when the list cannot be opened or read to its end.
int check_rosters();

// Opens, unread, the roster of every name in "teams.dir", as the run reads the names; writes to
// standard output a line "<index> <length> <name>" for each name that opens nothing, counting
// from 0, with its length in bytes and as much of it as is held, then the number of names.
// Returns 0, or 1 when the list cannot be opened or read to its end.
int survey_teams();

}  // namespace quorvel
