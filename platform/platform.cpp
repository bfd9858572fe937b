// The parts of the platform seam that are the same everywhere.
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "text/decode.h"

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

namespace {

// Windows-1252's characters for the bytes 0x80..0x9F; the bytes that it leaves undefined stand
// for the C1 controls of the same number, as Windows reads them. Every other byte is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string page_path(std::string_view name) {
  std::string text;
  if (is_utf8(name)) {
    text = name;
  } else {
    for (const char byte : name) {
      const auto b = static_cast<unsigned char>(byte);
      std::array<unsigned char, 4> bytes{};
      const unsigned char* end =
          put_utf8(bytes.data(), b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80U] : b);
      for (const unsigned char* at = bytes.data(); at != end; ++at) {
        text.push_back(static_cast<char>(*at));
      }
    }
  }
  std::replace(text.begin(), text.end(), '\\', '/');
  // An absolute name is outside the folder, like one that climbs out of it: one from the top,
  // from a server ("\\\\server") or with a drive ("C:"). A name ending in a separator names a
  // folder, as on Linux, so no file.
  const bool drive = text.size() >= 2 && text[1] == ':' &&
                     ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  if (text.starts_with('/') || drive || text.ends_with('/')) return {};
  std::string path;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('/', at), text.size());
    const std::string_view part = std::string_view(text).substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (path.empty()) return {};
      const std::size_t cut = path.rfind('/');
      path.erase(cut == std::string::npos ? 0 : cut);
      continue;
    }
    if (!path.empty()) path.push_back('/');
    path.append(part);
  }
  return path;
}

void pause_and_exit(int status) {
  say("\nPress Enter.");
  // The sums file too: closing the console window during the wait must lose no line.
  (void)std::fflush(nullptr);
  (void)std::getchar();
  std::exit(status);
}

}  // namespace quorvel
