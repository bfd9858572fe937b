// Where the bytes of a text file become the text that the readers take: a leading byte order
// mark is dropped, and a file that a UTF-16 mark opens is turned into UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel {

// The mark that some editors put at the start of a UTF-8 file; it is no part of the text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The state of one file's decoding, carried from each read to the next.
struct Decoder {
  enum class Form : std::uint8_t { kStart, kBytes, kUtf16Le, kUtf16Be };
  Form form = Form::kStart;
  std::string_view mark{};     // while the form is not known: the mark the file's first bytes begin
  Form marked = Form::kBytes;  // the form that mark opens
  std::size_t matched = 0;     // how many bytes of mark the file began with
  int odd_byte = -1;           // the first byte of a code unit that the read cut, or -1
  std::uint16_t high = 0;      // a high surrogate waiting for its low half, or 0
};

// Writes the UTF-8 of the code point c (at most four bytes) at out and returns their end.
unsigned char* put_utf8(unsigned char* out, std::uint32_t c);

// The room that decode may need in out for a read of size bytes.
constexpr std::size_t decoded_room(std::size_t size) { return size + size / 2 + 16; }

// Returns the text of the next read, raw, of a file; last says that no read follows. The text
// of a file without a UTF-16 mark is raw itself, without a leading mark; only the read that
// ends a mark cut short copies. Any other text is written into out, which has room for
// decoded_room(raw.size()) bytes. UTF-16 becomes the UTF-8 of its characters; a lone
// surrogate and a last odd byte become U+FFFD.
std::span<unsigned char> decode(Decoder& decoder, std::span<unsigned char> raw, bool last,
                                std::span<unsigned char> out);

}  // namespace quorvel
