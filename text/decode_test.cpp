#include "text/decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

// The text of bytes, fed to the decoder in reads of chunk bytes (0: one read of everything).
// Each read's room is exactly what decoded_room promises, so that a sanitizer sees any overrun.
std::string decoded(std::string_view bytes, std::size_t chunk) {
  Decoder decoder;
  std::string text;
  const std::size_t step = chunk == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk;
  std::size_t at = 0;
  bool last = false;
  while (!last) {
    const std::string_view part = bytes.substr(at, step);
    at += part.size();
    last = part.size() < step || at == bytes.size();
    std::vector<unsigned char> raw(part.begin(), part.end());
    std::vector<unsigned char> room(decoded_room(raw.size()));
    const std::span<unsigned char> out = decode(decoder, raw, last, room);
    text.append(out.begin(), out.end());
  }
  return text;
}

// The bytes of text in UTF-16, with its mark.
std::string utf16(std::u16string_view text, bool big) {
  std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += big ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(Decode, GivesTheSameTextWhateverTheReadSize) {
  // Long enough for the block copy of ASCII, with characters beyond it before, inside and after
  // a block, and К (U+041A), whose UTF-16 holds the byte 0x1A.
  const std::u16string sheet =
      u"Gls\tName\tNat\r\n--\r\n5\tAtl\u00e9tico\t\u041a\u0443\u0431\u0430\u043d\u044c"
      u"\tabcdefghijklmnopqrstuvwxyz0123456789\U0001F3C6\r\n";
  const std::string sheet_utf8 =
      "Gls\tName\tNat\r\n--\r\n5\tAtl\xC3\xA9tico\t\xD0\x9A\xD1\x83\xD0\xB1\xD0\xB0\xD0\xBD\xD1\x8C"
      "\tabcdefghijklmnopqrstuvwxyz0123456789\xF0\x9F\x8F\x86\r\n";
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"bytes", "a.txt b.txt\n", "a.txt b.txt\n"},
      {"no bytes", "", ""},
      {"a UTF-8 mark",
       "\xEF\xBB\xBF"
       "a.txt",
       "a.txt"},
      {"a UTF-8 mark cut short",
       "\xEF\xBB"
       "a.txt",
       "\xEF\xBB"
       "a.txt"},
      {"a UTF-8 mark's first byte alone", "\xEF", "\xEF"},
      {"FF alone", "\xFF", "\xFF"},
      {"FF, then no FE",
       "\xFF"
       "a",
       "\xFF"
       "a"},
      {"a UTF-16 mark after a UTF-8 one",
       "\xEF\xBB\xBF\xFF\xFE"
       "a",
       "\xFF\xFE"
       "a"},
      {"a UTF-16 mark after a blank",
       " \xFF\xFE"
       "a",
       " \xFF\xFE"
       "a"},
      {"little-endian", utf16(sheet, false), sheet_utf8},
      {"big-endian", utf16(sheet, true), sheet_utf8},
      {"the mark alone", "\xFF\xFE", ""},
      {"a last odd byte", utf16(u"a.txt", false) + "b", "a.txt" + replacement},
      {"a lone high surrogate", utf16(u"x\xD83C.txt", false), "x" + replacement + ".txt"},
      {"a lone low surrogate", utf16(u"x\xDFC6.txt", true), "x" + replacement + ".txt"},
      {"a high surrogate at the end", utf16(u"x\xD83C", false), "x" + replacement},
      {"two high surrogates", utf16(u"\xD83C\xD83C\xDFC6", false),
       replacement + "\xF0\x9F\x8F\x86"},
      {"a high surrogate and an odd byte", utf16(u"\xD83C", false) + "b",
       replacement + replacement},
      {"a NUL character", utf16(std::u16string(u"a\0b", 3), false), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : {0U, 1U, 2U, 3U, 4U, 5U}) {
      EXPECT_EQ(decoded(c.bytes, chunk), c.text) << c.what << ", chunk " << chunk;
    }
  }
}

// The 8-bit path costs nothing: each read's bytes are handed back where they lie.
TEST(Decode, HandsBytesThroughWithoutACopy) {
  Decoder decoder;
  std::vector<unsigned char> room(decoded_room(4));
  for (std::string_view read : {"\xEF\xBB\xBF"
                                "a.t",
                                "xt b", ".txt"}) {
    std::vector<unsigned char> raw(read.begin(), read.end());
    const std::span<unsigned char> text = decode(decoder, raw, false, room);
    EXPECT_GE(text.data(), raw.data());
    EXPECT_EQ(text.data() + text.size(), raw.data() + raw.size());
  }
}

}  // namespace
}  // namespace quorvel
