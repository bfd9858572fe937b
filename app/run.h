// The run over the league folder: team list in, one sum per team out.
#pragma once

namespace quorvel {

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

}  // namespace quorvel
