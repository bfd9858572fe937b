/*
 * Times the roster reader and the menu answer's reader on texts held in memory. Each benchmark
 * builds its text once, opens a stream over it and rewinds that stream before every read, so each
 * iteration parses the same bytes from the start. The stream borrows the text, so it is closed
 * before the string goes away.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "roster/roster.h"
#include "stats/statistics.h"

namespace {

// A 28-player roster in the usual fixed-width layout.
std::string typical_roster() {
  std::string text =
      "Name          Age Nat Prs   St   Tk   Ps   Sh   Sm   Ag  KAb  TAb  PAb  SAb  Gam  Sub  Min"
      "  Mom  Sav  Con  Ktk  Kps  Sht  Gls  Ass   DP  Inj  Sus  Fit\n";
  // The size less one leaves out the header's line feed, so the dashes match its width.
  text += std::string(text.size() - 1, '-') + "\n";
  for (int p = 0; p < 28; ++p) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "Player%-7d %3d eng MF  %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d"
                  " %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d %4d\n",
                  p, 20 + p % 15, p % 20, (p * 7) % 20, (p * 3) % 20, (p * 5) % 20, 50 + p, p % 20,
                  100 + p, 200 + p, 300 + p, 400 + p, p, p % 9, 90 * p, p % 6, p, p, p, p, p,
                  p % 30, p % 20, p, p % 3, p % 2, 100);
    text += line;
  }
  return text;
}

// In memory, so that the reader's own work is what is measured.
std::FILE* stream_of(const std::string& text) {
  // Mode "r" never writes to the buffer, which is what lets the const be cast away.
  return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

// Every column converted (range 0), or only the goals column as a run answering 18 does.
void BM_ReadRoster(benchmark::State& state) {
  const std::string text = typical_roster();
  std::FILE* stream = stream_of(text);
  const quorvel::ColumnSet columns =
      state.range(0) == 0 ? quorvel::kAllColumns : quorvel::columns_read_by(18);
  static quorvel::PlayerTable table{};
  for (auto _ : state) {
    std::rewind(stream);
    benchmark::DoNotOptimize(quorvel::read_roster(stream, table, quorvel::kMaxPlayers, columns));
  }
  (void)std::fclose(stream);
  // Bytes per pass times passes lets the library report throughput beside the time.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadRoster)->Arg(0)->Arg(18);

void BM_ReadStatistic(benchmark::State& state) {
  // Two line feeds and three spaces stand before the digits, so skipping white space is timed too.
  const std::string text = "\n\n   18\n";
  std::FILE* stream = stream_of(text);
  for (auto _ : state) {
    std::rewind(stream);
    benchmark::DoNotOptimize(quorvel::read_statistic(stream));
  }
  (void)std::fclose(stream);
}
BENCHMARK(BM_ReadStatistic);

}  // namespace

BENCHMARK_MAIN();
