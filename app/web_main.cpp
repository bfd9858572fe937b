// The web page's engine: the program's run, and with "--league-table" the table of every
// statistic, written to the file named after it.
#include <string_view>

#include "app/run.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--league-table") {
    return quorvel::run_league_table(argv[2]);
  }
  return quorvel::run();
}
