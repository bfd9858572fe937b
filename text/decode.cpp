// Byte order marks and UTF-16, for both readers, read by read.
#include "text/decode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/machine.h"

namespace quorvel {
namespace {

using Form = Decoder::Form;

struct Mark {
  std::string_view bytes;
  Form form;
};

// Notepad and spreadsheets write UTF-16 with its mark; without one a file is bytes.
constexpr std::array<Mark, 3> kMarks = {{
    {kByteOrderMark, Form::kBytes},
    {"\xFF\xFE", Form::kUtf16Le},
    {"\xFE\xFF", Form::kUtf16Be},
}};

constexpr std::uint32_t kReplacement = 0xFFFD;

// Writes one code unit's part of the text; a high surrogate waits in d for its low half.
unsigned char* take_unit(Decoder& d, std::uint16_t unit, unsigned char* out) {
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (d.high != 0) {
    const std::uint32_t high = d.high;
    d.high = 0;
    if (low) return put_utf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00U));
    out = put_utf8(out, kReplacement);
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    d.high = unit;
    return out;
  }
  return put_utf8(out, low ? kReplacement : unit);
}

// Copies the ASCII characters at the start of [p, end) in blocks of eight code units, the
// common case of a roster; returns where the first block holding another character begins.
const unsigned char* ascii_blocks(const unsigned char* p, const unsigned char* end, bool big,
                                  unsigned char*& out) {
  constexpr std::size_t kUnits = 8;
#if defined(QUORVEL_SSE2)
  const __m128i beyond_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; end - p >= 2 * static_cast<std::ptrdiff_t>(kUnits); p += 2 * kUnits, out += kUnits) {
    __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (big) units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, beyond_ascii), zero)) != 0xFFFF) {
      break;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, zero));
  }
#elif defined(QUORVEL_NEON)
  for (; end - p >= 2 * static_cast<std::ptrdiff_t>(kUnits); p += 2 * kUnits, out += kUnits) {
    uint8x16_t bytes = vld1q_u8(p);
    if (big) bytes = vrev16q_u8(bytes);
    const uint16x8_t units = vreinterpretq_u16_u8(bytes);
    if (vmaxvq_u16(units) >= 0x80) break;
    vst1_u8(out, vmovn_u16(units));
  }
#else
  // Four units a word: each must be below 0x80, its high byte zero.
  const std::uint64_t beyond_ascii = big ? 0x80FF80FF80FF80FFU : 0xFF80FF80FF80FF80U;
  const int first = big ? 1 : 0;
  for (; end - p >= 2 * static_cast<std::ptrdiff_t>(kUnits); p += 2 * kUnits, out += kUnits) {
    if (((load8(p) | load8(p + 8)) & beyond_ascii) != 0) break;
    for (std::size_t k = 0; k < kUnits; ++k) out[k] = p[2 * k + static_cast<std::size_t>(first)];
  }
#endif
  return p;
}

std::size_t utf16_to_utf8(Decoder& d, const unsigned char* p, const unsigned char* end, bool last,
                          unsigned char* out) {
  const bool big = d.form == Form::kUtf16Be;
  const auto unit_of = [big](unsigned first, unsigned second) {
    return static_cast<std::uint16_t>(big ? first << 8 | second : second << 8 | first);
  };
  unsigned char* const start = out;
  if (d.odd_byte >= 0 && p != end) {
    out = take_unit(d, unit_of(static_cast<unsigned>(d.odd_byte), *p++), out);
    d.odd_byte = -1;
  }
  while (end - p >= 2) {
    if (d.high == 0) {
      p = ascii_blocks(p, end, big, out);
      if (end - p < 2) break;
    }
    out = take_unit(d, unit_of(p[0], p[1]), out);
    p += 2;
  }
  if (p != end) d.odd_byte = *p;
  if (last) {
    if (d.high != 0) out = put_utf8(out, kReplacement);
    if (d.odd_byte >= 0) out = put_utf8(out, kReplacement);
    d.high = 0;
    d.odd_byte = -1;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

unsigned char* put_utf8(unsigned char* out, std::uint32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<unsigned char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<unsigned char>(0xC0 | c >> 6);
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<unsigned char>(0xE0 | c >> 12);
    *out++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<unsigned char>(0xF0 | c >> 18);
    *out++ = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::span<unsigned char> decode(Decoder& d, std::span<unsigned char> raw, bool last,
                                std::span<unsigned char> out) {
  if (d.form == Form::kBytes) return raw;
  std::size_t used = 0;
  for (; d.form == Form::kStart && used < raw.size(); ++used) {
    if (d.matched == 0) {
      // The first byte says which mark, if any, the file may begin with.
      const auto* mark = std::find_if(kMarks.begin(), kMarks.end(), [&](const Mark& m) {
        return static_cast<unsigned char>(m.bytes[0]) == raw[used];
      });
      if (mark == kMarks.end()) {
        d.form = Form::kBytes;
        return raw;
      }
      d.mark = mark->bytes;
      d.marked = mark->form;
    } else if (static_cast<unsigned char>(d.mark[d.matched]) != raw[used]) {
      // A mark cut short was the start of the text, so its bytes go before the rest of the read.
      d.form = Form::kBytes;
      const std::size_t held = std::exchange(d.matched, 0);
      std::copy_n(d.mark.begin(), held, out.begin());
      std::copy(raw.begin() + static_cast<std::ptrdiff_t>(used), raw.end(),
                out.begin() + static_cast<std::ptrdiff_t>(held));
      return out.first(held + raw.size() - used);
    }
    if (++d.matched == d.mark.size()) d.form = d.marked;
  }
  if (d.form == Form::kStart) {
    if (!last) return out.first(0);
    // The file ends inside what could have been a mark: those bytes are its text.
    d.form = Form::kBytes;
    const std::size_t held = std::exchange(d.matched, 0);
    std::copy_n(d.mark.begin(), held, out.begin());
    return out.first(held);
  }
  if (d.form == Form::kBytes) return raw.subspan(used);
  return out.first(utf16_to_utf8(d, raw.data() + used, raw.data() + raw.size(), last, out.data()));
}

}  // namespace quorvel
