// The run over the league folder: team list in, one sum per team out.
#pragma once

namespace quorvel {

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

// Sums all kStatisticCount statistics over every roster in "teams.dir", each roster read once,
// into table_name, a line "\n<token> <sum 1> ... <sum 25>" per team, and returns 0; reports and
// ends as run does, without the menu.
int run_league_table(const char* table_name);

// Writes to standard output the number of names in "teams.dir", as the run reads them, and
// returns 0, or 1 when the list cannot be opened or read to its end.
int count_teams();

}  // namespace quorvel
