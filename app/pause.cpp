#include "app/pause.h"

#include <cstdio>
#include <cstdlib>

namespace quorvel {

void say(std::string_view text) { (void)std::fwrite(text.data(), 1, text.size(), stdout); }

void pause_and_exit(int status) {
  say("\nPress Enter.");
  // The sums file too: closing the console window during the wait must lose no line.
  (void)std::fflush(nullptr);
  (void)std::getchar();
  std::exit(status);
}

}  // namespace quorvel
