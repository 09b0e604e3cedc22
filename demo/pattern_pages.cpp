// Test pages 6 and 8: the predefined dash patterns and the fill patterns,
// each numbered, row by row from the bottom of the page.
#include "pages.h"
#include "veldris.h"

void test_dash_patterns() {
  char number[8];
  ps_font("Helvetica", 24, 24);
  ps_text(306, 600, 'c', "Dash Patterns");
  int n = 0;
  double y = 280;
  for (int row = 0; row < 4; ++row, y += 72) {
    double x = 200;
    for (int pass = 0; pass < 2; ++pass, x += 144, ++n) {
      ps_set_dash(n, 1.0, 0);
      ps_line(x, y, x + 72, y);
      ps_itoa(static_cast<int16_t>(n), number, 10);
      ps_text(x + 36, y - 24, 'c', number);  // centred under the line
    }
  }
}

void test_fill_patterns() {
  char number[8];
  ps_font("Helvetica", 24, 24);
  ps_text(306, 600, 'c', "Fill Patterns");
  ps_translate(140, 204, nullptr);
  ps_set_fill(1);
  ps_scale(0.5, 0.5, nullptr);
  int n = 1;
  double r = 1.5;
  for (int row = 0; row < 5; ++row, r += 1.5) {
    double c = 2.0;
    for (int pass = 0; pass < 3; ++pass, c += 2, ++n) {
      ps_set_pattern(n);
      ps_filled_rectangle(72 * c, 72 * r, 72 * c + 72, 72 * r + 72);
      ps_itoa(static_cast<int16_t>(n), number, 10);
      ps_text(72 * c + 36, 72 * r - 18, 'c', number);
    }
  }
}
