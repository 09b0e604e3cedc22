// Automatic painting of shapes and fill pattern selection.
//
// Not written yet: both calls keep their signatures and write nothing, so
// that the setters of the painting modes can already call them.
#include "core/internal.h"

extern "C" {

void ps_paint(ps_paint_kind kind) { (void)kind; }

int ps_setpattern(int n) {
  (void)n;
  return 0;
}

}  // extern "C"
