// The run over the league folder: team list in, one sum per team out.
#pragma once

#include <cstdio>

namespace quorvel {

// Opens path in text mode with a stdio mode ("r", "w"), letting other programs read and write
// the file meanwhile; returns nullptr when it cannot be opened.
std::FILE* open_text(const char* path, const char* mode);

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

}  // namespace quorvel
