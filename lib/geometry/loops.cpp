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

// A scale factor of one axis: 1 (the axis unscaled) for a factor that does
// not matter or that would be written as 0, so that the matrix never
// becomes singular.
double axis_factor(double value) {
  return matters(value) && as_written(value) != 0 ? value : 1.0;
}

// An open loop's frame, and the page geometry from before the loop, which
// the loop's end brings back: its "gr" restores the page's matrix.  The
// state's list holds the frame, the first member.
struct Loop {
  ps_loop_frame frame;
  uint8_t orientation, inverted_y;
  double page_height;
};

}  // namespace

extern "C" {

int ps_repeat(double x, double y, int count, double angle, double dx, double dy, double sx,
              double sy) {
  if (ps_state.is_open != 1) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (ps_state.loop_depth >= PS_MAX_LOOP_DEPTH || ps_state.loop_depth < 0) return 0;
  // "repeat" takes no negative count.
  if (count < 0) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (!finite({x, y, angle, dx, dy, sx, sy})) return 0;
  auto *loop = static_cast<Loop *>(mem_alloc(sizeof(Loop)));
  if (!loop) return 0;
  *loop = {{x, y, dx, dy, angle, sx, sy}, ps_state.orientation, ps_state.inverted_y,
           ps_state.page_height};
  ps_state.loop_frames[ps_state.loop_depth] = &loop->frame;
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
  const Loop loop = *reinterpret_cast<Loop *>(slot);
  const ps_loop_frame &frame = loop.frame;
  mem_free(slot);
  slot = nullptr;
  if (matters(frame.dx) || matters(frame.dy)) ps_translate(frame.dx, frame.dy, nullptr);
  if (matters(frame.angle)) ps_rotate(frame.angle, nullptr);
  if (matters(frame.sx) || matters(frame.sy))
    ps_scale(axis_factor(frame.sx), axis_factor(frame.sy), nullptr);
  Line line;
  line->append("} repeat % end loop depth ");
  put_int(*line, depth);
  emit_line(*line);
  ps_grestore();
  // The page's matrix is the one before the loop again, whatever the body
  // turned or flipped: so are the library's orientation and axis.
  ps_state.orientation = loop.orientation;
  ps_state.inverted_y = loop.inverted_y;
  ps_state.page_height = loop.page_height;
  ps_moveto(frame.x, frame.y);
}

}  // extern "C"
