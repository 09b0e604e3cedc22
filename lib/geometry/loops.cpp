// Repeat loops: a block of page content that the printer runs count times,
// moving, turning and scaling the coordinate system after every pass.
#include <cmath>

#include "core/buffer.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"

using namespace veldris;

namespace {

// Values of 0.01 or less stand for no transformation at all.
bool matters(double value) { return std::fabs(value) > 0.01; }

}  // namespace

extern "C" {

int ps_repeat(double x, double y, int count, double angle, double dx, double dy, double sx,
              double sy) {
  if (ps_state.loop_depth >= PS_MAX_LOOP_DEPTH || ps_state.loop_depth < 0) return 0;
  if (!finite({x, y, angle, dx, dy, sx, sy})) return 0;
  auto *frame = static_cast<ps_loop_frame *>(mem_alloc(sizeof(ps_loop_frame)));
  if (!frame) return 0;
  *frame = {x, y, dx, dy, angle, sx, sy};
  ps_state.loop_frames[ps_state.loop_depth] = frame;
  ps_gsave();
  ps_translate(x, y, nullptr);
  ++ps_state.loop_depth;
  Line line;
  put_int(*line, count);
  line->append(" { % loop depth ");
  put_int(*line, ps_state.loop_depth);
  emit_line(*line);
  ps_moveto(0, 0);
  return 1;
}

void ps_end_repeat(void) {
  if (ps_state.loop_depth <= 0) return;
  int depth = ps_state.loop_depth--;
  ps_loop_frame *&slot = ps_state.loop_frames[ps_state.loop_depth];
  const ps_loop_frame frame = *slot;
  mem_free(slot);
  slot = nullptr;
  if (matters(frame.dx) || matters(frame.dy)) ps_translate(frame.dx, frame.dy, nullptr);
  if (matters(frame.angle)) ps_rotate(frame.angle, nullptr);
  if (matters(frame.sx) || matters(frame.sy)) ps_scale(frame.sx, frame.sy, nullptr);
  Line line;
  line->append("} repeat % end loop depth ");
  put_int(*line, depth);
  emit_line(*line);
  ps_grestore();
  ps_moveto(frame.x, frame.y);
}

}  // extern "C"
