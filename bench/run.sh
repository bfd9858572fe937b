#!/usr/bin/env bash
# Times quorvel (answering 18, goals) on synthetic leagues against simply reading the same files:
# cat, our floor program, and the same job as an awk script under mawk and gawk. Runs are
# interleaved in pairs (A B A B ...) and compared by their medians, with the files in the page
# cache. Two league shapes: typical rosters, and wide ones (40 columns, long unknown columns,
# CR LF, 45 players). Also shows how the cost per team grows with the league, the peak resident
# memory, quorvel on the typical league saved as UTF-16 against its UTF-8 copy, and quorvel /
# floor with the league's pages dropped from the cache before each run.
# Last, the start-up: the static program of the Linux archives against this dynamic build, and
# against static C programs that do nothing or make just its start-up system calls, on an empty
# league and on one of 30 teams.
#
# usage: bench/run.sh            (PAIRS=N for more pairs, BENCH_DIR=folder for the leagues,
#                                 START_ROUNDS=N and START_RUNS=N for the start-up's rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${PAIRS:-11}
work=${BENCH_DIR:-${TMPDIR:-/tmp}/quorvel-bench}

needed=()
for package in mawk gawk libbenchmark-dev; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    needed+=("$package")
done
if ((${#needed[@]})); then
  if [[ $(id -u) == 0 ]]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${needed[@]}" >/dev/null
  else
    echo "bench: first run: sudo apt-get install ${needed[*]}" >&2
    exit 1
  fi
fi
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
cmake --preset release-static >/dev/null
cmake --build --preset release-static >/dev/null
static_quorvel=$PWD/build/release-static/app/quorvel
build=$PWD/build/bench
quorvel=$build/app/quorvel
awk_script=$PWD/bench/sum.awk

league() {  # league TEAMS [SHAPE]: makes the league once, prints its folder
  local shape=${2:-typical}
  local dir=$work/league-$1${2:+-$2}
  [[ -f $dir/teams.dir ]] || "$build/bench/make_league" "$dir" "$1" 20261222 "$shape"
  echo "$dir"
}

microseconds() { local t=${1/./}; echo $((10#$t)); }

# time_us COMMAND...: the wall time of one run in microseconds; output goes to /dev/null.
time_us() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  echo $(($(microseconds "$end") - $(microseconds "$start")))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

run_quorvel() { "$quorvel" <<<18; }
run_floor() { "$build/bench/floor"; }
run_cat() { cat "${files[@]}"; }
run_mawk() { mawk -f "$awk_script" teams.dir; }
run_gawk() { gawk -f "$awk_script" teams.dir; }

# pair NAME OTHER: quorvel against run_OTHER in interleaved pairs, with run_before (if any)
# untimed before each run.
pair() {
  local name=$1 other=$2 mine=() theirs=() a b
  for ((i = 0; i < pairs; i++)); do
    run_before
    mine+=("$(time_us run_quorvel)")
    run_before
    theirs+=("$(time_us "run_$other")")
  done
  a=$(median "${mine[@]}")
  b=$(median "${theirs[@]}")
  awk -v n="$name" -v o="$other" -v a="$a" -v b="$b" \
    'BEGIN {printf "%-8s quorvel / %-5s = %5.2f   (quorvel %7.1f ms, %s %7.1f ms)\n", n, o, a / b, a / 1000, o, b / 1000}'
}
run_before() { :; }

for shape in typical wide; do
  cd "$(league 10000 "$([[ $shape == wide ]] && echo wide)")"
  mapfile -t files <teams.dir
  cat "${files[@]}" >/dev/null  # into the page cache

  # The awk scripts must do the very same job.
  run_quorvel >/dev/null && cp quorvel.txt "$work/quorvel.out"
  for tool in mawk gawk; do
    "run_$tool" >/dev/null
    cmp -s quorvel.txt "$work/quorvel.out" || { echo "bench: $tool's quorvel.txt differs" >&2; exit 1; }
  done

  echo "$shape league of ${#files[@]} teams, $(du -sh . | cut -f1) on disk; $(nproc) cores; $pairs pairs each"
  others=(floor cat mawk gawk)
  [[ $shape == wide ]] && others=(floor)
  for other in "${others[@]}"; do pair "$shape" "$other"; done
  if [[ $shape == typical ]]; then  # the static program of the Linux archives
    quorvel=$static_quorvel
    pair static floor
    quorvel=$build/app/quorvel
  fi
done

# The typical league as Windows tools save it, in UTF-16 LE with CR LF, against its UTF-8 copy
# with CR LF: the same quorvel.txt, and the cost of decoding.
utf16_dir=$(league 10000 utf16)
utf8_dir=$(league 10000 crlf)
for dir in "$utf8_dir" "$utf16_dir"; do
  cd "$dir"
  cat ./*.txt >/dev/null  # into the page cache
  run_quorvel >/dev/null
done
cmp -s "$utf8_dir/quorvel.txt" "$utf16_dir/quorvel.txt" ||
  { echo "bench: the UTF-16 league's quorvel.txt differs from its UTF-8 copy's" >&2; exit 1; }
echo "the typical league in UTF-16 LE and in UTF-8, both CR LF, $(du -sh "$utf16_dir" | cut -f1) and $(du -sh "$utf8_dir" | cut -f1) on disk"
run_utf8() { cd "$utf8_dir" && run_quorvel; }
cd "$utf16_dir"
pair utf16 utf8

# The same, with the league read from the disk: its pages are dropped before every run.
cd "$(league 10000)"
run_before() { "$build/bench/evict"; }
pairs=${COLD_PAIRS:-5} pair cold floor
run_before() { :; }

# The league sizes take turns, so that drift in the machine's speed falls on all alike.
mkdir -p "$work/league-0" && : >"$work/league-0/teams.dir"
sizes=(0 1000 10000 50000)
declare -A folder runs
for teams in "${sizes[@]}"; do
  folder[$teams]=$( ((teams == 0)) && echo "$work/league-0" || league "$teams")
  (cd "${folder[$teams]}" && mapfile -t files <teams.dir && cat "${files[@]}" /dev/null >/dev/null)
done
for ((i = 0; i < pairs; i++)); do
  for teams in "${sizes[@]}"; do
    cd "${folder[$teams]}"
    runs[$teams]+="$(time_us run_quorvel) "
  done
done
start_up=$(median ${runs[0]})
echo "cost per team, median of $pairs runs (the start-up, $(awk -v t="$start_up" 'BEGIN {printf "%.1f ms", t / 1000}') on an empty league, taken off):"
for teams in "${sizes[@]:1}"; do
  cd "${folder[$teams]}"
  t=$(median ${runs[$teams]})
  peak=$("$build/tools/peak_rss" "$quorvel" <<<18 2>&1 >/dev/null)
  awk -v n="$teams" -v t="$t" -v s="$start_up" -v k="$peak" \
    'BEGIN {printf "  %6d teams: %6.2f us per team, peak resident memory %5.2f MB\n", n, (t - s) / n, k / 1024}'
done

# Start-up. Each round starts each program START_RUNS times from a C loop (bench/starts), the
# programs taking turns; the medians of the rounds' means are compared.
printf '18\n' >"$work/answer"
mkdir -p "$work/league-0" && : >"$work/league-0/teams.dir"
rounds=${START_ROUNDS:-21}
runs=${START_RUNS:-100}
# The programs run from fresh copies side by side: how and when a file was written changes how
# its pages sit in the cache, which shows in a run this short.
# They are stripped, as the archives ship them.
mkdir -p "$work/programs"
strip -o "$work/programs/static" "$static_quorvel"
strip -o "$work/programs/dynamic" "$quorvel"
strip -o "$work/programs/nothing" "$build/bench/nothing"
strip -o "$work/programs/syscalls" "$build/bench/syscalls"
static_quorvel=$work/programs/static
for teams in 0 30; do
  cd "$( ((teams == 0)) && echo "$work/league-0" || league "$teams")"
  programs=("$static_quorvel" "$work/programs/dynamic")
  ((teams == 0)) && programs+=("$work/programs/nothing" "$work/programs/syscalls")
  declare -A means=()
  for ((i = 0; i < rounds; i++)); do
    # The order turns round by round, so that no program always follows the same one.
    for ((j = 0; j < ${#programs[@]}; j++)); do
      program=${programs[(i + j) % ${#programs[@]}]}
      means[$program]+="$("$build/bench/starts" "$runs" "$work/answer" "$program") "
    done
  done
  static=$(median ${means[$static_quorvel]})
  dynamic=$(median ${means[$work/programs/dynamic]})
  echo "start-up on a league of $teams teams, medians of $rounds rounds of $runs runs:"
  awk -v s="$static" -v d="$dynamic" \
    'BEGIN {printf "  static / dynamic    = %5.2f   (static %6.1f us, dynamic %6.1f us)\n", s / d, s, d}'
  if ((teams == 0)); then
    nothing=$(median ${means[$work/programs/nothing]})
    awk -v s="$static" -v n="$nothing" \
      'BEGIN {printf "  static / do-nothing = %5.2f   (do-nothing static C program %6.1f us)\n", s / n, n}'
    calls=$(median ${means[$work/programs/syscalls]})
    awk -v s="$static" -v c="$calls" \
      'BEGIN {printf "  static / syscalls   = %5.2f   (static C program making its system calls %6.1f us)\n", s / c, c}'
  fi
  unset means
done
