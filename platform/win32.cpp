// Windows: explicit sharing, Unicode names, and a console that is written characters, not bytes.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace quorvel {
namespace {

// Returns text converted from code_page to UTF-16, or an empty text if Windows refuses it.
std::wstring utf16(std::string_view text, UINT code_page) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // Only UTF-8 has bytes that can be invalid; the ANSI code pages map every byte.
  const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  const int units = MultiByteToWideChar(code_page, flags, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (MultiByteToWideChar(code_page, flags, text.data(), length, wide.data(), units) != units) {
    return {};
  }
  return wide;
}

// The code page that a name's bytes are read in, by the rule that open_text follows.
UINT code_page_of(std::string_view name) { return is_unicode_name(name) ? CP_UTF8 : CP_ACP; }

// Standard output's console, or nullptr when standard output is a file or a pipe. Decided once:
// which it is does not change during a run.
HANDLE console() {
  static const HANDLE handle = [] {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode) != 0
               ? out
               : nullptr;
  }();
  return handle;
}

void write_bytes(std::string_view text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

// Opens path for reading with the sharing and the names that open_text gives. Text mode's rules
// are for 8-bit text: in UTF-16 LE the letter К (U+041A) is the bytes 1A 04, and 0x1A would end
// the file there. So a file on disk that starts with a UTF-16 mark is read as its bytes, and
// every other file in text mode, as before. A pipe or a device cannot be looked into without
// taking its bytes, so it is read in text mode.
std::FILE* open_text_for_reading(const char* path) {
  int descriptor = -1;
  if (is_unicode_name(path)) {
    const std::wstring wide = utf16(path, CP_UTF8);
    if (!wide.empty()) descriptor = _wsopen(wide.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
  } else {
    descriptor = _sopen(path, _O_RDONLY | _O_BINARY, _SH_DENYNO);
  }
  if (descriptor < 0) return nullptr;
  bool utf16_marked = false;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out handles as integers.
  if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK) {
    std::array<unsigned char, 2> mark{};
    utf16_marked = _read(descriptor, mark.data(), 2) == 2 &&
                   ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF));
    if (_lseeki64(descriptor, 0, SEEK_SET) != 0) {
      (void)_close(descriptor);
      return nullptr;
    }
  }
  if (!utf16_marked) (void)_setmode(descriptor, _O_TEXT);
  std::FILE* file = _fdopen(descriptor, utf16_marked ? "rb" : "r");
  if (file == nullptr) (void)_close(descriptor);
  return file;
}

}  // namespace

std::FILE* open_text(const char* path, const char* mode) {
  if (std::string_view(mode) == "r") return open_text_for_reading(path);
  // Notepad saves team lists in UTF-8, so such a name means its Unicode form; any other name
  // is read in the ANSI code page, as a list saved in that code page needs.
  if (is_unicode_name(path)) {
    const std::wstring wide = utf16(path, CP_UTF8);
    if (!wide.empty()) return _wfsopen(wide.c_str(), utf16(mode, CP_UTF8).c_str(), _SH_DENYNO);
  }
  return _fsopen(path, mode, _SH_DENYNO);
}

std::FILE* open_bytes(std::string_view bytes) {
  // The C runtime has no stream over memory; a temporary file, deleted at its close, serves.
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    (void)std::fclose(file);
    return nullptr;
  }
  return file;
}

std::FILE* open_for_reading(const char* path) {
  std::FILE* file = open_text(path, "r");
  if (file == nullptr) return nullptr;
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) == _S_IFDIR) {
    (void)std::fclose(file);
    return nullptr;
  }
  return file;
}

std::ptrdiff_t read_some(std::FILE* stream, std::span<unsigned char> buffer) {
  // _read keeps the descriptor's text mode, and returns what one read of the file gave.
  const auto size = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), INT_MAX));
  return _read(_fileno(stream), buffer.data(), size);
}

// A closed pipe makes a write fail here; no signal ends the process.
void prepare_console() {}

