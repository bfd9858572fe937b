// The roster reader's scanning primitives: which bytes of a block lie inside tokens, which are
// digits, and the value of a run of digits. Each test comes in a portable form, eight bytes a
// step, and where the machine has one (SSE2 on x86-64, NEON on AArch64) a 128-bit vector form.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "roster/roster.h"
#include "text/machine.h"

namespace quorvel::scan {

// Bytes that the block tests take at a time.
inline constexpr std::size_t kBlock = 64;
inline constexpr std::size_t kDigitWindow = 16;

// The number of set bits. The x86-64 baseline has no instruction for it, and std::popcount then
// calls into the compiler's runtime, so this counts in a few multiplications instead.
constexpr int count_bits(std::uint64_t x) {
#if defined(__POPCNT__) || defined(__aarch64__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555U;
  x = (x & 0x3333333333333333U) + ((x >> 2) & 0x3333333333333333U);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FU;
  return static_cast<int>((x * 0x0101010101010101U) >> 56);
#endif
}

using quorvel::load8;

inline constexpr std::uint64_t kOnes = 0x0101010101010101U;
inline constexpr std::uint64_t kHigh = 0x8080808080808080U;

// The high bit of each byte of the result is set where that byte of word is white space. Each
// byte is tested without a carry into its neighbour, so the test is exact for all 256 values.
constexpr std::uint64_t blank_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t from_tab = low + kOnes * (0x80 - '\t');
  const std::uint64_t from_shift_out = low + kOnes * (0x80 - 0x0E);
  const std::uint64_t not_space = (low ^ (kOnes * ' ')) + kOnes * 0x7F;
  return ((from_tab & ~from_shift_out) | ~not_space) & ~word & kHigh;
}

// Likewise for the digits '0' to '9'.
constexpr std::uint64_t digit_bytes(std::uint64_t word) {
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t from_zero = low + kOnes * (0x80 - '0');
  const std::uint64_t past_nine = low + kOnes * (0x80 - '9' - 1);
  return from_zero & ~past_nine & ~word & kHigh;
}

// The high bits of the bytes of word gathered into its lowest byte, the first byte's in bit 0.
constexpr std::uint64_t gather_high_bits(std::uint64_t word) {
  return ((word >> 7) * 0x0102040810204080U) >> 56;
}

// One bit per byte of the 64 at p, set where the byte is not white space: the portable form.
inline std::uint64_t token_bits_portable(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (std::size_t word = 0; word < 8; ++word) {
    bits |= gather_high_bits(~blank_bytes(load8(p + 8 * word)) & kHigh) << (8 * word);
  }
  return bits;
}

// One bit per byte of the 16 at p, set where the byte is a digit: the portable form.
inline std::uint32_t digit_bits_portable(const unsigned char* p) {
  return static_cast<std::uint32_t>(gather_high_bits(digit_bytes(load8(p))) |
                                    gather_high_bits(digit_bytes(load8(p + 8))) << 8);
}

#if defined(QUORVEL_SSE2)
// White space is ' ' and the bytes 9..13: the bytes whose distance from 9, taken unsigned, is
// at most 4.
inline std::uint32_t blank_mask16(__m128i bytes) {
  const __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
  const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(control, space)));
}

// One bit per byte of the 64 at p, set where the byte is not white space: the vector form.
inline std::uint64_t token_bits_vector(const unsigned char* p) {
  std::uint64_t blank = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    blank |= std::uint64_t{blank_mask16(bytes)} << (16 * i);
  }
  return ~blank;
}

