// Linux and every other POSIX system: names are bytes, and so is the console.
#include <cstdio>

#include "platform/platform.h"

namespace quorvel {

std::FILE* open_text(const char* path, const char* mode) { return std::fopen(path, mode); }

void say(std::string_view text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace quorvel
