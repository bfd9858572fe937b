// libFuzzer target: the menu answer over arbitrary standard-input bytes.
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = quorvel::check_statistic_answer(data, size);
  if (!problem.empty()) {
    (void)std::fprintf(stderr, "menu answer: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
