#include "app/run.h"

#include <sys/stat.h>

// The one platform seam: the sharing and the Unicode names that Windows needs said explicitly.
#if defined(_WIN32)
#include <share.h>
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/pause.h"
#include "roster/roster.h"
#include "stats/statistics.h"

namespace quorvel {
namespace {

constexpr const char* kTeamList = "teams.dir";
constexpr const char* kSums = "quorvel.txt";

// Opens path for reading in text mode; a directory counts as a file that cannot be opened.
std::FILE* open_for_reading(const char* path) {
  std::FILE* file = open_text(path, "r");
  if (file == nullptr) return nullptr;
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
    (void)std::fclose(file);
    return nullptr;
  }
  return file;
}

[[noreturn]] void fail(std::string_view message) {
  say(message);
  pause_and_exit(1);
}

[[noreturn]] void fail_roster(const std::string& token) {
  say("Failed to open file ");
  say(token);
  say("\n");
  pause_and_exit(1);
}

// Puts the next token of the team list into token; returns false at its end.
bool next_team(std::FILE* list, std::string& token) {
  token.clear();
  int c = 0;
  do {
    c = std::getc(list);
  } while (c != EOF && is_white_space(static_cast<unsigned char>(c)));
  for (; c != EOF && !is_white_space(static_cast<unsigned char>(c)); c = std::getc(list)) {
    token.push_back(static_cast<char>(c));
  }
  return !token.empty();
}

// Writes "\n<token> <sum>" to sums and flushes it; returns false if any of it failed.
bool write_team_line(std::FILE* sums, const std::string& token, std::int64_t sum) {
  char number[24];
  const auto [end, error] = std::to_chars(number, number + sizeof number, sum);
  const auto digits = static_cast<std::size_t>(end - number);
  return std::fputc('\n', sums) != EOF &&
         std::fwrite(token.data(), 1, token.size(), sums) == token.size() &&
         std::fputc(' ', sums) != EOF && std::fwrite(number, 1, digits, sums) == digits &&
         std::fflush(sums) == 0;
}

#if defined(_WIN32)
// Returns the UTF-16 form of a UTF-8 text, or an empty one if Windows refuses the conversion.
std::wstring utf16(std::string_view text) {
  const int length = static_cast<int>(text.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), units) !=
      units) {
    return {};
  }
  return wide;
}
#endif

}  // namespace

bool is_unicode_name(std::string_view name) {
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
      return false;
    }
    if (name.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += length;
  }
  return beyond_ascii;
}

std::FILE* open_text(const char* path, const char* mode) {
#if defined(_WIN32)
  // Notepad saves team lists in UTF-8, so such a name means its Unicode form; any other name
  // is read in the ANSI code page, as a list saved in that code page needs.
  if (is_unicode_name(path)) {
    const std::wstring wide = utf16(path);
    if (!wide.empty()) return _wfsopen(wide.c_str(), utf16(mode).c_str(), _SH_DENYNO);
  }
  return _fsopen(path, mode, _SH_DENYNO);
#else
  return std::fopen(path, mode);
#endif
}

int run() {
  std::FILE* teams = open_for_reading(kTeamList);
  if (teams == nullptr) fail("Error ! Unable to open file teams.dir");
  std::FILE* sums = open_text(kSums, "w");
  if (sums == nullptr) fail("Error ! Unable to open file quorvel.txt");

  const int statistic = ask_statistic();
  // The reader converts only what the sum will read; every other field keeps its clean value.
  const ColumnSet columns = columns_read_by(statistic);
  static PlayerTable table{};
  std::string token;
  while (next_team(teams, token)) {
    // No file name holds a NUL byte, so such a token names no file at all.
    // A directory opens but fails to read, so the read error check below refuses it.
    std::FILE* roster =
        token.find('\0') == std::string::npos ? open_text(token.c_str(), "r") : nullptr;
    if (roster == nullptr) fail_roster(token);
    // The reader keeps its own buffer; a stream buffer would only copy every byte once more.
    (void)std::setvbuf(roster, nullptr, _IONBF, 0);
    const int n = read_roster(roster, table, kMaxPlayers, columns);
    const bool unreadable = std::ferror(roster) != 0;
    (void)std::fclose(roster);
    if (unreadable) fail_roster(token);

    if (!write_team_line(sums, token, sum_statistic(table, n, statistic))) {
      fail("Error ! Unable to write file quorvel.txt");
    }
    say("\nIncluded ");
    say(token);
    (void)std::fflush(stdout);
  }
  if (std::ferror(teams) != 0) fail("Error ! Unable to open file teams.dir");
  (void)std::fclose(teams);
  if (std::fclose(sums) != 0) fail("Error ! Unable to write file quorvel.txt");
  return 0;
}

}  // namespace quorvel
