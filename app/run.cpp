#include "app/run.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "roster/roster.h"
#include "roster/sheet.h"
#include "stats/statistics.h"
#include "text/decode.h"

namespace quorvel {
namespace {

constexpr const char* kTeamList = "teams.dir";
constexpr const char* kSums = "quorvel.txt";

// The longest team name held. It is above every system's limit for a path: 4,096 bytes on Linux,
// and on Windows 32,767 UTF-16 units, which are at most 98,301 bytes of UTF-8 (three bytes each
// for the characters from U+0800 up). So a longer token names no file.
constexpr std::size_t kMaxTeamName = std::size_t{96} * 1024;

[[noreturn]] void fail(std::string_view message) {
  say(message);
  pause_and_exit(1);
}

// Bytes of the team list taken at a time, as many as a stdio buffer would take.
constexpr std::size_t kListChunk = 4096;

// The team list's text, read by read through the decoder.
struct TeamList {
  std::FILE* file;
  Decoder decoder{};
  std::span<unsigned char> text{};  // the last read's text
  std::size_t at = 0;               // the next byte of text
  bool ended = false;               // the file's end or a read error was met
  bool failed = false;              // a read error ended it
};

// Returns the next byte of the list's text, or EOF at its end.
int next_byte(TeamList& list) {
  // Static, so that the buffers cost a run no more pages than its reads fill.
  static std::array<unsigned char, kListChunk> raw;
  static std::array<unsigned char, decoded_room(kListChunk)> room;
  while (list.at == list.text.size()) {
    if (list.ended) return EOF;
    // A read takes what has arrived, so a name from a pipe is summed as soon as it is whole;
    // only a read of nothing is the end.
    const std::ptrdiff_t got = read_some(list.file, raw);
    list.ended = got <= 0;
    list.failed = got < 0;
    const std::size_t size = list.ended ? 0 : static_cast<std::size_t>(got);
    list.text = decode(list.decoder, std::span(raw).first(size), list.ended, room);
    list.at = 0;
  }
  return list.text[list.at++];
}

// Reports a roster that cannot be opened. A token longer than the name held goes on in rest,
// where it is read to its end and shown as it comes, as one text.
[[noreturn]] void fail_roster(std::string_view token, TeamList* rest = nullptr) {
  say("Failed to open file ");
  if (rest == nullptr) {
    say(token);
  } else {
    std::string piece(token);
    for (int c = next_byte(*rest); c != EOF && !is_white_space(static_cast<unsigned char>(c));
         c = next_byte(*rest)) {
      if (piece.size() >= kMaxTeamName) {
        say_piece(piece, false);
        piece.clear();
      }
      piece.push_back(static_cast<char>(c));
    }
    say_piece(piece, true);
  }
  say("\n");
  pause_and_exit(1);
}

enum class Team : std::uint8_t {
  kEnd,      // the list has no further token
  kName,     // token holds the whole name
  kTooLong,  // token holds the first kMaxTeamName bytes; the rest is still in the list
};

// Puts the next token of the team list into token.
Team next_team(TeamList& list, std::string& token) {
  token.clear();
  int c = next_byte(list);
  while (c != EOF && is_white_space(static_cast<unsigned char>(c))) c = next_byte(list);
  for (; c != EOF && !is_white_space(static_cast<unsigned char>(c)); c = next_byte(list)) {
    if (token.size() == kMaxTeamName) {
      --list.at;  // the byte stays for the rest of the name
      return Team::kTooLong;
    }
    token.push_back(static_cast<char>(c));
  }
  // A name that a read error ended may be cut short, and what was read of it could name another
  // file; the caller reports the error instead.
  if (c == EOF && list.failed) return Team::kEnd;
  return token.empty() ? Team::kEnd : Team::kName;
}

// Writes "\n<token>" and " <sum>" for each sum to out; returns false if any of it failed.
bool write_team_line(std::FILE* out, const std::string& token, std::span<const std::int64_t> sums) {
  if (std::fputc('\n', out) == EOF ||
      std::fwrite(token.data(), 1, token.size(), out) != token.size()) {
    return false;
  }
  for (const std::int64_t sum : sums) {
    char number[24];
    const auto [end, error] = std::to_chars(number, number + sizeof number, sum);
    const auto digits = static_cast<std::size_t>(end - number);
    if (std::fputc(' ', out) == EOF || std::fwrite(number, 1, digits, out) != digits) return false;
  }
  return true;
}

// Writes " " and the keys of columns, separated by ",", or " -" for none.
void write_keys(std::FILE* out, ColumnSet columns) {
  char separator = ' ';
  for (std::size_t k = 0; k < kRosterColumns.size(); ++k) {
    if ((columns >> k & 1U) == 0) continue;
    (void)std::fputc(separator, out);
    (void)std::fwrite(kRosterColumns[k].key.data(), 1, kRosterColumns[k].key.size(), out);
    separator = ',';
  }
  if (separator == ' ') (void)std::fputs(" -", out);
}

// Writes to out "<team> <line> <addend> <nat> <name>\n" for each player in slots 1..n of table,
// its addend to statistic; returns false if any of it failed.
bool write_players(std::FILE* out, std::size_t team, const PlayerTable& table,
                   const PlayerLines& lines, int n, int statistic) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const PlayerRecord& player = table[slot];
    text += std::to_string(team);
    text += ' ';
    text += std::to_string(lines[slot]);
    text += ' ';
    text += std::to_string(player_addend(player, statistic));
    text += ' ';
    text += field_text(player.nat);
    text += ' ';
    text += field_text(player.name);
    text += '\n';
  }
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Returns the columns that any statistic reads.
ColumnSet statistics_columns() {
  ColumnSet columns = 0;
  for (int k = 1; k <= kStatisticCount; ++k) columns |= columns_read_by(k);
  return columns;
}

// Writes the pieces one after another and a line break.
void say_line(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) say(piece);
  say("\n");
}

