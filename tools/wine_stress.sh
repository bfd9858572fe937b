#!/usr/bin/env bash
# Starts quorvel.exe under Wine many times on a one-team league and counts the starts that
# printed nothing, the sign that Wine failed to map the program before it ran. Not run by CI:
# the failure is rare, so a count needs thousands of starts.
#
# usage: wine_stress.sh QUORVEL.EXE [STARTS] [plain|norandom]
#   plain     starts Wine as it is, with address-space randomisation
#   norandom  starts it under setarch -R, as the project's scripts do (the default)
# JOBS=N runs N starts at a time (default 4). The Wine prefix is a fresh one of its own.
set -euo pipefail
exe=$(realpath "$1")
starts=${2:-6000}
mode=${3:-norandom}
jobs=${JOBS:-4}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
case $mode in
  plain) loader=("$wine") ;;
  norandom) loader=(setarch -R "$wine") ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-stress.XXXXXX")
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  # Only the server of our own prefix.
  [[ -d $WINEPREFIX ]] && "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX" "$work/league"
"$wineserver" -p
"${loader[@]}" wineboot --init >/dev/null 2>&1 || true

cd "$work/league"
printf 'Name Age Nat St Tk Ps Sh Ag KAb TAb PAb SAb Gam Sub Min Mom Sav Con Ktk Kps Sht Gls Ass\n' >a.txt
printf -- '----\n' >>a.txt
printf 'P_One 20 eng 1 2 3 4 5 6 7 8 9 10 0 90 0 0 0 1 2 3 4 5\n' >>a.txt
printf 'a.txt\n' >teams.dir

# One start in a folder of its own; prints "silent" when it wrote nothing at all.
one_start() {
  local dir=$work/runs/$1
  mkdir -p "$dir"
  cp a.txt teams.dir "$dir/"
  (cd "$dir" && printf '1\r\n' | "${loader[@]}" "$exe" >out 2>/dev/null) || true
  [[ -s $dir/out ]] || echo silent
  rm -rf "$dir"
}
export -f one_start
export work exe
export loader_words="${loader[*]}"
silent=$(seq "$starts" | xargs -P "$jobs" -I{} bash -c \
  'loader=($loader_words); one_start "$@"' _ {} | grep -c silent || true)
echo "$mode: $silent of $starts starts printed nothing"
