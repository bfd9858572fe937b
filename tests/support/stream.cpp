#include "tests/support/stream.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace quorvel::testing {

std::FILE* stream_of(std::string_view bytes) {
#if defined(__GLIBC__)
  // Memory-backed, which keeps the fuzz targets fast.
  if (!bytes.empty()) return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
  std::FILE* file = std::tmpfile();
#elif defined(_WIN32)
  // The C runtime's tmpfile names collide between test processes that run at once, so each
  // stream gets a name of its own and is deleted when closed ("D").
  static std::atomic<unsigned> count{0};
  static const unsigned process = std::random_device{}();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("quorvel-test-" + std::to_string(process) + "-" + std::to_string(count++));
  std::FILE* file = std::fopen(path.string().c_str(), "w+bD");
#else
  std::FILE* file = std::tmpfile();
#endif
  if (file != nullptr) {
    (void)std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
  }
  return file;
}

}  // namespace quorvel::testing
