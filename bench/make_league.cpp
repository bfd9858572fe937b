// Writes a synthetic league for benchmarks: teams.dir and one fixed-width roster per team.
// usage: make_league FOLDER TEAMS [SEED] [typical|wide|crlf|utf16]
//   typical: 25 to 30 players, 27 to 29 columns, LF line ends
//   wide:    45 players, 40 columns of which 13 are unknown and have long names, CR LF ends
//   crlf:    the typical league with CR LF line ends
//   utf16:   the crlf league, every roster and the list saved as UTF-16 LE with its mark, as
//            Windows tools save them
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A small deterministic generator, so that a seed always gives the same league.
struct Random {
  // Must not be zero: the shifts and exclusive ors would then give zero for ever.
  std::uint64_t state;
  // Each of the three steps can be undone, so a state that is not zero never becomes zero.
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // Both ends are included: in(0, 3) takes the remainder by 4 and gives 0 to 3. A high of low - 1
  // would divide by zero.
  int in(int low, int high) {
    return low + static_cast<int>(next() % std::uint64_t(high - low + 1));
  }
};

// A number column of the narrow rosters. Its key and its values must fit in four characters, the
// width that main gives them.
struct Column {
  const char* key;
  int low, high;
};

// Sixteen entries, as the draws in(0, 15) expect; each starts with a lower-case ASCII letter,
// which the capitalizing of names relies on.
const char* const kSyllables[] = {"ka",  "ro",  "vin", "del",  "mar", "tos", "lu",  "bre",
                                  "sen", "ord", "ha",  "quil", "fen", "dor", "ash", "wick"};
const char* const kNations[] = {"eng", "sco", "wal", "irl", "nor", "swe", "den", "ned",
                                "bel", "fra", "esp", "por", "ita", "ger", "aut", "sui"};

