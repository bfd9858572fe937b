/* Starts a program RUNS times, one after the other, each with INPUT as its standard input and
 * its standard output thrown away, and prints the mean wall time of a run in microseconds. A
 * run that does not end with status 0 fails the measurement. Timing from a C loop leaves out
 * the shell's own fork, which would be a good part of a short run.
 * usage: starts RUNS INPUT PROGRAM [ARGUMENT...] */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: starts RUNS INPUT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const long runs = strtol(argv[1], NULL, 10);
  const double start = now_us();
  for (long i = 0; i < runs; ++i) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, argv[2], O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int status;
    if (posix_spawn(&child, argv[3], &files, NULL, argv + 3, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "starts: %s did not run to a clean end\n", argv[3]);
      return 1;
    }
    posix_spawn_file_actions_destroy(&files);
  }
  printf("%.1f\n", (now_us() - start) / (double)runs);
  return 0;
}
