/* Drops the page cache's copy of teams.dir and of every file it lists, so that the next run
 * reads them from the disk: posix_fadvise(POSIX_FADV_DONTNEED) on each. usage: evict */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static int evict(const char* name) {
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return 1;
  const int failed = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0;
  close(fd);
  return failed;
}

int main(void) {
  FILE* list = fopen("teams.dir", "r");
  char name[4096];
  int failed = 0;
  if (list == NULL) return 1;
  while (fscanf(list, "%4095s", name) == 1) failed |= evict(name);
  fclose(list);
  return failed | evict("teams.dir");
}
