#!/usr/bin/env bash
# End-to-end cases: each row runs quorvel in a fresh folder holding the fixture rosters, a
# teams.dir and whatever the row's setup makes, feeds it standard input through a pipe, and
# compares the exit status, every byte of standard output and every byte of quorvel.txt.
#
# usage: e2e.sh QUORVEL FIXTURES [CASE-PATTERN]
# QUORVEL_EMULATOR, when set, is put in front of the program (a cross build's runner).
# QUORVEL_TEXT_MODE=windows expects the Windows text mode: every line break written is CR LF,
# and a byte 0x1A ends the file it is read from. QUORVEL_TEXT_MODE=page expects the web page's
# engine (quorvel-cli.mjs): Linux's text, names opened as the page opens them, and no pipes or
# devices, so that the cases that need them are marked as not applicable.
set -u
windows=0
[[ ${QUORVEL_TEXT_MODE:-} == windows ]] && windows=1
page=0
[[ ${QUORVEL_TEXT_MODE:-} == page ]] && page=1
posix=$((!windows && !page))  # pipes, devices and full disks as Linux has them

quorvel=$(realpath "$1")
fixtures=$(realpath "$2")
only=${3:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
not_applicable=0

MENU=$'\nQuorvel+ v3.0\nSum of:'
MENU+=$'\n 1 - Number of players\n 2 - Ages\n 3 - Shot Stopping skills\n 4 - Tackling skills'
MENU+=$'\n 5 - Passing skills\n 6 - Shooting skills\n 7 - Total skills (St+Tk+Ps+Sh)'
MENU+=$'\n 8 - Aggessions\n 9 - St Ability points\n10 - Tk Ability points\n11 - Ps Ability points'
MENU+=$'\n12 - Sh Ability points\n13 - Games\n14 - Saves\n15 - Key tackles\n16 - Key passes'
MENU+=$'\n17 - Shots\n18 - Goals\n19 - Assists\n20 - Disciplinary points\n21 - Man of the matches'
MENU+=$'\n22 - Minutes played\n23 - Goals conceded\n24 - Ability Points (1AB only)'
MENU+=$'\n25 - Fit and Eligible players\n\n--> '
PAUSE=$'\nPress Enter.'
BAD_ANSWER="$MENU"$'\nInput Error !!'"$PAUSE"
NO_TEAMS="Error ! Unable to open file teams.dir$PAUSE"
NO_SUMS="Error ! Unable to open file quorvel.txt$PAUSE"
NO_WRITE="Error ! Unable to write file quorvel.txt$PAUSE"
NONE='<no file>'

# Shows where two byte strings part, as od listings side by side.
byte_diff() {
  diff <(printf '%s' "$1" | od -An -c -w8) <(printf '%s' "$2" | od -An -c -w8) | head -n 20
}

# verdict NAME [PROBLEM...]: counts the case, and shows its problems if it has any.
verdict() {
  local name=$1
  shift
  if (($# == 0)); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    printf '  %s\n' "$@"
  fi
}

# applies NAME KIND: whether the case can run here. KIND posix needs Linux's pipes, devices and
# full disks; pipe needs a pipe of any system. A web page has neither, and says so.
applies() {
  local name=$1 kind=$2
  [[ -n $only && $name != $only ]] && return 1
  if ((page)); then
    echo "N/A $name: a web page has no pipes or devices"
    not_applicable=$((not_applicable + 1))
    return 1
  fi
  [[ $kind == pipe ]] || ((posix))
}

# t NAME STATUS STDIN TEAMS EXPECTED-STDOUT EXPECTED-SUMS [SETUP]
# TEAMS is the text of teams.dir ($NONE: no such file); EXPECTED-SUMS is the text quorvel.txt
# must hold ($NONE: it must not exist; <any>: not compared). SETUP runs in the case's folder
# before the program.
t() {
  local name=$1 status=$2 stdin=$3 teams=$4 want_out=$5 want_sums=$6 setup=${7:-}
  [[ -n $only && $name != $only ]] && return
  if ((windows)); then
    want_out=${want_out//$'\n'/$'\r\n'}
    [[ $want_sums == "$NONE" || $want_sums == '<any>' ]] || want_sums=${want_sums//$'\n'/$'\r\n'}
  fi
  local dir=$work/$name
  mkdir -p "$dir"
  cp -R "$fixtures"/. "$dir"
  [[ $teams == "$NONE" ]] || printf '%s' "$teams" >"$dir/teams.dir"
  if [[ -n $setup ]]; then
    (cd "$dir" && eval "$setup") || { echo "FAIL $name: setup failed"; failed=$((failed + 1)); return; }
  fi
  local out rc sums problems=()
  out=$(cd "$dir" && printf '%s' "$stdin" | ${QUORVEL_EMULATOR:-} "$quorvel"; echo "rc=$?")
  rc=${out##*rc=}
  out=${out%rc=*}
  [[ $rc == "$status" ]] || problems+=("exit status $rc, expected $status")
  [[ $out == "$want_out" ]] || problems+=("standard output differs:"$'\n'"$(byte_diff "$want_out" "$out")")
  if [[ $want_sums == "$NONE" ]]; then
    [[ ! -e $dir/quorvel.txt ]] || problems+=("quorvel.txt exists")
  elif [[ $want_sums != '<any>' ]]; then
    sums=$(cat "$dir/quorvel.txt" 2>/dev/null; echo x)
    sums=${sums%x}
    [[ $sums == "$want_sums" ]] || problems+=("quorvel.txt differs:"$'\n'"$(byte_diff "$want_sums" "$sums")")
  fi
  verdict "$name" ${problems[@]+"${problems[@]}"}
}

# The typical run, and the team list's forms.
t typical 0 $'18\n' $'a.txt\nb.txt\n' "$MENU"$'\nIncluded a.txt\nIncluded b.txt' $'\na.txt 11\nb.txt 7'
t several-per-line-and-twice 0 $'1\n' $' a.txt\tb.txt  a.txt\r\n\n' \
  "$MENU"$'\nIncluded a.txt\nIncluded b.txt\nIncluded a.txt' $'\na.txt 3\nb.txt 2\na.txt 3'
t token-written-as-read 0 $'1\n' './a.txt' "$MENU"$'\nIncluded ./a.txt' $'\n./a.txt 3'
t empty-team-list 0 $'18\n' '' "$MENU" ''
t roster-without-players 0 $'22\n' 'empty.txt' "$MENU"$'\nIncluded empty.txt' $'\nempty.txt 0'
t replaces-an-earlier-run 0 $'25\n' 'a.txt b.txt' "$MENU"$'\nIncluded a.txt\nIncluded b.txt' \
  $'\na.txt 2\nb.txt 1' 'printf "old line\n" >quorvel.txt'

# Sums that depend on the roster's columns.
t total-skills 0 $'7\n' 'a.txt b.txt' "$MENU"$'\nIncluded a.txt\nIncluded b.txt' $'\na.txt 82\nb.txt 52'
t single-ability-column 0 $'24\n' 'a.txt b.txt' "$MENU"$'\nIncluded a.txt\nIncluded b.txt' \
  $'\na.txt -2997\nb.txt 2100'
t missing-minutes 0 $'22\n' 'b.txt' "$MENU"$'\nIncluded b.txt' $'\nb.txt -2'
t no-goals-column-after-goals 0 $'18\n' 'a.txt nogls.txt big.txt nogls.txt' \
  "$MENU"$'\nIncluded a.txt\nIncluded nogls.txt\nIncluded big.txt\nIncluded nogls.txt' \
  $'\na.txt 11\nnogls.txt 0\nbig.txt 6442450941\nnogls.txt 0'
t sum-beyond-32-bits 0 $'18\n' 'big.txt' "$MENU"$'\nIncluded big.txt' $'\nbig.txt 6442450941'
t long-name-with-directory 0 $'18\n' 'clubs/northern/valemoor_united_first_team.txt' \
  "$MENU"$'\nIncluded clubs/northern/valemoor_united_first_team.txt' \
  $'\nclubs/northern/valemoor_united_first_team.txt 7'

# The longest name held, and one byte more, which is refused without an open: both are above
# every path limit and reported whole.
for length in 98304 98305; do
  long_name=$(head -c "$length" /dev/zero | tr '\0' N)
  t "name-of-$length-bytes" 1 $'18\n' "$long_name" \
    "$MENU"'Failed to open file '"$long_name"$'\n'"$PAUSE" ''
done

# Menu answers.
for answer in $'0\n' $'26\n' $'-3\n' $'x\n' '' $'\n\n' $'4294967314\n' $'99999999999999999999\n'; do
  t "rejected-answer-$(printf '%s' "$answer" | od -An -tx1 | tr -d ' \n')" 1 "$answer" 'a.txt' \
    "$BAD_ANSWER" '' 'printf "old line\n" >quorvel.txt'
done
for answer in $'1\n' $'25\n' $'7abc\n' $' \n\n\t 1\n' '1'; do
  t "accepted-answer-$(printf '%s' "$answer" | od -An -tx1 | tr -d ' \n')" 0 "$answer" 'a.txt' \
    "$MENU"$'\nIncluded a.txt' $'\na.txt '"$(case $answer in *25*) echo 2 ;; *7*) echo 82 ;; *) echo 3 ;; esac)"
done

# Failures: each is reported once, then the pause, then status 1.
t no-team-list 1 $'\n' "$NONE" "$NO_TEAMS" "$NONE"
t no-team-list-leaves-sums 1 $'\n' "$NONE" "$NO_TEAMS" 'old line' 'printf "old line" >quorvel.txt'
t team-list-is-a-directory 1 $'\n' "$NONE" "$NO_TEAMS" 'old line' \
  'mkdir teams.dir && printf "old line" >quorvel.txt'
t sums-cannot-be-created 1 $'18\n' 'a.txt' "$NO_SUMS" '<any>' 'mkdir quorvel.txt'
t second-roster-missing 1 $'18\n' 'a.txt missing.txt b.txt' \
  "$MENU"$'\nIncluded a.txtFailed to open file missing.txt\n'"$PAUSE" $'\na.txt 11'
t roster-is-a-directory 1 $'18\n' 'a.txt clubs b.txt' \
  "$MENU"$'\nIncluded a.txtFailed to open file clubs\n'"$PAUSE" $'\na.txt 11'
t dangling-link 1 $'18\n' 'gone.txt' "$MENU"$'Failed to open file gone.txt\n'"$PAUSE" '' \
  'ln -s nowhere.txt gone.txt'
applies sums-on-a-full-disk posix && t sums-on-a-full-disk 1 $'18\n' 'a.txt b.txt' "$MENU$NO_WRITE" '<any>' 'ln -s /dev/full quorvel.txt'
applies sums-on-a-full-disk-no-teams posix && t sums-on-a-full-disk-no-teams 0 $'18\n' '' "$MENU" '<any>' 'ln -s /dev/full quorvel.txt'

# Where the platforms differ, one row states both outcomes:
# tt NAME STATUS STDIN TEAMS LINUX-STDOUT LINUX-SUMS WINDOWS-STDOUT WINDOWS-SUMS [SETUP]
tt() {
  if ((windows)); then
    t "$1" "$2" "$3" "$4" "$7" "$8" "${9:-}"
  else
    t "$1" "$2" "$3" "$4" "$5" "$6" "${9:-}"
  fi
}
tt eof-byte-in-roster 0 $'18\n' 'cut.txt' \
  "$MENU"$'\nIncluded cut.txt' $'\ncut.txt 11' "$MENU"$'\nIncluded cut.txt' $'\ncut.txt 2' \
  "head -c 434 a.txt >cut.txt && printf '\\032' >>cut.txt && tail -c +435 a.txt >>cut.txt"
tt eof-byte-in-team-list 0 $'18\n' $'a.txt b.txt\n\032b.txt\n' \
  "$MENU"$'\nIncluded a.txt\nIncluded b.txt\nIncluded \032b.txt' $'\na.txt 11\nb.txt 7\n\032b.txt 7' \
  "$MENU"$'\nIncluded a.txt\nIncluded b.txt' $'\na.txt 11\nb.txt 7' "cp b.txt $'\\032b.txt'"
t crlf-roster-and-team-list 0 $'18\r\n' $'crlf.txt\r\nb.txt\r\n' \
  "$MENU"$'\nIncluded crlf.txt\nIncluded b.txt' $'\ncrlf.txt 11\nb.txt 7' \
  "sed 's/\$/\\r/' a.txt >crlf.txt"

# Names beyond ASCII. Windows opens a name that is valid UTF-8 by its Unicode form, which Wine
# keeps on disk in UTF-8 under a UTF-8 locale, and any other name in code page 1252; Linux opens
# the bytes as they stand; the web page reads them as Windows does. quorvel.txt and the console
# repeat the bytes as listed.
UTF8_NAME=$'Atl\303\251tico.txt' CP1252_NAME=$'Atl\351tico.txt'
t name-in-utf8 0 $'18\n' "$UTF8_NAME" "$MENU"$'\nIncluded '"$UTF8_NAME" $'\n'"$UTF8_NAME 11" \
  'cp a.txt "$UTF8_NAME"'
if ((windows || page)); then
  t name-in-code-page-1252 0 $'18\n' "$UTF8_NAME $CP1252_NAME" \
    "$MENU"$'\nIncluded '"$UTF8_NAME"$'\nIncluded '"$CP1252_NAME" \
    $'\n'"$UTF8_NAME 11"$'\n'"$CP1252_NAME 11" 'cp a.txt "$UTF8_NAME"'
else
  t name-in-code-page-1252 1 $'18\n' "$UTF8_NAME $CP1252_NAME" \
    "$MENU"$'\nIncluded '"$UTF8_NAME"'Failed to open file '"$CP1252_NAME"$'\n'"$PAUSE" \
    $'\n'"$UTF8_NAME 11" 'cp a.txt "$UTF8_NAME"'
fi
# A name that is not valid UTF-8 (a sequence cut short, an overlong form of "i") is read in the
# code page on Windows: x\303.txt means xÃ.txt and x\301\251.txt means xÁ©.txt. Taking the
# overlong form as UTF-8 would open xi.txt instead.
code_page_files() {
  if ((windows || page)); then
    cp a.txt $'x\303\203.txt' && cp b.txt $'x\303\201\302\251.txt'
  else
    cp a.txt $'x\303.txt' && cp b.txt $'x\301\251.txt'
  fi && cp nogls.txt xi.txt
}
t names-not-utf8 0 $'18\n' $'x\303.txt x\301\251.txt' \
  "$MENU"$'\nIncluded x\303.txt\nIncluded x\301\251.txt' $'\nx\303.txt 11\nx\301\251.txt 7' \
  code_page_files

# How the web page opens a name, as a Mac and Windows do: names and paths compared in Unicode's
# composed form (NFC), so that a name stored decomposed (NFD, as Mac disks have stored them)
# opens from a list that spells it composed and the other way round; else ignoring letter case,
# each character as its single upper case by current Unicode data. Two files that differ only in
# either way make their name open nothing. A name ending in a separator names a folder, and one
# with a drive is absolute: neither opens a file.
if ((page)); then
  NFC_NAME=$'Caf\303\251.txt' NFD_NAME=$'Cafe\314\201.txt'
  t nfd-file-from-nfc-list 0 $'18\n' "$NFC_NAME" "$MENU"$'\nIncluded '"$NFC_NAME" \
    $'\n'"$NFC_NAME 11" 'cp a.txt "$NFD_NAME"'
  t nfc-file-from-nfd-list 0 $'18\n' "$NFD_NAME" "$MENU"$'\nIncluded '"$NFD_NAME" \
    $'\n'"$NFD_NAME 11" 'cp a.txt "$NFC_NAME"'
  t two-normalizations 1 $'18\n' "a.txt $NFC_NAME" \
    "$MENU"$'\nIncluded a.txtFailed to open file '"$NFC_NAME"$'\n'"$PAUSE" $'\na.txt 11' \
    'cp a.txt "$NFC_NAME" && cp b.txt "$NFD_NAME"'
  t other-letter-case 0 $'18\n' $'A.TXT \342\222\266.txt \303\204.TXT' \
    "$MENU"$'\nIncluded A.TXT\nIncluded \342\222\266.txt\nIncluded \303\204.TXT' \
    $'\nA.TXT 11\n\342\222\266.txt 7\n\303\204.TXT 11' \
    $'cp b.txt \342\223\220.txt && cp a.txt \303\244.txt'
  t two-files-but-for-case 1 $'18\n' 'a.txt x.Txt' \
    "$MENU"$'\nIncluded a.txtFailed to open file x.Txt\n'"$PAUSE" $'\na.txt 11' \
    'cp a.txt x.txt && cp b.txt X.TXT'
  t sharp-s-is-not-capital-sharp-s 1 $'18\n' $'STRA\341\272\236E.TXT' \
    "$MENU"$'Failed to open file STRA\341\272\236E.TXT\n'"$PAUSE" '' $'cp a.txt stra\303\237e.txt'
  for name in 'a.txt/' 'a.txt\' 'C:a.txt' 'C:\a.txt' '\\host\a.txt'; do
    t "opens-nothing-${name//[^a-zA-Z]/_}" 1 $'18\n' "$name" \
      "$MENU"'Failed to open file '"$name"$'\n'"$PAUSE" ''
  done
fi

# A byte order mark at the start of the team list or of a roster is skipped, on every platform;
# a second mark, or one cut short, is part of the first name.
MARK=$'\357\273\277' CUT_MARK=$'\357\273'
gls_first() {
  printf '%sGls Name Nat Age St Tk Ps Sh Ag Gam Sav Ktk Kps Sht Ass DP Inj Sus Abl\n--\n' "$2" >"$1"
  printf '%s Ann eng 24 1 12 9 3 7 20 0 14 22 9 6 11 0 0 650\n' 5 6 >>"$1"
}
t list-with-a-mark 0 $'18\n' "$MARK$UTF8_NAME"$'\r\nb.txt\r\n' \
  "$MENU"$'\nIncluded '"$UTF8_NAME"$'\nIncluded b.txt' $'\n'"$UTF8_NAME 11"$'\nb.txt 7' \
  'cp a.txt "$UTF8_NAME"'
t roster-with-a-mark 0 $'18\n' 'marked.txt a.txt' "$MENU"$'\nIncluded marked.txt\nIncluded a.txt' \
  $'\nmarked.txt 11\na.txt 11' 'gls_first marked.txt "$MARK"'
t two-marks-in-list 0 $'18\n' "$MARK${MARK}a.txt" "$MENU"$'\nIncluded '"${MARK}a.txt" \
  $'\n'"${MARK}a.txt 11" 'cp a.txt "${MARK}a.txt"'
t two-marks-in-roster 0 $'18\n' 'marked.txt' "$MENU"$'\nIncluded marked.txt' $'\nmarked.txt 0' \
  'gls_first marked.txt "$MARK$MARK"'
t cut-mark-in-list 1 $'18\n' "${CUT_MARK}a.txt" \
  "$MENU"'Failed to open file '"${CUT_MARK}a.txt"$'\n'"$PAUSE" ''
t cut-mark-in-roster 0 $'18\n' 'marked.txt' "$MENU"$'\nIncluded marked.txt' $'\nmarked.txt 0' \
  'gls_first marked.txt "$CUT_MARK"'

# A file that starts with a UTF-16 mark (FF FE little-endian, FE FF big-endian) is read as the
# UTF-8 of its characters, on every platform and whatever its bytes 0x1A: PowerShell, Notepad
# and spreadsheets write such files. A lone surrogate and a last odd byte read as U+FFFD.
utf16() {  # ORDER FORMAT [ARGUMENT...]: the mark, then the UTF-16 of the printf text
  local order=$1
  shift
  if [[ $order == LE ]]; then printf '\377\376'; else printf '\376\377'; fi
  # shellcheck disable=SC2059
  printf "$@" | iconv -f UTF-8 -t "UTF-16$order"
}
CYRILLIC_NAME=$'\320\232\321\203\320\261\320\260\320\275\321\214.txt'  # Кубань.txt: К is 1A 04
REPLACEMENT=$'\357\277\275'
t powershell-list 0 $'18\n' "$NONE" \
  "$MENU"$'\nIncluded '"$CYRILLIC_NAME"$'\nIncluded '"$UTF8_NAME"$'\nIncluded b.txt' \
  $'\n'"$CYRILLIC_NAME 11"$'\n'"$UTF8_NAME 7"$'\nb.txt 7' \
  'cp a.txt "$CYRILLIC_NAME" && cp b.txt "$UTF8_NAME" &&
   utf16 LE "%s\r\n" "$CYRILLIC_NAME" "$UTF8_NAME" b.txt >teams.dir'
t spreadsheet-roster 0 $'18\n' 'sheet.txt a.txt' "$MENU"$'\nIncluded sheet.txt\nIncluded a.txt' \
  $'\nsheet.txt 11\na.txt 11' \
  'gls_first plain.txt "" && utf16 LE "%s" "$(sed "s/ /\t/g; s/\$/\r/" plain.txt)" >sheet.txt'
t big-endian-roster 0 $'18\n' 'be.txt' "$MENU"$'\nIncluded be.txt' $'\nbe.txt 11' \
  'utf16 BE "%s" "$(cat a.txt)" >be.txt'
t last-odd-byte 1 $'18\n' "$NONE" "$MENU"'Failed to open file a.txt'"$REPLACEMENT"$'\n'"$PAUSE" '' \
  'utf16 LE a.txt >teams.dir && printf A >>teams.dir'
t lone-surrogate 0 $'18\n' "$NONE" "$MENU"$'\nIncluded x'"$REPLACEMENT"'.txt' \
  $'\nx'"$REPLACEMENT"'.txt 11' \
  'cp a.txt "x$REPLACEMENT.txt" && { utf16 LE x && printf "\000\330" && utf16 LE .txt | tail -c +3; } >teams.dir'
t mark-alone 0 $'18\n' "$NONE" "$MENU" '' 'printf "\377\376" >teams.dir'
t mark-alone-in-roster 0 $'18\n' 'be.txt' "$MENU"$'\nIncluded be.txt' $'\nbe.txt 0' \
  'printf "\376\377" >be.txt'

# Pipes, devices and full disks, as Linux has them.
# Only directories are refused: pipes and devices are read like files.
applies device-roster posix && t device-roster 0 $'1\n' '/dev/null' "$MENU"$'\nIncluded /dev/null' $'\n/dev/null 0'
applies pipe-roster posix && t pipe-roster 0 $'18\n' 'p.txt' "$MENU"$'\nIncluded p.txt' $'\np.txt 11' \
  'mkfifo p.txt && { cat a.txt >p.txt & }'

# A team list that is a pipe is summed as it arrives: the writer sends b.txt only once a.txt's
# line is in quorvel.txt, and after its guard of 20 s it gives up and closes without it.
send_after_first_sum() {
  printf 'a.txt\n'
  local tries=0
  until grep -qs 'a.txt 11' quorvel.txt; do
    ((tries++ < 400)) || return
    sleep 0.05
  done
  printf 'b.txt\n'
}
applies list-read-as-it-arrives pipe && t list-read-as-it-arrives 0 $'18\n' "$NONE" "$MENU"$'\nIncluded a.txt\nIncluded b.txt' \
  $'\na.txt 11\nb.txt 7' 'mkfifo teams.dir && { send_after_first_sum >teams.dir & }'

# The pause takes the line break left after the answer, so the program ends at once even while
# standard input stays open.
no_wait() {
  local name=$1 answer=$2 teams=$3
  [[ -n $only && $name != $only ]] && return
  local dir=$work/$name
  mkdir -p "$dir" && cp -R "$fixtures"/. "$dir" && printf '%s' "$teams" >"$dir/teams.dir"
  mkfifo "$dir/stdin"
  (cd "$dir" && timeout 20 ${QUORVEL_EMULATOR:-} "$quorvel" <stdin >stdout; echo $? >rc) &
  local runner=$!
  exec 7>"$dir/stdin"
  printf '%s' "$answer" >&7
  wait $runner
  exec 7>&-
  if [[ $(cat "$dir/rc") == 1 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: exit status $(cat "$dir/rc"), expected 1 without waiting"
  fi
}
no_wait pause-takes-left-line-break-after-bad-answer $'26\n' 'a.txt'
no_wait pause-takes-left-line-break-after-missing-roster $'18\n' 'missing.txt'

# A reader that goes away early: standard output's (a pager, `| head`) is not the run's failure,
# and every team is still summed; quorvel.txt's is, and is reported as a write failure.
reader_gone() {
  local name=$1 want_status=$2 cut=$3
  [[ -n $only && $name != $only ]] && return
  local dir=$work/$name
  mkdir -p "$dir" && cp -R "$fixtures"/. "$dir"
  local k want_sums='' problems=()
  for ((k = 0; k < 3000; k++)); do printf 'a.txt\n'; want_sums+=$'\na.txt 11'; done >"$dir/teams.dir"
  ((windows)) && want_sums=${want_sums//$'\n'/$'\r\n'}
  local status
  if [[ $cut == console ]]; then
    (cd "$dir" && printf '18\n' | ${QUORVEL_EMULATOR:-} "$quorvel" | head -c 20 >/dev/null
      exit "${PIPESTATUS[1]}")
    status=$?
    local sums
    sums=$(cat "$dir/quorvel.txt" 2>/dev/null; echo x)
    [[ ${sums%x} == "$want_sums" ]] ||
      problems+=("quorvel.txt holds $(grep -c . <<<"${sums%x}") lines, expected 3000")
  else
    mkfifo "$dir/quorvel.txt"
    (cd "$dir" && { head -c 1 quorvel.txt >/dev/null & } &&
      printf '18\n' | ${QUORVEL_EMULATOR:-} "$quorvel" >stdout)
    status=$?
    local tail=$NO_WRITE
    ((windows)) && tail=${tail//$'\n'/$'\r\n'}
    [[ $(cat "$dir/stdout"; echo x) == *"$tail"x ]] || problems+=("standard output does not end with the write failure")
  fi
  [[ $status == "$want_status" ]] || problems+=("exit status $status, expected $want_status")
  verdict "$name" ${problems[@]+"${problems[@]}"}
}
reader_gone console-reader-gone 0 console
applies sums-reader-gone posix && reader_gone sums-reader-gone 1 sums

# While the program waits (for the answer, on a roster that blocks, in the pause), everything it
# has reported is already on the console and every reported team's line is in quorvel.txt.
shown_while_waiting() {
  local name=$1 answer=$2 teams=$3 want_out=$4 want_sums=$5
  [[ -n $only && $name != $only ]] && return
  if ((windows)); then
    want_out=${want_out//$'\n'/$'\r\n'}
    want_sums=${want_sums//$'\n'/$'\r\n'}
  fi
  local dir=$work/$name
  mkdir -p "$dir" && cp -R "$fixtures"/. "$dir"
  [[ $teams == "$NONE" ]] || printf '%s' "$teams" >"$dir/teams.dir"
  mkfifo "$dir/stdin" "$dir/blocks.txt"
  (cd "$dir" && exec ${QUORVEL_EMULATOR:-} "$quorvel" <stdin >stdout) &
  local runner=$! out sums tries=0
  exec 7>"$dir/stdin"
  printf '%s' "$answer" >&7
  while ((tries++ < 200)); do
    out=$(cat "$dir/stdout"; echo x)
    sums=$(cat "$dir/quorvel.txt" 2>/dev/null || printf '%s' "$NONE"; echo x)
    [[ ${out%x} == "$want_out" && ${sums%x} == "$want_sums" ]] && break
    sleep 0.05
  done
  kill "$runner" 2>/dev/null
  wait "$runner" 2>/dev/null
  exec 7>&-
  if [[ ${out%x} == "$want_out" && ${sums%x} == "$want_sums" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    byte_diff "$want_out" "${out%x}" | sed 's/^/  /'
    byte_diff "$want_sums" "${sums%x}" | sed 's/^/  /'
  fi
}
shown_while_waiting menu-before-the-answer '' 'a.txt' "$MENU" ''
applies teams-before-a-blocking-roster posix && shown_while_waiting teams-before-a-blocking-roster $'18\n' 'a.txt b.txt blocks.txt' \
  "$MENU"$'\nIncluded a.txt\nIncluded b.txt' $'\na.txt 11\nb.txt 7'
shown_while_waiting pause-prompt-before-the-wait '' "$NONE" "$NO_TEAMS" "$NONE"

echo "e2e: $passed passed, $failed failed, $not_applicable not applicable"
((failed == 0 && passed > 0))
