/* A document written into memory through a block sink: the library hands
 * the sink its output a block at a time, with the program's own context,
 * here a growing buffer.  The program then writes the buffer out.
 *
 *   to_memory [output.ps]      (default to_memory.ps) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <veldris.h>

struct buffer {
  char *bytes;
  size_t length, capacity;
};

/* Returns nonzero when the block is kept, 0 when memory ran out. */
static int keep(void *context, const char *data, size_t length) {
  struct buffer *b = context;
  if (b->length + length > b->capacity) {
    size_t grown = b->capacity ? 2 * b->capacity : 65536;
    char *bigger;
    while (grown < b->length + length) grown *= 2;
    bigger = realloc(b->bytes, grown);
    if (!bigger) return 0;
    b->bytes = bigger;
    b->capacity = grown;
  }
  memcpy(b->bytes + b->length, data, length);
  b->length += length;
  return 1;
}

int main(int argc, char **argv) {
  struct buffer document = {NULL, 0, 0};
  FILE *out;
  ps_set_sink(keep, &document);
  /* callback_only 1: no file is opened, the sink gets everything */
  ps_init(1, 1, "In memory", "to_memory.c", "2026-12-22", "Readers", NULL, NULL, 0);
  ps_page_comment(NULL);
  ps_font("Times-Roman", 28, 0);
  ps_text(306, 500, 'c', "Written into memory");
  ps_set_dash(2, 2.0, 0);
  ps_rectangle(150, 450, 462, 560);
  ps_end(1);
  ps_set_sink(NULL, NULL);
  if (ps_error != PS_OK) return 1;

  out = fopen(argc > 1 ? argv[1] : "to_memory.ps", "wb");
  if (!out || fwrite(document.bytes, 1, document.length, out) != document.length ||
      fclose(out) != 0)
    return 1;
  printf("%lu bytes\n", (unsigned long)document.length);
  free(document.bytes);
  return 0;
}