// Writes the pieces and a line break to out, or to the console where out is null.
void put_line(std::FILE* out, std::initializer_list<std::string_view> pieces) {
  if (out == nullptr) {
    say_line(pieces);
    return;
  }
  for (const std::string_view piece : pieces) (void)std::fwrite(piece.data(), 1, piece.size(), out);
  (void)std::fputc('\n', out);
}

// Checks the roster of token, open in roster, as the program reads it and as its sheet means
// it (numbers: the columns that the statistics read), and writes a line for each finding to out
// as check_rosters does; returns false when the roster's reading failed.
bool check_one(const std::string& token, std::FILE* roster, ColumnSet numbers, std::FILE* out);

// The columns of a player's name and nationality.
ColumnSet name_columns() {
  return ColumnSet{1} << static_cast<unsigned>(find_column("Name")) |
         ColumnSet{1} << static_cast<unsigned>(find_column("Nat"));
}

// Passes over the rest of a name longer than is held, and returns its length: held, and the
// bytes after.
std::size_t skip_rest(TeamList& list, std::size_t held) {
  std::size_t length = held;
  for (int c = next_byte(list); c != EOF && !is_white_space(static_cast<unsigned char>(c));
       c = next_byte(list)) {
    ++length;
  }
  return length;
}

// The team list and the file that the team lines go to, both open.
struct RunFiles {
  std::FILE* teams;
  std::FILE* out;
};

// Opens the team list and creates or empties the sums file, or reports the failure and ends the
// run.
RunFiles open_run_files() {
  prepare_console();
  std::FILE* teams = open_for_reading(kTeamList);
  if (teams == nullptr) fail("Error ! Unable to open file teams.dir");
  // The list is read in chunks of its own, as a roster is.
  (void)std::setvbuf(teams, nullptr, _IONBF, 0);
  std::FILE* out = open_text(kSums, "w");
  if (out == nullptr) fail("Error ! Unable to open file quorvel.txt");
  return {teams, out};
}

