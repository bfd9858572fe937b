// What differs between Linux and Windows, in one place: opening text files, writing to the
// console and the one way the program stops on an error.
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

// Writes text to standard output; a console that fails is not the run's failure. A file or a
// pipe gets the bytes as they stand. A Windows console gets the characters they stand for,
// read as open_text reads a name, with each line feed as CR LF.
void say(std::string_view text);

// Shows "\nPress Enter.", flushes every output stream, waits for one character of standard input
// (or its end) and ends the process with status.
[[noreturn]] void pause_and_exit(int status);

}  // namespace quorvel
