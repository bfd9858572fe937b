#include "app/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorvel {
namespace {

// While the program holds a roster or the sums file open, an editor or a viewer must still be
// able to open the same file for reading and for writing.
TEST(OpenText, LetsOtherHandlesReadAndWriteTheFile) {
  const std::string path = "quorvel-open-text-test.txt";
  for (const char* mode : {"w", "r"}) {
    std::FILE* ours = open_text(path.c_str(), mode);
    ASSERT_NE(ours, nullptr) << mode;
    std::FILE* reader = std::fopen(path.c_str(), "r");
    std::FILE* writer = std::fopen(path.c_str(), "r+");
    EXPECT_NE(reader, nullptr) << mode;
    EXPECT_NE(writer, nullptr) << mode;
    for (std::FILE* file : {reader, writer, ours}) {
      if (file != nullptr) (void)std::fclose(file);
    }
  }
  (void)std::remove(path.c_str());
}

TEST(OpenText, FailsOnAFileThatIsNotThere) {
  EXPECT_EQ(open_text("quorvel-no-such-file.txt", "r"), nullptr);
}

}  // namespace
}  // namespace quorvel
