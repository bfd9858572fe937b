#include "platform/platform.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {
namespace {

TEST(IsUnicodeName, TakesValidUtf8BeyondAsciiOnly_IsUtf8TakesAsciiToo) {
  struct Case {
    std::string_view name;
    bool unicode;
    bool utf8;
  };
  const Case cases[] = {
      {"plain.txt", false, true},
      {"", false, true},
      {"Atl\xC3\xA9tico.txt", true, true},     // é, two bytes
      {"\xE2\x82\xAC.txt", true, true},        // €, three bytes
      {"\xF0\x9F\x8F\x86.txt", true, true},    // U+1F3C6, four bytes
      {"\xF4\x8F\xBF\xBF", true, true},        // U+10FFFF, the last code point
      {"\xED\x9F\xBF", true, true},            // U+D7FF, just below the surrogates
      {"Atl\xE9tico.txt", false, false},       // é in code page 1252: a lone lead byte
      {"Atl\xC3", false, false},               // a sequence cut by the end
      {"Atl\xC3tico", false, false},           // a sequence cut by an ASCII byte
      {"\xE2\x82.txt", false, false},          // a three-byte sequence cut short
      {"\xA9.txt", false, false},              // a continuation byte alone
      {"\xC1\xA9.txt", false, false},          // overlong form of 'i'
      {"\xC0\xAF.txt", false, false},          // overlong form of '/'
      {"\xE0\x80\xAF.txt", false, false},      // three-byte overlong '/'
      {"\xF0\x80\x80\xAF.txt", false, false},  // four-byte overlong '/'
      {"\xED\xA0\x80.txt", false, false},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false, false},      // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false, false},      // a lead byte no code point uses
      {"\xC3\xA9\xE9", false, false},          // valid, then a lone 0xE9
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_unicode_name(c.name), c.unicode) << c.name;
    EXPECT_EQ(is_utf8(c.name), c.utf8) << c.name;
  }
}

// A long name that a Windows console shows as UTF-8 goes to it in pieces, each decoded by
// itself, so a piece must not end inside a character.
TEST(WholeCharacters, LeavesOutOnlyASequenceCutByTheEnd) {
  struct Case {
    std::string_view text;
    std::size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"ab\xC3\xA9", 4},         // é whole
      {"ab\xC3", 2},             // é cut after its lead byte
      {"ab\xE2\x82", 2},         // € cut after two of three bytes
      {"ab\xE2\x82\xAC", 5},     // € whole
      {"a\xF0\x9F\x8F", 1},      // U+1F3C6 cut after three of four bytes
      {"a\xF0\x9F\x8F\x86", 5},  // U+1F3C6 whole
      {"\xA9\xA9\xA9", 3},       // continuation bytes alone: no sequence to keep whole
      {"ab\xE9", 2},             // é in code page 1252 looks like a lead byte
  };
  for (const Case& c : cases) EXPECT_EQ(whole_characters(c.text), c.whole) << c.text;
}

// The web page reads a name as UTF-8, else as Windows-1252, with either slash between folders,
// and never leaves the picked folder.
TEST(PagePath, ReadsTheNameAsThePageDoes) {
  struct Case {
    std::string_view name;
    std::string_view path;
  };
  const Case cases[] = {
      {"a.txt", "a.txt"},
      {"clubs\\north\\a.txt", "clubs/north/a.txt"},
      {"clubs/north\\a.txt", "clubs/north/a.txt"},
      {"./a.txt", "a.txt"},
      {"clubs//a.txt", "clubs/a.txt"},
      {"clubs/../a.txt", "a.txt"},
      {"clubs\\..\\..\\a.txt", ""},  // climbs out of the folder
      {"../a.txt", ""},
      {"/etc/passwd", ""},
      {"\\a.txt", ""},
      {"clubs/..", ""},  // the folder itself is no file
      {"a.txt/", ""},    // a folder, as on Linux
      {"clubs\\north\\", ""},
      {"C:\\a.txt", ""},  // a drive
      {"c:a.txt", ""},
      {"\\\\server\\a.txt", ""},                         // a server's share
      {"1:a.txt", "1:a.txt"},                            // no drive has a digit for its letter
      {"Atl\xC3\xA9tico.txt", "Atl\xC3\xA9tico.txt"},    // UTF-8 stays
      {"Atl\xE9tico.txt", "Atl\xC3\xA9tico.txt"},        // Windows-1252 é
      {"\x80\x9F\xFF", "\xE2\x82\xAC\xC5\xB8\xC3\xBF"},  // €, Ÿ and ÿ
      {"x\x81.txt", "x\xC2\x81.txt"},                    // a byte Windows-1252 leaves undefined
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},      // not UTF-8 as a whole: every byte
  };
  for (const Case& c : cases) EXPECT_EQ(page_path(c.name), c.path) << c.name;
}

#if defined(_WIN32)
constexpr const wchar_t* kUnicodeName = L"quorvel-open-text-t\u00E9st.txt";
#endif

// Opens the file that name means on this platform as another program would.
std::FILE* open_other(const std::string& name, const char* mode) {
#if defined(_WIN32)
  if (is_unicode_name(name)) {
    const std::string_view narrow = mode;
    return _wfopen(kUnicodeName, std::wstring(narrow.begin(), narrow.end()).c_str());
  }
#endif
  return std::fopen(name.c_str(), mode);
}

// While the program holds a roster or the sums file open, an editor or a viewer must still be
// able to open the same file for reading and for writing, whatever its name.
TEST(OpenText, LetsOtherHandlesReadAndWriteTheFile) {
  for (const std::string path :
       {"quorvel-open-text-test.txt", "quorvel-open-text-t\xC3\xA9st.txt"}) {
    for (const char* mode : {"w", "r"}) {
      std::FILE* ours = open_text(path.c_str(), mode);
      ASSERT_NE(ours, nullptr) << path << ' ' << mode;
      std::FILE* reader = open_other(path, "r");
      std::FILE* writer = open_other(path, "r+");
      EXPECT_NE(reader, nullptr) << path << ' ' << mode;
      EXPECT_NE(writer, nullptr) << path << ' ' << mode;
      for (std::FILE* file : {reader, writer, ours}) {
        if (file != nullptr) (void)std::fclose(file);
      }
    }
#if defined(_WIN32)
    if (is_unicode_name(path)) {
      (void)_wremove(kUnicodeName);
      continue;
    }
#endif
    (void)std::remove(path.c_str());
  }
}

TEST(OpenText, FailsOnAFileThatIsNotThere) {
  EXPECT_EQ(open_text("quorvel-no-such-file.txt", "r"), nullptr);
}

}  // namespace
}  // namespace quorvel
