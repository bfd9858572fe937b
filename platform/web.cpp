// The web page: the files are the ones the user picked, in memory under the working folder, and
// a name means one of them as Windows and macOS would take it. The console is the POSIX one.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quorvel {
namespace {

// Counts the files under folder (relative to the working folder, "" for itself) whose path
// equals path ignoring letter case, up to two, and keeps the last one in found.
int count_matches(const std::string& folder, std::string_view path, std::string& found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int matches = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string child = folder.empty() ? std::string(name) : folder + "/" + std::string(name);
    struct stat status {};
    if (stat(child.c_str(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode)) {
      matches += count_matches(child, path, found);
    } else if (S_ISREG(status.st_mode) && same_ignoring_case(child, path)) {
      found = child;
      ++matches;
    }
    if (matches > 1) break;
  }
  (void)closedir(dir);
  return matches;
}

// Opens the picked file that name means: the one whose path equals it, else the only one whose
// path equals it ignoring letter case; nullptr when there is none, or more than one. A folder
// opens, as on Linux, and fails when it is read.
std::FILE* open_picked(const char* name) {
  const std::string path = page_path(name);
  if (path.empty()) return nullptr;
  if (std::FILE* file = std::fopen(path.c_str(), "r")) return file;
  std::string found;
  return count_matches("", path, found) == 1 ? std::fopen(found.c_str(), "r") : nullptr;
}

}  // namespace

std::FILE* open_text(const char* path, const char* mode) {
  return std::string_view(mode) == "r" ? open_picked(path) : std::fopen(path, mode);
}

std::FILE* open_for_reading(const char* path) {
  std::FILE* file = open_picked(path);
  if (file == nullptr) return nullptr;
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
    (void)std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace quorvel