// A roster of 45 players under 40 columns, CR LF line ends: the keys mixed with columns that
// no key names, under long names and with long values.
std::string wide_roster(Random& random) {
  struct WideColumn {
    const char* name;
    int width;
    const char* const* words;  // a text column's values, or nullptr for a number
    // Read only for number columns; Name and Nat, whose words are nullptr too, are recognised by
    // name before these are looked at.
    int low, high;
  };
  // Each word list needs four entries, as the index is in(0, 3); "Right" stands twice and so fills
  // about half the rows.
  static const char* const kFeet[] = {"Left", "Right", "Both", "Right"};
  static const char* const kRoles[] = {"Key_Player", "First_Team", "Rotation", "Prospect"};
  static const char* const kDates[] = {"2027-06-30", "2028-06-30", "2026-12-31", "2029-06-30"};
  // The order here is that of the header, of the cells and of the random draws, so moving a row
  // changes what a seed gives.
  static const std::vector<WideColumn> columns = {
      {"Name", 14, nullptr, 0, 0},
      {"Age", 3, nullptr, 16, 38},
      {"Nat", 3, nullptr, 0, 0},
      {"Preferred_Foot", 14, kFeet, 0, 0},
      {"St", 3, nullptr, 1, 20},
      {"Tk", 3, nullptr, 1, 20},
      {"Ps", 3, nullptr, 1, 20},
      {"Sh", 3, nullptr, 1, 20},
      {"Ag", 3, nullptr, 1, 20},
      {"Market_Value_Eur", 16, nullptr, 10000, 90000000},
      {"KAb", 4, nullptr, 0, 999},
      {"TAb", 4, nullptr, 0, 999},
      {"PAb", 4, nullptr, 0, 999},
      {"SAb", 4, nullptr, 0, 999},
      {"Contract_Until", 14, kDates, 0, 0},
      {"Gam", 3, nullptr, 0, 38},
      {"Sub", 3, nullptr, 0, 9},
      {"Min", 4, nullptr, 0, 3420},
      {"Mom", 3, nullptr, 0, 6},
      {"Squad_Role", 10, kRoles, 0, 0},
      {"Sav", 3, nullptr, 0, 120},
      {"Con", 3, nullptr, 0, 60},
      {"Ktk", 3, nullptr, 0, 80},
      {"Kps", 3, nullptr, 0, 80},
      {"Sht", 3, nullptr, 0, 90},
      {"Gls", 3, nullptr, 0, 30},
      {"Ass", 3, nullptr, 0, 20},
      {"DP", 3, nullptr, 0, 40},
      {"Inj", 3, nullptr, 0, 3},
      {"Sus", 3, nullptr, 0, 2},
      {"Fit", 3, nullptr, 60, 100},
      {"Height_Centimetres", 18, nullptr, 160, 205},
      {"Weight_Kilograms", 16, nullptr, 55, 100},
      {"Form_Last_Five", 14, nullptr, 1, 10},
      {"Training_Focus", 14, kRoles, 0, 0},
      {"Loyalty_Rating", 14, nullptr, 1, 20},
      {"Shirt_Number", 12, nullptr, 1, 99},
      {"International_Caps", 18, nullptr, 0, 120},
      {"Years_At_Club", 13, nullptr, 0, 15},
      {"Scout_Report_Grade", 18, nullptr, 1, 5},
  };
  std::string text;
  std::string separator;
  for (const WideColumn& c : columns) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-*s ", c.width, c.name);
    text += cell;
    // The cell's closing blank gets a dash too, so the separator is one unbroken run: "Age" in
    // width 3 adds four dashes.
    separator += std::string(std::string(cell).size(), '-');
  }
  text += "\r\n" + separator + "\r\n";
  for (int p = 0; p < 45; ++p) {
    for (const WideColumn& c : columns) {
      char cell[64];
      // Name and Nat have to be tested first, or they would fall to the number case and be filled
      // with 0.
      if (std::string(c.name) == "Name") {
        std::string player = kSyllables[random.in(0, 15)];
        // The bound is drawn once, at the loop's start, so a name has two to four syllables.
        for (int s = random.in(1, 3); s > 0; --s) player += kSyllables[random.in(0, 15)];
        player[0] = static_cast<char>(player[0] - 'a' + 'A');
        std::snprintf(cell, sizeof cell, "%-*s ", c.width, player.c_str());
      } else if (std::string(c.name) == "Nat") {
        std::snprintf(cell, sizeof cell, "%-*s ", c.width, kNations[random.in(0, 15)]);
      } else if (c.words != nullptr) {
        std::snprintf(cell, sizeof cell, "%-*s ", c.width, c.words[random.in(0, 3)]);
      } else {
        std::snprintf(cell, sizeof cell, "%*d ", c.width, random.in(c.low, c.high));
      }
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

// Writes text to path, in UTF-16 LE with its mark when utf16 holds; the text is ASCII.
void write_file(const std::filesystem::path& path, const std::string& text, bool utf16) {
  std::string bytes;
  if (utf16) {
    bytes = "\xFF\xFE";
    // An ASCII character's UTF-16 LE unit is its own byte and then a zero byte: 'A' becomes 41 00
    // in hexadecimal.
    for (const char c : text) bytes += {c, '\0'};
  }
  std::FILE* file = std::fopen(path.c_str(), "w");
  // The length comes from size(), since the zero bytes of UTF-16 would end a C string early.
  std::fwrite(utf16 ? bytes.data() : text.data(), 1, utf16 ? bytes.size() : text.size(), file);
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER TEAMS [SEED]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  // Text that is no number gives 0: no roster is written and the list names no team.
  const int teams = std::atoi(argv[2]);
  // Setting the lowest bit keeps the state from being zero, so seeds 6 and 7 give the same league.
  // All teams draw from this one generator in turn, so a larger league with the same seed and
  // shape begins with the same rosters.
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

  // A word that is none of the known shapes matches no test below and gives the typical league.
  const std::string shape = argc > 4 ? argv[4] : "typical";
  const bool wide = shape == "wide";
  const bool utf16 = shape == "utf16";
  const bool crlf = utf16 || shape == "crlf";
  std::string list;
  // The shape is part of both loop conditions, so just one of the two loops runs.
  for (int team = 1; team <= teams && wide; ++team) {
    char name[32];
    std::snprintf(name, sizeof name, "w%05d.txt", team);
    // The list holds bare names without the folder, so they open only from inside the league
    // folder.
    list += std::string(name) + "\n";
    write_file(folder / name, wide_roster(random), false);
  }
  for (int team = 1; team <= teams && !wide; ++team) {
    char name[32];
    std::snprintf(name, sizeof name, "t%05d.txt", team);
    list += std::string(name) + (crlf ? "\r\n" : "\n");

    std::vector<Column> columns = skills;
    // About one team in four has the single column Abl in place of the four ability columns.
    const auto& ability = random.in(0, 3) == 0 ? one : four;
    columns.insert(columns.end(), ability.begin(), ability.end());
    columns.insert(columns.end(), figures.begin(), figures.end());
    if (random.in(0, 9) == 0) columns.insert(columns.end(), extra.begin(), extra.end());

    std::string text = "Name          Age Nat Prs";
    // Pads the key on the left to four characters after a blank, to stand over the " %4d" of the
    // rows. A key longer than four would wrap the unsigned subtraction.
    for (const Column& c : columns)
      text += std::string(" ") + std::string(4 - std::string(c.key).size(), ' ') + c.key;
    // Taken before the line break is added, so the dashes are as long as the header: 25 characters
    // and five for each column.
    const std::size_t width = text.size();
    text += "\n" + std::string(width, '-') + "\n";
    const int players = random.in(25, 30);
    for (int p = 0; p < players; ++p) {
      std::string player = kSyllables[random.in(0, 15)];
      for (int s = random.in(1, 3); s > 0; --s) player += kSyllables[random.in(0, 15)];
      player[0] = static_cast<char>(player[0] - 'a' + 'A');
      char line[64];
      // The precision cuts a name of up to 16 letters to 13, so that the later columns stay in
      // place; the line is 25 characters, like the header's fixed part.
      std::snprintf(line, sizeof line, "%-13.13s %3d %-3s %-3s", player.c_str(), random.in(16, 38),
                    kNations[random.in(0, 15)], random.in(0, 1) ? "MF" : "DF");
      text += line;
      for (const Column& c : columns) {
        std::snprintf(line, sizeof line, " %4d", random.in(c.low, c.high));
        text += line;
      }
      text += "\n";
    }
    // Done once the text is whole, and before write_file widens it to UTF-16, so that the CR is
    // widened like any other character.
    if (crlf) {
      std::string lines;
      for (const char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
      text = lines;
    }
    write_file(folder / name, text, utf16);
  }
  write_file(folder / "teams.dir", list, utf16);
  return 0;
}
