// Test page 1: shapes that paint themselves, and the sixteen fill patterns.
#include <initializer_list>

#include "pages.h"
#include "veldris.h"

namespace {

const ps_point kUnitSquare[] = {{1, 0}, {0, 1}, {-1, 0}};
const ps_point kZigzag[] = {{72, 72}, {-72, 72}, {72, 72}};

// A square of side size with its lower left corner at (x, y).
void draw_square(double x, double y, double size) {
  ps_point steps[3];
  for (int i = 0; i < 3; ++i) steps[i] = {kUnitSquare[i].x * size, kUnitSquare[i].y * size};
  ps_moveto(x, y);
  ps_rpolyline(3, steps, 1);
}

}  // namespace

void test_graphics() {
  ps_set_pattern(3);
  ps_set_pattern(1);  // back to solid: the page starts from a known halftone
  ps_set_fill(0);
  ps_line(504, 36, 306, 756);
  ps_lineto(36, 36);  // from where the first line ended: an inverted V
  ps_arc(144, 600, 0, 270, 36);
  ps_arc(144, 720, 0, 360, 36);
  draw_square(108, 684, 72);
  ps_set_fill(1);
  ps_arc(468, 648, 0, 360, 10);
  ps_set_fill(0);
  for (double rotation : {0.0, 45.0, 135.0}) ps_ellipse(468, 648, 0, 360, 36, 72, rotation);
  ps_set_fill(1);
  for (int i = 0; i < 16; ++i) {
    ps_set_pattern(i);
    ps_filled_rectangle(36 * i, 36, 36 * i + 36, 36 * i + 36);
  }
  ps_point zigzag[3] = {kZigzag[0], kZigzag[1], kZigzag[2]};
  ps_moveto(306, 396);
  ps_rpolyline(3, zigzag, 1);
}
