// The web page's engine: the program's run; with "--league-table FILE PLAYERS [CHECKS]" the same
// run, which also writes the table of every statistic to FILE, its players to PLAYERS and each
// roster's findings to CHECKS; with
// "--roster-lines INDEX STATISTIC NAME" how the reader takes the roster of the name that the file
// NAME holds, which a run read as the list's INDEX-th;
// with "--mend-league FILE" every roster, mended where a mend makes the program read it as
// its sheet means it, to FILE; with "--survey-teams" the names in the team list that open nothing
// and the number of names, each name's roster opened unread; with
// "--statistic-columns" the columns that each statistic reads; with "--check-rosters" what may
// make each roster's sums wrong.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/run.h"

namespace {

int run_as_asked(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "--league-table") {
    return quorvel::run_with_table(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  }
  if (argc == 5 && std::string_view(argv[1]) == "--roster-lines") {
    const std::string_view index(argv[2]);
    const std::string_view statistic(argv[3]);
    std::size_t at = 0;
    int k = 0;
    if (std::from_chars(index.data(), index.data() + index.size(), at).ec != std::errc{} ||
        std::from_chars(statistic.data(), statistic.data() + statistic.size(), k).ec !=
            std::errc{} ||
        k < 1 || k > 25) {
      return 1;
    }
    // The name's bytes come in a file of the engine's own, since an argument is text.
    std::string name;
    std::FILE* file = std::fopen(argv[4], "rb");
    if (file == nullptr) return 1;
    for (int c; (c = std::fgetc(file)) != EOF;) name.push_back(static_cast<char>(c));
    (void)std::fclose(file);
    return quorvel::show_roster(at, name, k);
  }
  if (argc == 3 && std::string_view(argv[1]) == "--mend-league") {
    return quorvel::mend_league(argv[2]);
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
