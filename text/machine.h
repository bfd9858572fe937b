// What the machine offers the byte-level loops of the readers: a 128-bit vector unit, where it
// has one, and eight bytes loaded in file order whatever its byte order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// QUORVEL_VECTOR is defined where the machine has one of the vector units below.
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVEL_SSE2 1
#define QUORVEL_VECTOR 1
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#define QUORVEL_NEON 1
#define QUORVEL_VECTOR 1
#endif

namespace quorvel {

// Eight bytes from p, the first in the lowest byte whatever the machine's byte order.
inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
    word = swapped;
  }
  return word;
}

}  // namespace quorvel