// Writes one line per team of the list to files.out with the team's sum of statistic, and, if
// table is open, one to table with its sums of every statistic and a line to players for each
// of its players, and where checks is open, the lines of each roster's findings, once a roster;
// reads each roster once for its sums, converting only the columns that those read, and checks
// it before the next is opened; returns 0.
int sum_teams(RunFiles files, int statistic, std::FILE* table, std::FILE* players_out,
              std::FILE* checks = nullptr) {
  static PlayerTable players{};
  static PlayerLines lines{};
  // The reader converts only what the sums will read; every other field keeps its clean value.
  ColumnSet columns = columns_read_by(statistic);
  if (table != nullptr) columns |= statistics_columns();
  if (players_out != nullptr) columns |= name_columns();
  std::size_t teams = 0;
  TeamList list{files.teams};
  std::string token;
  std::array<std::int64_t, kStatisticCount> sums{};
  // A roster listed twice is one roster, whose findings are told once.
  std::set<std::string> checked;
  const ColumnSet numbers = statistics_columns();
  for (Team team; (team = next_team(list, token)) != Team::kEnd;) {
    if (team == Team::kTooLong) fail_roster(token, &list);
    // No file name holds a NUL byte, so such a token names no file at all.
    // A directory opens but fails to read, so the read error check below refuses it.
    std::FILE* roster =
        token.find('\0') == std::string::npos ? open_text(token.c_str(), "r") : nullptr;
    if (roster == nullptr) fail_roster(token);
    // The reader keeps its own buffer; a stream buffer would only copy every byte once more.
    (void)std::setvbuf(roster, nullptr, _IONBF, 0);
    ColumnSet named = 0;
    ColumnSet past = 0;
    const int n =
        read_roster(roster, players, kMaxPlayers, columns, &named,
                    table != nullptr ? &past : nullptr, players_out != nullptr ? &lines : nullptr);
    const bool unreadable = std::ferror(roster) != 0;
    (void)std::fclose(roster);
    if (unreadable) fail_roster(token);

    const auto chosen = static_cast<std::size_t>(statistic - 1);
    if (table == nullptr) {
      sums[chosen] = sum_statistic(players, n, statistic);
    } else {
      for (int k = 1; k <= kStatisticCount; ++k) {
        sums[static_cast<std::size_t>(k - 1)] = sum_statistic(players, n, k);
      }
    }
    // Each line is on disk before its team is reported.
    if (!write_team_line(files.out, token, std::span(sums).subspan(chosen, 1)) ||
        std::fflush(files.out) != 0) {
      fail("Error ! Unable to write file quorvel.txt");
    }
    // The table is the page's own, in its memory, so it has no failure to report, and it is
    // read only once the run has ended.
    if (table != nullptr) {
      (void)write_team_line(table, token, sums);
      write_keys(table, columns & ~named);
      write_keys(table, columns & ~named & past);
    }
    if (players_out != nullptr) {
      (void)write_players(players_out, teams, players, lines, n, statistic);
    }
    // The bytes that the sums read are read again from the run's own copy, never the disk's.
    if (checks != nullptr && checked.insert(token).second) {
      if (std::FILE* again = open_text(token.c_str(), "r"); again != nullptr) {
        (void)check_one(token, again, numbers, checks);
        (void)std::fclose(again);
      }
    }
    ++teams;
    say("\nIncluded ");
    say(token);
    flush_console();
  }
  if (list.failed) fail("Error ! Unable to open file teams.dir");
  (void)std::fclose(files.teams);
  if (std::fclose(files.out) != 0) fail("Error ! Unable to write file quorvel.txt");
  if (table != nullptr) (void)std::fclose(table);
  if (players_out != nullptr) (void)std::fclose(players_out);
  if (checks != nullptr) (void)std::fclose(checks);
  return 0;
}

