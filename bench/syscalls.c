/* The floor for starting quorvel on an empty league: a static C program that makes the system
 * calls of quorvel's own start-up, in its order, and nothing else. It ignores SIGPIPE, opens
 * teams.dir and looks at it, creates quorvel.txt, looks at standard output as stdio does and
 * writes a menu of the same size, looks at standard input and reads the answer, reads the
 * team list, closes both files and gives back the unread input, as stdio does at the exit. */
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  static char menu[529];
  char buffer[4096];
  struct stat status;
  struct termios terminal;
  memset(menu, '-', sizeof menu);
  signal(SIGPIPE, SIG_IGN);
  int teams = open("teams.dir", O_RDONLY);
  if (teams < 0 || fstat(teams, &status) != 0) return 1;
  int sums = open("quorvel.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (sums < 0 || fstat(1, &status) != 0) return 1;
  (void)ioctl(1, TCGETS, &terminal);
  if (write(1, menu, sizeof menu) != (ssize_t)sizeof menu) return 1;
  if (fstat(0, &status) != 0) return 1;
  ssize_t answer = read(0, buffer, sizeof buffer);
  if (answer < 0) return 1;
  if (read(teams, buffer, sizeof buffer) != 0) return 1;
  close(teams);
  if (close(sums) != 0) return 1;
  (void)lseek(0, -1, SEEK_CUR);
  return 0;
}
