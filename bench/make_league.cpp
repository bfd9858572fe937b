// Writes a synthetic league for benchmarks: teams.dir and one fixed-width roster per team.
// usage: make_league FOLDER TEAMS [SEED]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A small deterministic generator, so that a seed always gives the same league.
struct Random {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int in(int low, int high) {
    return low + static_cast<int>(next() % std::uint64_t(high - low + 1));
  }
};

struct Column {
  const char* key;
  int low, high;
};

const char* const kSyllables[] = {"ka",  "ro",  "vin", "del",  "mar", "tos", "lu",  "bre",
                                  "sen", "ord", "ha",  "quil", "fen", "dor", "ash", "wick"};
const char* const kNations[] = {"eng", "sco", "wal", "irl", "nor", "swe", "den", "ned",
                                "bel", "fra", "esp", "por", "ita", "ger", "aut", "sui"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER TEAMS [SEED]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int teams = std::atoi(argv[2]);
  Random random{argc > 3 ? std::strtoull(argv[3], nullptr, 10) | 1 : 20261222};
  std::filesystem::create_directories(folder);

  const std::vector<Column> skills = {{"St", 1, 20}, {"Tk", 1, 20},  {"Ps", 1, 20},
                                      {"Sh", 1, 20}, {"Sm", 10, 99}, {"Ag", 1, 20}};
  const std::vector<Column> four = {
      {"KAb", 0, 999}, {"TAb", 0, 999}, {"PAb", 0, 999}, {"SAb", 0, 999}};
  const std::vector<Column> one = {{"Abl", 0, 3999}};
  const std::vector<Column> figures = {
      {"Gam", 0, 38}, {"Sub", 0, 9},  {"Min", 0, 3420}, {"Mom", 0, 6},  {"Sav", 0, 120},
      {"Con", 0, 60}, {"Ktk", 0, 80}, {"Kps", 0, 80},   {"Sht", 0, 90}, {"Gls", 0, 30},
      {"Ass", 0, 20}, {"DP", 0, 40},  {"Inj", 0, 3},    {"Sus", 0, 2},  {"Fit", 60, 100}};
  const std::vector<Column> extra = {{"Frm", 1, 10}, {"Tal", 1, 5}};

  std::FILE* list = std::fopen((folder / "teams.dir").c_str(), "w");
  for (int team = 1; team <= teams; ++team) {
    char name[32];
    std::snprintf(name, sizeof name, "t%05d.txt", team);
    std::fprintf(list, "%s\n", name);

    std::vector<Column> columns = skills;
    const auto& ability = random.in(0, 3) == 0 ? one : four;
    columns.insert(columns.end(), ability.begin(), ability.end());
    columns.insert(columns.end(), figures.begin(), figures.end());
    if (random.in(0, 9) == 0) columns.insert(columns.end(), extra.begin(), extra.end());

    std::string text = "Name          Age Nat Prs";
    for (const Column& c : columns)
      text += std::string(" ") + std::string(4 - std::string(c.key).size(), ' ') + c.key;
    const std::size_t width = text.size();
    text += "\n" + std::string(width, '-') + "\n";
    const int players = random.in(25, 30);
    for (int p = 0; p < players; ++p) {
      std::string player = kSyllables[random.in(0, 15)];
      for (int s = random.in(1, 3); s > 0; --s) player += kSyllables[random.in(0, 15)];
      player[0] = static_cast<char>(player[0] - 'a' + 'A');
      char line[64];
      std::snprintf(line, sizeof line, "%-13.13s %3d %-3s %-3s", player.c_str(), random.in(16, 38),
                    kNations[random.in(0, 15)], random.in(0, 1) ? "MF" : "DF");
      text += line;
      for (const Column& c : columns) {
        std::snprintf(line, sizeof line, " %4d", random.in(c.low, c.high));
        text += line;
      }
      text += "\n";
    }
    std::FILE* roster = std::fopen((folder / name).c_str(), "w");
    std::fwrite(text.data(), 1, text.size(), roster);
    std::fclose(roster);
  }
  std::fclose(list);
  return 0;
}
