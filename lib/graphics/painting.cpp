// Automatic painting, and the painting operators.
#include "graphics/painting.h"

using namespace veldris;

namespace veldris {

VELDRIS_THREAD_LOCAL bool tiling_patterns = false;

}  // namespace veldris

extern "C" {

void ps_paint(ps_paint_kind kind) {
  Run run;
  paint(run, kind);
}

int ps_setpattern(int n) {
  if (n < 0 || n > 15) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  return Run().count_line(n, "sp");
}

void ps_set_draw_mode(int mode) {
  if (mode == 1) {
    ps_state.draw_mode = 1;
    // The path built so far is painted as a shape's would be.  Without a
    // current point there is no path, and "cpxy" would stop the
    // interpreter: the painting is made only when there is one.
    Run run;
    define_patterns(run, 2);
    run.line("{cpxy} stopped not {");
    painting(run, 2);
    run.line("cpm");
    run.line("} if");
  } else if (mode == 0) {
    ps_state.draw_mode = 0;
    ps_newpath();
  }
}

void ps_set_tiling_patterns(int on) { tiling_patterns = on != 0; }

int ps_stroke(void) { return fixed_line("sk"); }

int ps_fill(void) { return fixed_line("fill"); }

}  // extern "C"
