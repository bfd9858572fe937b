// The web page's engine: the program's run; with "--league-table FILE" the same run, which also
// writes the table of every statistic to FILE; with "--survey-teams" the names in the team list
// that open nothing and the number of names, each name's roster opened unread; with
// "--statistic-columns" the columns that each statistic reads; with "--check-rosters" what may
// make each roster's sums wrong.
#include <cstdlib>
#include <string_view>

#include "app/run.h"

namespace {

int run_as_asked(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--league-table") {
    return quorvel::run_with_table(argv[2]);
  }
  if (argc == 2 && std::string_view(argv[1]) == "--survey-teams") return quorvel::survey_teams();
  if (argc == 2 && std::string_view(argv[1]) == "--check-rosters") return quorvel::check_rosters();
  if (argc == 2 && std::string_view(argv[1]) == "--statistic-columns") {
    return quorvel::list_statistic_columns();
  }
  return quorvel::run();
}

}  // namespace

// Every run ends through exit, even one that slept on a file: the page learns of its end there.
int main(int argc, char** argv) { std::exit(run_as_asked(argc, argv)); }