// for_each_name's status when the team list cannot be opened.
constexpr int kNoList = 2;

// Calls each(token, roster) for every name held whole in the team list, as the run reads the
// names, with the name's roster open for reading, or nullptr when it opens nothing; closes the
// roster after. A name longer than is held opens nothing: too_long(token, length) gets its first
// bytes and its length. Returns 0, 1 when reading the list failed, or kNoList when it cannot be
// opened.
template <typename Each, typename TooLong>
int for_each_name(Each each, TooLong too_long) {
  std::FILE* teams = open_for_reading(kTeamList);
  if (teams == nullptr) return kNoList;
  (void)std::setvbuf(teams, nullptr, _IONBF, 0);
  TeamList list{teams};
  std::string token;
  for (Team team; (team = next_team(list, token)) != Team::kEnd;) {
    if (team == Team::kTooLong) {
      too_long(token, skip_rest(list, token.size()));
      continue;
    }
    std::FILE* roster =
        token.find('\0') == std::string::npos ? open_text(token.c_str(), "r") : nullptr;
    each(token, roster);
    if (roster != nullptr) (void)std::fclose(roster);
  }
  (void)std::fclose(teams);
  return list.failed ? 1 : 0;
}

}  // namespace

int run() {
  const RunFiles files = open_run_files();
  return sum_teams(files, ask_statistic(), nullptr, nullptr);
}

int run_with_table(const char* table_name, const char* players_name, const char* checks_name) {
  const RunFiles files = open_run_files();
  const int statistic = ask_statistic();
  return sum_teams(files, statistic, open_text(table_name, "w"), open_text(players_name, "w"),
                   checks_name != nullptr ? open_text(checks_name, "w") : nullptr);
}

int list_statistic_columns() {
  // What a player adds, by Addend: a count of one, the columns' values, or one when all are 0.
  static constexpr std::array<const char*, 3> kAddends = {" players", " sum", " zero"};
  static_assert(static_cast<std::size_t>(Addend::kFitAndEligible) + 1 == kAddends.size());
  for (int k = 1; k <= kStatisticCount; ++k) {
    write_keys(stdout, columns_read_by(k));
    (void)std::fputs(
        kAddends[static_cast<std::size_t>(kStatistics[static_cast<std::size_t>(k - 1)].addend)],
        stdout);
    (void)std::fputc('\n', stdout);
  }
  return 0;
}

namespace {

// Bytes of a roster, at most, that are read as a sheet: many times a sheet of a team's players.
constexpr std::size_t kSheetBytes = std::size_t{1} << 20;

// The sheet's findings of a roster, its sheet's sums and whether a mend can make them the
// program's; none for a roster above kSheetBytes.
struct SheetCheck {
  std::vector<SheetFinding> findings;
  std::array<std::int64_t, kStatisticCount> sums{};
  bool differ = false;  // whether a sheet's sum differs from the program's
};

// The buffer that a roster's first bytes are read into, made once for the run.
std::span<char> head_buffer() {
  static std::vector<char> buffer(kSheetBytes + 1);
  return buffer;
}

// Reads a roster's bytes, kSheetBytes and one more at most, into head_buffer(); false after a
// read error.
bool read_head(std::FILE* roster, std::string_view& bytes) {
  const std::span<char> buffer = head_buffer();
  const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), roster);
  bytes = std::string_view(buffer.data(), got);
  return std::ferror(roster) == 0;
}

