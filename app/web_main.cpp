// The web page's engine: the program's run; with "--league-table FILE" the table of every
// statistic, written to FILE; with "--count-teams" the number of names in the team list.
#include <string_view>

#include "app/run.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--league-table") {
    return quorvel::run_league_table(argv[2]);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--count-teams") return quorvel::count_teams();
  return quorvel::run();
}
