// What the POSIX half of the platform library lends the web page's half, which builds on it.
#pragma once

#include <cstdio>

namespace quorvel {

// Returns file, or closes it and returns nullptr when it is a directory or cannot be looked at;
// nullptr stays nullptr.
std::FILE* unless_directory(std::FILE* file);

}  // namespace quorvel
