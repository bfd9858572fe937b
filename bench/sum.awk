# What an administrator might write instead: statistic 18 (goals) for every team in teams.dir,
# found by its header name, into quorvel.txt. usage: awk -f sum.awk teams.dir
BEGIN { out = "quorvel.txt"; printf "" > out }
{ for (t = 1; t <= NF; t++) team($t) }
function team(file,    line, lines, n, v, i, col, players, sum) {
  col = 0; players = 0; sum = 0; lines = 0
  while (players < 51 && (getline line < file) > 0) {
    n = split(line, v)
    if (++lines == 1) {
      for (i = 1; i <= n && i <= 31; i++) if (v[i] == "Gls") col = i
      continue
    }
    if (lines == 2 || n < 19) continue
    players++
    if (col && col <= n) sum += int(v[col])
  }
  close(file)
  printf "\n%s %d", file, sum > out
  fflush(out)
  printf "\nIncluded %s", file
}
