// Automatic painting, for the calls whose shapes paint themselves: how a
// shape's path is filled or stroked, with which fill pattern, and whether
// the path survives.  In line, as the lines of the shape's own run.
#pragma once

#include "core/always_inline.h"
#include "core/run.h"

namespace veldris {

// One painting: "fill" or "sk", with the pattern when this kind of painting
// uses it.  The outer bracket confines the pattern's screen and gray to this
// painting unless the other kind uses the pattern too; the inner one, for
// keep_path, brings back the path that the painting consumes.
template <std::size_t N>
VELDRIS_INLINE void paint_with(Run &run, const char (&op)[N], int16_t uses_pattern,
                               int16_t other_uses_pattern) {
  bool pattern = uses_pattern == 1 && ps_state.pattern != 1;
  bool confine = pattern && other_uses_pattern == 0;
  bool keep = ps_state.keep_path == 1;
  if (confine) run.line("gs");
  if (pattern) run.count_line(ps_state.pattern, "sp");
  if (keep) run.line("gs");
  run.line(op);
  if (keep) run.line("gr");
  if (confine) run.line("gr");
}

// The fill or stroke that kind and the painting modes ask for.
VELDRIS_INLINE void painting(Run &run, ps_paint_kind kind) {
  bool fill = kind == 1 || (kind != 0 && ps_state.fill_mode == 1);
  if (fill)
    paint_with(run, "fill", ps_state.pattern_on_fill, ps_state.pattern_on_stroke);
  else
    paint_with(run, "sk", ps_state.pattern_on_stroke, ps_state.pattern_on_fill);
}

// What ps_paint writes, as lines of the caller's run: the painting between
// "cpxy" and "cpm", which keep the current point.
VELDRIS_INLINE void paint(Run &run, ps_paint_kind kind) {
  if (ps_state.draw_mode != 1) return;
  run.line("cpxy");
  painting(run, kind);
  run.line("cpm");
}

}  // namespace veldris

