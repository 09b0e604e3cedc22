/* The public header in a C translation unit: C programs use the library
 * through the same declarations. */
#include "veldris.h"

static int c_captured;

static int count_texts(const char *text) {
  (void)text;
  ++c_captured;
  return 0;
}

int veldris_header_c99_check(void) {
  ps_point points[2] = {{0.0, 0.0}, {72.0, 72.0}};
  ps_loop_frame frame = {0, 0, 0, 0, 15, 0, 0};
  int16_t error;
  (void)points;
  (void)frame;
  c_captured = 0;
  ps_set_writer(count_texts);
  if (!ps_init(1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0)) return -1;
  ps_setgray(0.5);
  ps_font("Helvetica", 12.0, 0.0);
  ps_end(1);
  error = ps_error;
  ps_set_writer(NULL);
  return error == PS_OK && ps_state.is_open == 0 && c_captured > 0 ? 1 : 0;
}
