/* A document written into memory through a writer of the program's own:
 * the library hands every token and separator to the callback, which keeps
 * them in a growing buffer.  The program then writes the buffer out.
 *
 *   to_memory [output.ps]      (default to_memory.ps) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <veldris.h>

static char *document;
static size_t length, capacity;

/* Returns 0 when the text is kept, nonzero when memory ran out. */
static int keep(const char *text) {
  size_t n = strlen(text);
  if (length + n + 1 > capacity) {
    size_t grown = capacity ? 2 * capacity : 65536;
    char *bigger;
    while (grown < length + n + 1) grown *= 2;
    bigger = realloc(document, grown);
    if (!bigger) return 1;
    document = bigger;
    capacity = grown;
  }
  memcpy(document + length, text, n + 1);
  length += n;
  return 0;
}

int main(int argc, char **argv) {
  FILE *out;
  ps_set_writer(keep);
  /* callback_only 1: no file is opened, the writer gets everything */
  ps_init(1, 1, "In memory", "to_memory.c", "2026-12-22", "Readers", NULL, NULL, 0);
  ps_page_comment(NULL);
  ps_font("Times-Roman", 28, 0);
  ps_text(306, 500, 'c', "Written into memory");
  ps_set_dash(2, 2.0, 0);
  ps_rectangle(150, 450, 462, 560);
  ps_end(1);
  if (ps_error != PS_OK) return 1;

  out = fopen(argc > 1 ? argv[1] : "to_memory.ps", "wb");
  if (!out || fwrite(document, 1, length, out) != length || fclose(out) != 0) return 1;
  printf("%lu bytes\n", (unsigned long)length);
  free(document);
  return 0;
}
