// The console's output and the one way the program stops on an error.
#pragma once

#include <string_view>

namespace quorvel {

// Writes text to standard output as it stands; a console that fails is not the run's failure.
void say(std::string_view text);

// Shows "\nPress Enter.", flushes every output stream, waits for one character of standard input
// (or its end) and ends the process with status.
[[noreturn]] void pause_and_exit(int status);

}  // namespace quorvel
