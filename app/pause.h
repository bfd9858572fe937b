// The one way the program stops on an error.
#pragma once

namespace quorvel {

// Shows "\nPress Enter.", flushes every output stream, waits for one character of standard input
// (or its end) and ends the process with status.
[[noreturn]] void pause_and_exit(int status);

}  // namespace quorvel
