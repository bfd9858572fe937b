// The web page: a name means one of the files that the user picked, as Windows and macOS would
// take it, and a roster is read from that file only as far as the reader goes. The console is
// the POSIX one.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

// The page's picked files, which engine.mjs lends the run as Module.picked: find() gives the
// file that a path means by the page's rules (an index, or -1 for none), wait() until the page
// has it, isFolder() whether a path is a folder of the picked ones, copy() its bytes from a
// place into memory, fewer at its end, or -1 when the file cannot be read, and wrote() says that
// the run has written a file at a path, which from then on means that file.
// clang-format off
EM_JS(int, find_picked, (const char* path), { return Module.picked.find(UTF8ToString(path)); });
EM_JS(bool, is_picked_folder, (const char* path), {
  return Module.picked.isFolder(UTF8ToString(path));
});
// wait_picked() lets a run sleep until the page has the file's bytes, while the worker takes
// them in; it returns at once for a file already there.
EM_JS(void, wait_picked, (int index), {
  // Woken, the run comes back through this call, which then only ends the sleep.
  const waking = Asyncify.state === Asyncify.State.Rewinding;
  const until = waking ? null : Module.picked.wait(index);
  if (!waking && !until) return;
  Asyncify.handleSleep((wakeUp) => until.then(() => {
    Module.picked.asleep = false;
    try {
      wakeUp();
    } catch (error) {
      // The program's own exit ends the run from within the awakened call.
      if (!(error instanceof ExitStatus)) Module.picked.crashed(error);
    }
  }));
});
EM_JS(double, copy_picked, (int index, double at, char* out, double count), {
  return Module.picked.copy(index, at, HEAPU8, out, count);
});
EM_JS(void, wrote_picked, (const char* path), { Module.picked.wrote(UTF8ToString(path)); });
// clang-format on

namespace quorvel {
namespace {

// A picked file open for reading: its index and how far it has been read.
struct PickedFile {
  int index;
  double at;
};

// Every read asks the page, even of a file that seemed empty: a file that the browser refuses
// has no size to go by, and its refusal must fail the read, not end the file.
ssize_t read_picked(void* cookie, char* buffer, std::size_t size) {
  auto* file = static_cast<PickedFile*>(cookie);
  const double got = copy_picked(file->index, file->at, buffer, static_cast<double>(size));
  if (got < 0) return -1;
  file->at += got;
  return static_cast<ssize_t>(got);
}

int close_picked(void* cookie) {
  std::free(cookie);
  return 0;
}

}  // namespace

// A folder, and a name that means no file or more than one, open nothing.
std::FILE* open_for_reading(const char* path) {
  const std::string name = page_path(path);
  const int index = name.empty() ? -1 : find_picked(name.c_str());
  if (index < 0) return nullptr;
  // The only place where a run waits: the file's first bytes come from the page.
  wait_picked(index);
  auto* file = static_cast<PickedFile*>(std::malloc(sizeof(PickedFile)));
  if (file == nullptr) return nullptr;
  *file = {index, 0};
  std::FILE* stream = fopencookie(file, "r", {read_picked, nullptr, nullptr, close_picked});
  if (stream == nullptr) std::free(file);
  return stream;
}

std::FILE* open_text(const char* path, const char* mode) {
  if (std::string(mode) == "r") return open_for_reading(path);
  // A file the run writes lives in the engine's memory; its name means it from now on. A
  // picked folder of that name cannot be written over.
  const std::string name = page_path(path);
  if (!name.empty() && is_picked_folder(name.c_str())) return nullptr;
  std::FILE* file = std::fopen(path, mode);
  if (file != nullptr && !name.empty()) wrote_picked(name.c_str());
  return file;
}

std::ptrdiff_t read_some(std::FILE* stream, std::span<unsigned char> buffer) {
  // A picked file is all there from the start, so a read takes as much as the buffer holds.
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
  if (got > 0) return static_cast<std::ptrdiff_t>(got);
  return std::ferror(stream) != 0 ? -1 : 0;
}

}  // namespace quorvel
