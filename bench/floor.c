/* The yardstick: what any program that reads every listed roster must spend at least. For each
 * name in teams.dir it opens the file, reads it whole with one large read, counts its
 * white-space-separated tokens eight bytes a step, closes it and writes one flushed line. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static unsigned char buffer[1 << 20];

/* One bit per byte (bit 0 of each byte): set where the byte is above ' '. */
static uint64_t not_blank(uint64_t word) {
  const uint64_t high = 0x8080808080808080ULL;
  return ((((word & ~high) + 0x5F5F5F5F5F5F5F5FULL) | word) & high) >> 7;
}

static long count_tokens(const unsigned char* p, size_t size) {
  long tokens = 0;
  uint64_t before = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    memcpy(&word, p + i, 8);
    const uint64_t inside = not_blank(word);
    tokens += __builtin_popcountll(inside & ~((inside << 8) | before));
    before = inside >> 56;
  }
  for (; i < size; ++i) {
    const uint64_t inside = p[i] > ' ';
    tokens += (long)(inside & ~before);
    before = inside;
  }
  return tokens;
}

int main(void) {
  FILE* list = fopen("teams.dir", "r");
  FILE* out = fopen("floor.txt", "w");
  char name[4096];
  if (list == NULL || out == NULL) return 1;
  while (fscanf(list, "%4095s", name) == 1) {
    const int fd = open(name, O_RDONLY);
    if (fd < 0) return 1;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got < 0) return 1;
    fprintf(out, "\n%s %ld", name, count_tokens(buffer, (size_t)got));
    fflush(out);
  }
  fclose(list);
  return fclose(out) != 0;
}