// Checks a roster of bytes as the program reads it and as its sheet means it; checks gets the
// program checks' findings that stand on their own, where it is asked for (numbers: the columns
// that they look at), else the sheet's findings stand alone.
SheetCheck check_sheet(std::string_view bytes, ColumnSet numbers,
                       std::vector<RosterFinding>* checks, Sheet* kept = nullptr,
                       SheetPlayers* players_kept = nullptr, PlayerTable* meant_kept = nullptr) {
  SheetCheck check;
  std::FILE* stream = nullptr;
  if (checks != nullptr) {
    stream = open_bytes(bytes);
    if (stream == nullptr) return check;
    *checks = check_roster(stream, numbers);
    (void)std::fclose(stream);
  }
  if (bytes.size() > kSheetBytes) return check;
  static PlayerTable program{};
  static PlayerLines lines{};
  static PlayerTable meant{};
  stream = open_bytes(bytes);
  if (stream == nullptr) return check;
  const int n = read_roster(stream, program, kMaxPlayers, kAllColumns, nullptr, nullptr, &lines);
  (void)std::fclose(stream);
  Sheet sheet = read_sheet(bytes, key_names());
  // A file that names no keys, or goes on past the lines a sheet is read to, has no sheet to
  // be compared with.
  if (sheet.heading_line == 0 || !sheet.whole) return check;
  const SheetPlayers players = sheet_players(sheet, meant);
  std::vector<RosterFinding> none;
  check.findings =
      sheet_findings(sheet, players, {program, lines, n}, checks != nullptr ? *checks : none);
  // The sums are told with the checks; a mend needs only the findings.
  for (int k = 1; checks != nullptr && k <= kStatisticCount; ++k) {
    const std::int64_t sum = sum_statistic(meant, players.count, k);
    check.sums[static_cast<std::size_t>(k - 1)] = sum;
    check.differ = check.differ || sum != sum_statistic(program, n, k);
  }
  if (kept != nullptr) *kept = std::move(sheet);
  if (players_kept != nullptr) *players_kept = players;
  if (meant_kept != nullptr) *meant_kept = meant;
  return check;
}

// A sheet's finding as the page reads it: "s<kind> <count> <key> <effects> <columns> <text>",
// the key by its name or "-", the columns as "2,5" or "-", and after the text the headings of
// the columns, each after a kFieldMark; neither the text nor a heading holds a line break or
// the mark.
constexpr char kFieldMark = '\x1e';

std::string sheet_finding_line(const SheetFinding& finding) {
  const auto plain = [](std::string text) {
    for (char& c : text) {
      if (c == '\n' || c == '\r' || c == kFieldMark) c = ' ';
    }
    return text;
  };
  std::string columns;
  for (const int column : finding.columns) {
    columns += (columns.empty() ? "" : ",") + std::to_string(column);
  }
  std::string line =
      "s" + std::to_string(finding.kind) + " " + std::to_string(finding.count) + " " +
      (finding.key >= 0 ? std::string(kRosterColumns[static_cast<std::size_t>(finding.key)].key)
                        : std::string("-")) +
      " " + std::to_string(finding.effects) + " " + (columns.empty() ? "-" : columns) + " " +
      plain(finding.text);
  for (const std::string& heading : finding.headings) line += kFieldMark + plain(heading);
  return line;
}

bool check_one(const std::string& token, std::FILE* roster, ColumnSet numbers, std::FILE* out) {
  (void)std::setvbuf(roster, nullptr, _IONBF, 0);
  std::string_view bytes;
  if (!read_head(roster, bytes)) return false;
  std::vector<RosterFinding> findings;
  SheetCheck sheet;
  if (bytes.size() <= kSheetBytes) {
    sheet = check_sheet(bytes, numbers, &findings);
  } else {
    // A roster above the sheet's bound is checked as it streams, from its start again.
    std::FILE* again = open_text(token.c_str(), "r");
    if (again == nullptr) return true;
    (void)std::setvbuf(again, nullptr, _IONBF, 0);
    findings = check_roster(again, numbers);
    const bool unreadable = std::ferror(again) != 0;
    (void)std::fclose(again);
    if (unreadable) return false;
  }
  if (sheet.differ) {
    std::string sums = can_mend(sheet.findings) ? "1" : "0";
    for (const std::int64_t sum : sheet.sums) sums += " " + std::to_string(sum);
    put_line(out, {token, " 0 = ", sums});
  }
  for (const SheetFinding& finding : sheet.findings) {
    put_line(out,
             {token, " ", lines_of(finding.lines, finding.more), " ", sheet_finding_line(finding)});
  }
  for (const RosterFinding& finding : findings) {
    const std::string line = lines_of(finding);
    const std::string kind = std::to_string(finding.kind);
    put_line(out, {token, " ", line, " ", kind, " ", finding.fields});
  }
  return true;
}

}  // namespace

