// Linux and every other POSIX system: names are bytes, and so is the console. The web page
// takes its console from here, and opens and reads files by rules of its own (web.cpp).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/platform.h"

namespace quorvel {

#if !defined(__EMSCRIPTEN__)
std::FILE* open_text(const char* path, const char* mode) { return std::fopen(path, mode); }

std::FILE* open_for_reading(const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return nullptr;
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
    (void)std::fclose(file);
    return nullptr;
  }
  return file;
}

std::ptrdiff_t read_some(std::FILE* stream, std::span<unsigned char> buffer) {
  // One read(2), where fread would go on reading until the buffer is full: a pipe's first name
  // is taken as soon as it arrives.
  for (;;) {
    const ssize_t got = read(fileno(stream), buffer.data(), buffer.size());
    if (got >= 0 || errno != EINTR) return got;
  }
}
#endif

std::FILE* open_bytes(std::string_view bytes) {
  // An empty buffer is no stream to fmemopen, so no bytes come from a file of none.
  if (bytes.empty()) return std::fopen("/dev/null", "r");
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

void prepare_console() {
  // A pager closed early or `| head` must not end the run: the write fails with EPIPE instead,
  // which say ignores, while quorvel.txt is still written to its end.
  (void)std::signal(SIGPIPE, SIG_IGN);
}

void say(std::string_view text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

void say_piece(std::string_view piece, bool /*last*/) { say(piece); }

void flush_console() { (void)std::fflush(stdout); }

}  // namespace quorvel
