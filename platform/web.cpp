// The web page: the files are the ones the user picked, in memory under the working folder, and
// a name means one of them as Windows and macOS would take it. The console is the POSIX one.
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix.h"

// The picked files' bytes, as the page keeps them beside the memory file system: a path of the
// working folder to an index, and each index to its bytes. Reading a roster from there takes
// one call out of WebAssembly, where the file system takes one for each of open, read and close,
// and a path lookup that costs more than the roster's reading. A file written during the run
// is forgotten there, so that it is read from the file system as it now is.
// clang-format off
EM_JS(int, find_picked, (const char* path), {
  const index = Module.pickedIndex && Module.pickedIndex.get(UTF8ToString(path));
  return index === undefined ? -1 : index;
});
EM_JS(double, picked_size, (int index), { return Module.pickedFiles[index].length; });
EM_JS(void, copy_picked, (int index, double at, char* out, double count), {
  HEAPU8.set(Module.pickedFiles[index].subarray(at, at + count), out);
});
EM_JS(void, forget_picked, (const char* path), {
  if (Module.pickedIndex) Module.pickedIndex.delete(UTF8ToString(path));
});
// clang-format on

namespace quorvel {
namespace {

// A picked file open for reading: its index and how far it has been read.
struct PickedFile {
  int index;
  double at;
  double size;
};

ssize_t read_picked(void* cookie, char* buffer, std::size_t size) {
  auto* file = static_cast<PickedFile*>(cookie);
  const double count = std::min(file->size - file->at, static_cast<double>(size));
  copy_picked(file->index, file->at, buffer, count);
  file->at += count;
  return static_cast<ssize_t>(count);
}

int close_picked(void* cookie) {
  std::free(cookie);
  return 0;
}

// Opens the picked file at path from the page's own copy, or returns nullptr if it has none.
std::FILE* open_kept(const std::string& path) {
  const int index = find_picked(path.c_str());
  if (index < 0) return nullptr;
  auto* file = static_cast<PickedFile*>(std::malloc(sizeof(PickedFile)));
  if (file == nullptr) return nullptr;
  *file = {index, 0, picked_size(index)};
  std::FILE* stream = fopencookie(file, "r", {read_picked, nullptr, nullptr, close_picked});
  if (stream == nullptr) std::free(file);
  return stream;
}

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
// opens, as on Linux, and fails when it is read. With by_descriptor the stream comes from the
// file system and has a descriptor; else a picked roster comes from the page's copy.
std::FILE* open_picked(const char* name, bool by_descriptor) {
  const std::string path = page_path(name);
  if (path.empty()) return nullptr;
  const auto open = [by_descriptor](const std::string& file) {
    std::FILE* kept = by_descriptor ? nullptr : open_kept(file);
    return kept != nullptr ? kept : std::fopen(file.c_str(), "r");
  };
  if (std::FILE* file = open(path)) return file;
  std::string found;
  return count_matches("", path, found) == 1 ? open(found) : nullptr;
}

}  // namespace

std::FILE* open_text(const char* path, const char* mode) {
  if (std::string_view(mode) == "r") return open_picked(path, false);
  forget_picked(page_path(path).c_str());
  return std::fopen(path, mode);
}

// The team list is read by its descriptor, so it comes from the file system.
std::FILE* open_for_reading(const char* path) { return unless_directory(open_picked(path, true)); }

}  // namespace quorvel