int check_rosters() {
  const ColumnSet numbers = statistics_columns();
  // A roster that fails to read is no empty roster: the checks stop there, as the run does, and
  // make no finding of it.
  bool unreadable = false;
  // A roster listed twice is one roster, whose findings are told once.
  std::set<std::string> checked;
  const int status = for_each_name(
      [numbers, &unreadable, &checked](const std::string& token, std::FILE* roster) {
        if (roster == nullptr || unreadable || !checked.insert(token).second) return;
        unreadable = !check_one(token, roster, numbers, nullptr);
      },
      [](const std::string&, std::size_t) {});
  flush_console();
  if (unreadable) return kUnreadable;
  return status == 0 ? 0 : 1;
}

namespace {

// Writes bytes to out as one chunk of a record of mend_league's.
void write_chunk(std::FILE* out, std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string count = std::to_string(bytes.size()) + "\n";
  (void)std::fwrite(count.data(), 1, count.size(), out);
  (void)std::fwrite(bytes.data(), 1, bytes.size(), out);
}

}  // namespace

int mend_league(const char* out_name) {
  std::FILE* out = open_text(out_name, "w");
  if (out == nullptr) return 1;
  const ColumnSet numbers = statistics_columns();
  bool unreadable = false;
  std::set<std::string> done;
  std::string_view bytes;
  static PlayerTable meant{};
  const int status = for_each_name(
      [&](const std::string& token, std::FILE* roster) {
        if (roster == nullptr || unreadable || !done.insert(token).second) return;
        const std::string path = page_path(token);
        if (path.empty()) return;
        (void)std::setvbuf(roster, nullptr, _IONBF, 0);
        unreadable = !read_head(roster, bytes);
        if (unreadable) return;
        Sheet sheet;
        SheetPlayers players;
        // Only the sheet's findings say whether a roster is mended.
        const SheetCheck check = bytes.size() <= kSheetBytes ? check_sheet(bytes, numbers, nullptr,
                                                                           &sheet, &players, &meant)
                                                             : SheetCheck{};
        const bool mend = !check.findings.empty() && can_mend(check.findings);
        const char kind = mend ? '1' : check.findings.empty() ? '0' : '2';
        const std::string head = std::string(1, kind) + " " + path + "\n";
        (void)std::fwrite(head.data(), 1, head.size(), out);
        if (mend) {
          write_chunk(out, mended_roster(sheet, players, meant));
        } else {
          // A roster kept as it is goes whole, however long, a chunk at a time.
          write_chunk(out, bytes);
          const std::span<char> buffer = head_buffer();
          for (std::size_t got = bytes.size(); got == buffer.size();) {
            got = std::fread(buffer.data(), 1, buffer.size(), roster);
            write_chunk(out, std::string_view(buffer.data(), got));
          }
          unreadable = std::ferror(roster) != 0;
        }
        (void)std::fputs("0\n", out);
      },
      [](const std::string&, std::size_t) {});
  (void)std::fclose(out);
  if (unreadable) return kUnreadable;
  return status == 0 ? 0 : 1;
}

