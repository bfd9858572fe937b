// Input streams over bytes, for the tests and the fuzz checks.
#pragma once

#include <cstdio>
#include <string_view>

namespace quorvel::testing {

// Returns a stream positioned at the start of bytes, or nullptr; the caller closes it.
std::FILE* stream_of(std::string_view bytes);

}  // namespace quorvel::testing
