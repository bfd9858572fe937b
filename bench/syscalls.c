/* The floor for starting quorvel on an empty league: a static C program that makes the system
 * calls of quorvel's own start-up and nothing else. It ignores SIGPIPE, opens teams.dir and looks
 * at it, creates quorvel.txt, writes a menu of the same size, reads the answer, reads the empty
 * team list and closes both files. */
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(void) {
  static char menu[529];
  char buffer[4096];
  struct stat status;
  memset(menu, '-', sizeof menu);
  signal(SIGPIPE, SIG_IGN);
  int teams = open("teams.dir", O_RDONLY);
  if (teams < 0 || fstat(teams, &status) != 0) return 1;
  int sums = open("quorvel.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (sums < 0) return 1;
  if (write(1, menu, sizeof menu) != (ssize_t)sizeof menu) return 1;
  if (read(0, buffer, sizeof buffer) < 0) return 1;
  if (read(teams, buffer, sizeof buffer) != 0) return 1;
  close(teams);
  return close(sums) == 0 ? 0 : 1;
}