namespace {

// Where the list names the token now: at index, as the run read it, or elsewhere only, or not
// at all; or the list cannot be read.
Listing::Kind where_listed(std::size_t index, const std::string& token) {
  std::FILE* teams = open_for_reading(kTeamList);
  if (teams == nullptr) return Listing::kNoList;
  (void)std::setvbuf(teams, nullptr, _IONBF, 0);
  TeamList list{teams};
  std::string name;
  Listing::Kind listed = Listing::kGone;
  std::size_t at = 0;
  for (Team team; listed != Listing::kSame && (team = next_team(list, name)) != Team::kEnd; ++at) {
    if (team == Team::kTooLong) {
      (void)skip_rest(list, name.size());
    } else if (name == token) {
      listed = at == index ? Listing::kSame : Listing::kElsewhere;
    }
  }
  (void)std::fclose(teams);
  return list.failed && listed != Listing::kSame ? Listing::kNoList : listed;
}

}  // namespace

int show_roster(std::size_t index, const std::string& token, int statistic) {
  // The rows are those of the name that the run read, whatever the list says now; it only tells
  // whether the list has changed since.
  say_line({"S ", std::to_string(static_cast<int>(where_listed(index, token)))});
  flush_console();
  if (token.empty() || token.find('\0') != std::string::npos) return 1;

  // The reader gives the players; the checks, reading the roster again, give how the rest of
  // its lines are taken.
  std::FILE* roster = open_text(token.c_str(), "r");
  if (roster == nullptr) return 1;
  (void)std::setvbuf(roster, nullptr, _IONBF, 0);
  static PlayerTable players{};
  static PlayerLines lines{};
  const int n = read_roster(roster, players, kMaxPlayers, kAllColumns, nullptr, nullptr, &lines);
  // A failed read ends the reader as the file's end would, so it is told apart here.
  bool unreadable = std::ferror(roster) != 0;
  (void)std::fclose(roster);
  if (unreadable) return kUnreadable;
  roster = open_text(token.c_str(), "r");
  if (roster == nullptr) return 1;
  (void)std::setvbuf(roster, nullptr, _IONBF, 0);
  RosterLayout layout;
  const std::vector<RosterFinding> findings = check_roster(roster, statistics_columns(), &layout);
  unreadable = std::ferror(roster) != 0;
  (void)std::fclose(roster);
  if (unreadable) return kUnreadable;

  say_line({"H ", std::to_string(layout.header_names)});
  for (std::size_t at = 0; at < layout.names.size(); ++at) {
    const int key = layout.keys[at];
    say_line({"N ", key < 0 ? "-" : kRosterColumns[static_cast<std::size_t>(key)].key, " ",
              layout.names[at]});
  }
  for (int i = 1; i <= n; ++i) {
    const PlayerRecord& player = players[static_cast<std::size_t>(i)];
    say_line({"P ", std::to_string(lines[static_cast<std::size_t>(i)]), " ",
              std::to_string(player_addend(player, statistic)), " ", field_text(player.nat), " ",
              field_text(player.name)});
  }
  for (const RosterLine& other : layout.lines) {
    say_line({"L ", std::to_string(other.line), " ", std::to_string(other.kind), " ",
              std::to_string(other.values)});
  }
  for (const RosterFinding& finding : findings) {
    say_line({"F ", lines_of(finding), " ", std::to_string(finding.kind), " ", finding.fields});
  }
  say_line({"T ", std::to_string(layout.line_count), " ",
            std::to_string(sum_statistic(players, n, statistic))});
  flush_console();
  return 0;
}

int survey_teams() {
  std::size_t count = 0;
  const auto opens_nothing = [&count](const std::string& token, std::size_t length) {
    say(std::to_string(count - 1) + " " + std::to_string(length) + " ");
    say(token);
    say("\n");
  };
  // Each roster is opened and closed unread: what the run will read is where the opening leads.
  const int status = for_each_name(
      [&](const std::string& token, const std::FILE* roster) {
        ++count;
        if (roster == nullptr) opens_nothing(token, token.size());
      },
      [&](const std::string& token, std::size_t length) {
        ++count;
        opens_nothing(token, length);
      });
  if (status == kNoList) return 1;
  say(std::to_string(count));
  flush_console();
  return status;
}

}  // namespace quorvel