// One bit per byte of the 16 at p, set where the byte is a digit: the vector form.
inline std::uint32_t digit_bits_vector(const unsigned char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i from_zero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(from_zero, _mm_set1_epi8(9)), from_zero);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(digit));
}
#elif defined(QUORVEL_NEON)
// NEON has no byte mask instruction: each byte keeps one bit of its own weight, and pairwise
// additions fold the sixteen bytes into sixteen bits.
inline std::uint32_t mask16(uint8x16_t set) {
  static constexpr std::uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t weighted = vandq_u8(set, vld1q_u8(kWeights));
  const uint8x8_t low = vget_low_u8(weighted);
  const uint8x8_t high = vget_high_u8(weighted);
  return static_cast<std::uint32_t>(vaddv_u8(low)) | static_cast<std::uint32_t>(vaddv_u8(high))
                                                         << 8;
}

inline std::uint64_t token_bits_vector(const unsigned char* p) {
  std::uint64_t blank = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const uint8x16_t bytes = vld1q_u8(p + 16 * i);
    const uint8x16_t control = vcleq_u8(vsubq_u8(bytes, vdupq_n_u8(9)), vdupq_n_u8(4));
    const uint8x16_t space = vceqq_u8(bytes, vdupq_n_u8(' '));
    blank |= std::uint64_t{mask16(vorrq_u8(control, space))} << (16 * i);
  }
  return ~blank;
}

inline std::uint32_t digit_bits_vector(const unsigned char* p) {
  const uint8x16_t from_zero = vsubq_u8(vld1q_u8(p), vdupq_n_u8('0'));
  return mask16(vcleq_u8(from_zero, vdupq_n_u8(9)));
}
#endif

// The forms the reader uses: the vector ones where there are any.
#if defined(QUORVEL_VECTOR)
inline std::uint64_t token_bits(const unsigned char* p) { return token_bits_vector(p); }
inline std::uint32_t digit_bits(const unsigned char* p) { return digit_bits_vector(p); }
#else
inline std::uint64_t token_bits(const unsigned char* p) { return token_bits_portable(p); }
inline std::uint32_t digit_bits(const unsigned char* p) { return digit_bits_portable(p); }
#endif

// token_bits for the block at offset block of a line [line, line + length): no bits past its end.
inline std::uint64_t line_bits(const unsigned char* line, std::size_t length, std::size_t block) {
  const std::uint64_t inside = token_bits(line + block);
  return length - block < kBlock ? inside & ((std::uint64_t{1} << (length - block)) - 1) : inside;
}

constexpr std::array<bool, 256> blank_table() {
  std::array<bool, 256> blank{};
  for (std::size_t c = 0; c < blank.size(); ++c) {
    blank[c] = is_white_space(static_cast<unsigned char>(c));
  }
  return blank;
}

// The byte-at-a-time test, for the token-by-token path: true where a byte is white space.
inline constexpr std::array<bool, 256> kBlank = blank_table();

// The value of eight digits 0..9, one per byte, the most significant in the lowest byte.
constexpr std::uint32_t eight_digits(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  digits = ((digits & 0x000000FF000000FFU) * (100 + (1000000ULL << 32)) +
            ((digits >> 16) & 0x000000FF000000FFU) * (1 + (10000ULL << 32))) >>
           32;
  return static_cast<std::uint32_t>(digits);
}

// The value of the number token at p: an optional sign, then the digits up to the first other
// byte, wrapping modulo 2^32. At least kDigitWindow + 1 bytes from p must be readable.
inline std::int32_t number_at(const unsigned char* p) {
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const int digits = std::countr_one(digit_bits(p));
  std::uint32_t magnitude = 0;
  if (digits > 8) {
    magnitude = eight_digits(load8(p) - kOnes * '0');
    // Longer numbers wrap modulo 2^32, which is the conversion's rule.
    for (p += 8; *p >= '0' && *p <= '9'; ++p) magnitude = magnitude * 10U + (*p - unsigned{'0'});
  } else if (digits != 0) {
    // Shifted up, the digits are preceded by zero bytes, which read as leading zeros.
    const int shift = 64 - 8 * digits;
    magnitude = eight_digits((load8(p) - kOnes * '0') << shift);
  }
  return static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

}  // namespace quorvel::scan
