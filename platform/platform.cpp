// The parts of the platform seam that are the same everywhere.
#include "platform/platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quorvel {
namespace {

enum class Utf8 : std::uint8_t { kInvalid, kAscii, kBeyondAscii };

Utf8 utf8_form(std::string_view name) {
  bool beyond_ascii = false;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    beyond_ascii = true;
    // The lead byte fixes the length and the range of the second byte; the ranges leave out
    // overlong forms, UTF-16 surrogates and code points beyond U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return Utf8::kInvalid;
    }
    if (name.size() - i < length) return Utf8::kInvalid;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return Utf8::kInvalid;
    }
    i += length;
  }
  return beyond_ascii ? Utf8::kBeyondAscii : Utf8::kAscii;
}

}  // namespace

bool is_unicode_name(std::string_view name) { return utf8_form(name) == Utf8::kBeyondAscii; }

bool is_utf8(std::string_view text) { return utf8_form(text) != Utf8::kInvalid; }

std::size_t whole_characters(std::string_view text) {
  // A sequence is at most four bytes long, so only a lead byte among the last three can begin
  // one that the end cuts short.
  const std::size_t size = text.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0U) == 0x80U) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

void pause_and_exit(int status) {
  say("\nPress Enter.");
  // The sums file too: closing the console window during the wait must lose no line.
  (void)std::fflush(nullptr);
  (void)std::getchar();
  std::exit(status);
}

}  // namespace quorvel
