// A read error for the tests, loaded with LD_PRELOAD: reads of the file whose name's last part
// is QUORVEL_FAULT_FILE deliver QUORVEL_FAULT_AFTER bytes in all, then fail with EIO. Every
// other read is the C library's own.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::size_t delivered = 0;

// Returns true if descriptor fd is open on the file that faults.
bool faulting(int fd) {
  const char* name = std::getenv("QUORVEL_FAULT_FILE");
  if (name == nullptr) return false;
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = readlink(link.c_str(), path, sizeof path);
  if (size < 0) return false;
  const std::string_view target(path, static_cast<std::size_t>(size));
  return target.substr(target.rfind('/') + 1) == name;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t count) {
  using Read = ssize_t (*)(int, void*, std::size_t);
  static const auto real_read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
  if (!faulting(fd)) return real_read(fd, buffer, count);
  const char* after = std::getenv("QUORVEL_FAULT_AFTER");
  const std::size_t limit = after == nullptr ? 0 : std::strtoul(after, nullptr, 10);
  if (delivered >= limit) {
    errno = EIO;
    return -1;
  }
  const ssize_t got = real_read(fd, buffer, std::min(count, limit - delivered));
  if (got > 0) delivered += static_cast<std::size_t>(got);
  return got;
}
