// What differs between Linux and Windows, in one place: opening text files, writing to the
// console and the one way the program stops on an error.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

// Returns true if name is valid UTF-8 and holds a byte of 0x80 or above.
bool is_unicode_name(std::string_view name);

// Returns true if text is valid UTF-8, plain ASCII included.
bool is_utf8(std::string_view text);

// Returns the length of text without the UTF-8 sequence that the end of text cuts short, if any.
std::size_t whole_characters(std::string_view text);

// Returns the path relative to the league folder that a team list's name means in the web
// page, in UTF-8 with "/" between folders, or "" when it leaves the folder or names a folder. A
// name that is not valid UTF-8 is read in Windows-1252; "\\" separates folders as "/" does; "."
// and ".." work as on any system; a name from the top, from a server or with a drive ("C:") is
// absolute, and one that ends in a separator names a folder.
std::string page_path(std::string_view name);

// Opens path in text mode with a stdio mode ("r", "w"), letting other programs read and write
// the file meanwhile; returns nullptr when it cannot be opened. On Windows a name for which
// is_unicode_name holds is opened by its Unicode form, every other one in the ANSI code page,
// and a file on a disk that starts with a UTF-16 byte order mark is read as its bytes.
std::FILE* open_text(const char* path, const char* mode);

// Opens path for reading as open_text does; returns nullptr for a directory, too.
std::FILE* open_for_reading(const char* path);

// Returns a stream that reads bytes, which must outlive it, through fread; nullptr when none can
// be made.
std::FILE* open_bytes(std::string_view bytes);

// Reads into buffer what the file of stream has for it now, waiting only while it has nothing
// yet (a pipe whose writer is slow); returns the count of bytes, 0 at the end of the file and -1
// after a read error. The stream must be unbuffered, with nothing read through it. On Windows
// the C runtime's text mode applies, as in a stdio read.
std::ptrdiff_t read_some(std::FILE* stream, std::span<unsigned char> buffer);

// Makes standard output a console that may go away: once its reader is gone (a closed pipe),
// writes to it fail and the run goes on. Call it once, before any output.
void prepare_console();

// Writes text to standard output; a console that fails is not the run's failure. A file or a
// pipe gets the bytes as they stand, on Windows with each line feed as CR LF (text mode). A
// Windows console gets the characters they stand for, read as open_text reads a name, with each
// line feed as CR LF; each call's text is decoded by itself.
void say(std::string_view text);

// Writes one text that comes in pieces as say writes it whole: each call gives the next piece,
// and last says that it ends the text. A Windows console reads the whole text by one rule, so
// the pieces after an ASCII start are held until the rule is known; past 16 MiB held, a text
// that is valid UTF-8 so far is shown as UTF-8 from there on.
void say_piece(std::string_view piece, bool last);

// Puts everything said so far on the console, or into the file or pipe that stands for it.
void flush_console();

// Shows "\nPress Enter.", flushes every output stream, waits for one character of standard input
// (or its end) and ends the process with status.
[[noreturn]] void pause_and_exit(int status);

}  // namespace quorvel
