// Test 3: the line-printer mode in landscape, in portrait with the Y axis
// inverted, and in landscape again, forty lines on one sheet.  It ends its
// document itself.
#include "pages.h"
#include "veldris.h"

void test_line_printer() {
  ps_lp_init(11, 8.5, 2);
  ps_font("Helvetica", 14, 14);
  for (int i = 0; i < 10; ++i) ps_lp_print('l', "Hello, Landscape ASCII Mode");
  ps_invert_y(612);
  ps_lp_set_page_size(8.5, 11, 1);
  ps_lp_set_leading(0.3);
  ps_font("Helvetica", 20, 20);
  for (int i = 0; i < 10; ++i) ps_lp_print('l', "Now Portrait ASCII Mode With an Inverted Y Axis");
  ps_lp_set_page_size(11, 8.5, 2);
  // Ten blank lines carry the last section past the first one.
  for (int i = 0; i < 10; ++i) ps_lp_print('l', "");
  for (int i = 0; i < 10; ++i) ps_lp_print('l', "Now Landscape Again in ASCII Mode");
  ps_lp_end(0);
}
