/*
 * Checks the block scanners, the bit counter and the number reader against answers found another
 * way. Seeded random blocks go through plain byte loops, whose masks the portable, selected and,
 * where built, vector forms must equal. A second sweep places single byte values in uniform
 * blocks, and the number reader runs over a table of tokens with known values.
 */
#include "roster/scan.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "roster/roster.h"

namespace quorvel::scan {
namespace {

// A fixed sequence, so that a failure repeats.
struct Random {
  // This is the SplitMix64 generator: the state advances by a fixed odd step and the output is a
  // mixed copy, so the seed alone fixes the sequence.
  std::uint64_t state;
  std::uint64_t operator()() {
    state += 0x9E3779B97F4A7C15U;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9U;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBU;
    return z ^ (z >> 31);
  }
};

// Blocks of all 256 byte values, and blocks drawn from white space and digits only, where the
// runs and their edges are dense.
std::array<unsigned char, kBlock + 16> random_block(Random& random, bool dense) {
  // Beside white space and digits stand the bytes just outside their ranges: 0x08 and 0x0E around
  // 9..13, '/' and ':' around the digits. 0xA0 is a space with its high bit set, which a test that
  // dropped that bit would take for white space.
  static constexpr unsigned char kDense[] = {' ', '\t', '\n', '\v', '\f', '\r', '0',  '9',
                                             '/', ':',  0x08, 0x0E, 0x1F, '!',  0x80, 0xA0};
  std::array<unsigned char, kBlock + 16> block{};
  for (unsigned char& byte : block) {
    const auto pick = static_cast<std::uint32_t>(random());
    byte = dense ? kDense[pick % sizeof kDense] : static_cast<unsigned char>(pick);
  }
  return block;
}

// Bit i stands for byte i, the order the fast forms must reproduce.
std::uint64_t token_bits_by_byte(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (!is_white_space(p[i])) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

std::uint32_t digit_bits_by_byte(const unsigned char* p) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kDigitWindow; ++i) {
    if (p[i] >= '0' && p[i] <= '9') bits |= std::uint32_t{1} << i;
  }
  return bits;
}

TEST(Scan, VectorAndPortableFormsAgreeOnEveryByteValue) {
  Random random{20261222};
  for (int round = 0; round < 20000; ++round) {
    const auto block = random_block(random, round % 2 == 0);
    const unsigned char* p = block.data();
    const std::uint64_t tokens = token_bits_by_byte(p);
    ASSERT_EQ(token_bits_portable(p), tokens) << round;
    ASSERT_EQ(token_bits(p), tokens) << round;
    const std::uint32_t digits = digit_bits_by_byte(p);
    ASSERT_EQ(digit_bits_portable(p), digits) << round;
    ASSERT_EQ(digit_bits(p), digits) << round;
#if defined(QUORVEL_VECTOR)
    ASSERT_EQ(token_bits_vector(p), tokens) << round;
    ASSERT_EQ(digit_bits_vector(p), digits) << round;
#endif
  }
  // Each byte value alone in a block of spaces and in a block of digits.
  for (std::size_t value = 0; value < 256; ++value) {
    for (const char fill : {' ', '5'}) {
      std::array<unsigned char, kBlock + 16> block{};
      block.fill(static_cast<unsigned char>(fill));
      // The remainder keeps the byte among the first 16, where the digit test sees it as well as
      // the token test: '/' is 47 and lands at index 15.
      block[value % kDigitWindow] = static_cast<unsigned char>(value);
      ASSERT_EQ(token_bits(block.data()), token_bits_by_byte(block.data())) << value;
      ASSERT_EQ(token_bits_portable(block.data()), token_bits_by_byte(block.data())) << value;
      ASSERT_EQ(digit_bits(block.data()), digit_bits_by_byte(block.data())) << value;
      ASSERT_EQ(digit_bits_portable(block.data()), digit_bits_by_byte(block.data())) << value;
    }
  }
}

TEST(Scan, CountsBitsAsThePopulationCount) {
  Random random{7};
  for (int round = 0; round < 10000; ++round) {
    const std::uint64_t x = random() & random();  // sparse and dense words alike
    ASSERT_EQ(count_bits(x), std::popcount(x)) << x;
  }
  EXPECT_EQ(count_bits(0), 0);
  // The AND of two draws sets about a quarter of the bits, so the full count of 64 needs a check
  // of its own.
  EXPECT_EQ(count_bits(~std::uint64_t{0}), 64);
}

TEST(Scan, ReadsNumbersOfEveryLength) {
  struct Case {
    const char* token;
    std::int32_t value;
  };
  // Up to eight digits take the shifted single load, and longer tokens continue digit by digit. A
  // sign without a digit after it gives 0, as in "- 5".
  const Case cases[] = {
      {"0 ", 0},
      {"7\n", 7},
      {"-3 ", -3},
      {"+12a", 12},
      {"abc", 0},
      {"- 5", 0},
      {"12345678 ", 12345678},
      {"123456789 ", 123456789},
      {"-2147483648 ", -2147483647 - 1},
      {"4294967297 ", 1},                     // wraps modulo 2^32
      {"00000000000000000000042 ", 42},       // more digits than the window
      {"99999999999999999999 ", 1661992959},  // 10^20 - 1 modulo 2^32
  };
  for (const Case& c : cases) {
    // The zero bytes after the token keep the reader's 16-byte load, which starts after any sign,
    // inside the array.
    std::array<unsigned char, 64> bytes{};
    const std::string_view token = c.token;
    std::copy(token.begin(), token.end(), bytes.begin());
    EXPECT_EQ(number_at(bytes.data()), c.value) << c.token;
  }
}

}  // namespace
}  // namespace quorvel::scan
