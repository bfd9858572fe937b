#include "app/pause.h"

#include <cstdio>
#include <cstdlib>

namespace quorvel {

void pause_and_exit(int status) {
  std::fputs("\nPress Enter.", stdout);
  // The sums file too: closing the console window during the wait must lose no line.
  std::fflush(nullptr);
  std::getchar();
  std::exit(status);
}

}  // namespace quorvel