void flush_console() { (void)std::fflush(stdout); }

namespace {

// Shows text on the console, its bytes read in code_page; returns false if Windows cannot read
// them so.
bool show(HANDLE out, std::string_view text, UINT code_page) {
  if (text.empty()) return true;
  const std::wstring wide = utf16(text, code_page);
  if (wide.empty()) return false;
  std::wstring shown;
  shown.reserve(wide.size() +
                static_cast<std::size_t>(std::count(wide.begin(), wide.end(), L'\n')));
  for (const wchar_t c : wide) {
    if (c == L'\n') shown.push_back(L'\r');
    shown.push_back(c);
  }
  // Consoles take large writes badly, so the text goes in pieces.
  constexpr std::size_t kPiece = 4096;
  for (std::size_t at = 0; at < shown.size();) {
    std::size_t units = std::min(kPiece, shown.size() - at);
    // A character beyond U+FFFF is two units, which stay together.
    if (at + units < shown.size() && IS_HIGH_SURROGATE(shown[at + units - 1])) --units;
    // A console may take fewer units than it was given; the rest goes in the next write.
    DWORD written = 0;
    if (WriteConsoleW(out, shown.data() + at, static_cast<DWORD>(units), &written, nullptr) == 0 ||
        written == 0) {
      return true;
    }
    at += std::min<std::size_t>(written, units);
  }
  return true;
}

// Bytes of a text in pieces held at most while its rule is not known, so that memory stays
// bounded whatever the length of a name in the team list.
constexpr std::size_t kMostHeld = std::size_t{16} * 1024 * 1024;

// A text in pieces on its way to the console.
struct PieceText {
  std::string held;          // the bytes from the first one beyond ASCII, while the rule is open
  std::size_t checked = 0;   // how much of held is known to be valid UTF-8
  bool known = false;        // whether the rule is known
  UINT code_page = CP_UTF8;  // the rule once known: CP_UTF8 or CP_ACP
  std::string cut;           // once shown as UTF-8: a character that the last piece cut short
};

}  // namespace

void say(std::string_view text) {
  const HANDLE out = console();
  // A console shows each byte in its own code page (437 or 850 in Western Europe), which is
  // not the one a name was saved in; its characters show right whatever that code page is.
  if (out == nullptr || !show(out, text, code_page_of(text))) {
    write_bytes(text);
    (void)std::fflush(stdout);
  }
}

void say_piece(std::string_view piece, bool last) {
  const HANDLE out = console();
  if (out == nullptr) {
    write_bytes(piece);
    return;
  }
  static PieceText text;
  if (!text.known && text.held.empty()) {
    // ASCII reads the same by either rule, so it goes at once.
    const auto ascii = static_cast<std::size_t>(
        std::find_if(piece.begin(), piece.end(), [](char c) { return (c & 0x80) != 0; }) -
        piece.begin());
    say(piece.substr(0, ascii));
    piece.remove_prefix(ascii);
  }
  if (!text.known) {
    text.held.append(piece);
    const std::size_t whole =
        std::max(text.checked, last ? text.held.size() : whole_characters(text.held));
    if (!is_utf8(std::string_view(text.held).substr(text.checked, whole - text.checked))) {
      text.known = true;
      text.code_page = CP_ACP;
    } else {
      text.checked = whole;
      text.known = last || text.held.size() > kMostHeld;
    }
    if (!text.known) return;
    piece = text.held;
  }
  // Shown by its rule as it comes; a UTF-8 piece keeps a character that it cuts for the next.
  std::string shown = text.cut + std::string(piece);
  const std::size_t upto =
      text.code_page == CP_UTF8 && !last ? whole_characters(shown) : shown.size();
  text.cut = shown.substr(upto);
  shown.resize(upto);
  if (!show(out, shown, text.code_page)) write_bytes(shown);
  text.held.clear();
  if (last) text = PieceText{};
}

}  // namespace quorvel
