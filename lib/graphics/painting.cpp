// Automatic painting: how a shape's path is filled or stroked, with which
// fill pattern, and whether the path survives.
#include "core/internal.h"

using namespace veldris;

namespace veldris {

namespace {

// One painting: "fill" or "sk", with the pattern when this kind of painting
// uses it.  The outer bracket confines the pattern's screen and gray to this
// painting unless the other kind uses the pattern too; the inner one, for
// keep_path, brings back the path that the painting consumes.
void paint_with(const char *op, int16_t uses_pattern, int16_t other_uses_pattern) {
  bool pattern = uses_pattern == 1 && ps_state.pattern != 1;
  bool confine = pattern && other_uses_pattern == 0;
  bool keep = ps_state.keep_path == 1;
  if (confine) ps_gsave();
  if (pattern) ps_setpattern(ps_state.pattern);
  if (keep) ps_gsave();
  ps_emit_line(op);
  if (keep) ps_grestore();
  if (confine) ps_grestore();
}

}  // namespace

void ps_paint_fill() {
  paint_with("fill", ps_state.pattern_on_fill, ps_state.pattern_on_stroke);
}

void ps_paint_stroke() {
  paint_with("sk", ps_state.pattern_on_stroke, ps_state.pattern_on_fill);
}

}  // namespace veldris

extern "C" {

void ps_paint(ps_paint_kind kind) {
  if (ps_state.draw_mode != 1) return;
  fixed_line("cpxy");
  bool fill = kind == 1 || (kind != 0 && ps_state.fill_mode == 1);
  if (fill)
    ps_paint_fill();
  else
    ps_paint_stroke();
  fixed_line("cpm");
}

int ps_setpattern(int n) {
  Line line;
  put_int(*line, n);
  line->append(" sp");
  return emit_line(*line);
}

int ps_stroke(void) { return fixed_line("sk"); }

int ps_fill(void) { return fixed_line("fill"); }

}  // extern "C"
