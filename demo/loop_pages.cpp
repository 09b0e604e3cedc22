// Test pages 4 and 5: eighteen blocks of hairlines from one line inside
// three nested repeat loops, and hairlines without and with the pixel lock.
#include "pages.h"
#include "veldris.h"

void test_looping() {
  ps_font("Times-Roman", 14, 14);
  ps_text_rot(468, 396, 'c', 90, "Nested Repeat");
  ps_text_rot(486, 396, 'c', 90, "of ps_moveto(50,50) and ps_lineto(100,50)");
  ps_set_pixel_lock(1);
  ps_setlinewidth(0.001);
  ps_repeat(0, 0, 6, 0, 60, 0, 0, 0);
  ps_repeat(0, 0, 3, 0, 0, 225, 0, 0);
  ps_repeat(0, 0, 100, 0, 0, 2, 0, 0);
  ps_moveto(50, 50);
  ps_lineto(100, 50);
  for (int i = 0; i < 3; ++i) ps_end_repeat();
}

namespace {

void fifty_hairlines() {
  for (int k = 0; k < 100; k += 2) {
    ps_moveto(-150, k - 50);
    ps_lineto(-200, k - 50);
  }
}

// Fifty hairlines 2 points apart, drawn from right to left, with their
// captions, around (306, y) and with the pixel lock as given.
void hairline_block(int lock, double y, const char *caption, const char *notice) {
  ps_set_pixel_lock(lock);
  ps_gsave();
  ps_setlinewidth(0.001);
  ps_translate(306, y, nullptr);
  ps_text(0, 0, 'l', caption);
  ps_text(0, -20, 'l', notice);
  fifty_hairlines();
  ps_grestore();
}

}  // namespace

void test_pixel_lock() {
  ps_font("AvantGarde-Demi", 14, 14);
  hairline_block(0, 396, ".001 linewidth WITHOUT pixel lock", "Notice the uneven linewidths");
  hairline_block(1, 596, ".001 linewidth WITH pixel lock", "Notice the even linewidths");
}
