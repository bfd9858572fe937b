// Replays every input kept in regressions/ through the fuzz targets' checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace quorvel {
namespace {

// Takes only files directly in the target's folder, in no fixed order; a folder that is not there
// throws.
std::vector<std::filesystem::path> inputs(const char* target) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_REGRESSIONS) / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string bytes_of(const std::filesystem::path& file) {
  std::string bytes;
  // Binary mode keeps line ends as stored, since the checks depend on the exact bytes.
  if (std::FILE* in = std::fopen(file.string().c_str(), "rb")) {
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
      bytes.append(block, got);
    (void)std::fclose(in);
  }
  return bytes;
}

// The pointer borrows the string's buffer, so the string must outlive its use.
const std::uint8_t* data_of(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

TEST(FuzzRegressions, EveryKeptInputPasses) {
  const struct {
    const char* target;
    std::string (*check)(const std::uint8_t*, std::size_t);
  } targets[] = {{"roster", check_roster}, {"menu", check_statistic_answer}};
  for (const auto& t : targets) {
    const auto files = inputs(t.target);
    // With no inputs the loop below would pass without checking anything.
    EXPECT_FALSE(files.empty()) << t.target;
    for (const auto& file : files) {
      const std::string bytes = bytes_of(file);
      // A check returns an empty string when it holds; otherwise its text and the file are
      // reported and the replay goes on.
      EXPECT_EQ(t.check(data_of(bytes), bytes.size()), "") << file;
    }
  }
}

}  // namespace
}  // namespace quorvel
