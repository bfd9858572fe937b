// The run over the league folder: team list in, one sum per team out.
#pragma once

#include <cstdio>
#include <string_view>

namespace quorvel {

// Returns true if name is valid UTF-8 and holds a byte of 0x80 or above.
bool is_unicode_name(std::string_view name);

// Opens path in text mode with a stdio mode ("r", "w"), letting other programs read and write
// the file meanwhile; returns nullptr when it cannot be opened. On Windows a name for which
// is_unicode_name holds is opened by its Unicode form, every other one in the ANSI code page.
std::FILE* open_text(const char* path, const char* mode);

// Sums the chosen statistic over every roster in "teams.dir" into "quorvel.txt" and returns 0;
// every failure is reported on standard output and ends the process through pause_and_exit(1).
int run();

}  // namespace quorvel
