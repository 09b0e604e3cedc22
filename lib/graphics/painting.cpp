// Automatic painting, and the painting operators.
#include "graphics/painting.h"

using namespace veldris;

extern "C" {

void ps_paint(ps_paint_kind kind) {
  Run run;
  paint(run, kind);
}

int ps_setpattern(int n) { return Run().count_line(n, "sp"); }

int ps_stroke(void) { return fixed_line("sk"); }

int ps_fill(void) { return fixed_line("fill"); }

}  // extern "C"
