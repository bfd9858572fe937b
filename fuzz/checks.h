// Property checks shared by the fuzz targets and the replay of their regression inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

// Reads data as a roster with several capacities, read sizes, line ends and column sets, with a
// byte order mark before it, saved as UTF-16 and as the UTF-16 units of a file; returns what
// broke the reader's invariants, or an empty string.
std::string check_roster(const std::uint8_t* data, std::size_t size);

// Reads data as the menu answer and returns how the result or the bytes left unread differ
// from what the answer's rules give, or an empty string.
std::string check_statistic_answer(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel
