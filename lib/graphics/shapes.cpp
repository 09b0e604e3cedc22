// Path operators and the shapes that paint themselves.
#include "graphics/painting.h"

#include <cmath>

using namespace veldris;

namespace {

bool automatic() { return ps_state.draw_mode == 1; }

// "np" begins a shape of its own only in automatic mode; in manual mode the
// shape adds to the caller's path.
VELDRIS_INLINE void begin_shape(Run &run) {
  if (automatic()) run.line("np");
}

// The points of a polyline or Bezier chain as an array literal, five pairs
// to a line.  The array is opened here; the caller closes it.
void point_block(const ps_point *points, int first, int count) {
  fixed_line("[");
  for (int i = first; i < count; ++i) {
    Line pair;
    put_number(*pair, points[i].x);
    pair->push(' ');
    put_number(*pair, points[i].y);
    emit(*pair);
    if ((i - first) % 5 == 4 || i == count - 1) fixed_line("");
  }
}

// Point arrays are streamed a token at a time: every number is checked
// before the first is written, so that a refused point cannot leave half a
// block in the document.
bool points_usable(const ps_point *points, int count) {
  if (count > 0 && !points) {
    ps_error = PS_ERR_ARGUMENT;
    return false;
  }
  for (int i = 0; i < count; ++i)
    if (!finite({points[i].x, points[i].y})) return false;
  return true;
}

int count_line(int count, std::initializer_list<double> numbers, const char *op,
               const char *before = "") {
  Line line;
  line->append(before);
  put_int(*line, count);
  for (double n : numbers) line->push(' '), put_number(*line, n);
  line->push(' ').append(op);
  return emit_line(*line);
}

// The path of a polygon's points: the first is where "p" starts, the
// others stand in the array before it.
void polygon_path(int count, const ps_point *points) {
  point_block(points, 1, count);
  fixed_line("]");
  count_line(count - 1, {points[0].x, points[0].y}, "p");
}

void finish(int closed, ps_paint_kind kind) {
  Run run;
  if (closed) run.line("ep");
  paint(run, kind);
}

}  // namespace

extern "C" {

int ps_moveto(double x, double y) { return operator_line("m", x, y); }
int ps_lto(double x, double y) { return operator_line("lto", x, y); }
int ps_rlt(double dx, double dy) { return operator_line("rlt", dx, dy); }

int ps_curveto(double x1, double y1, double x2, double y2, double x3, double y3) {
  return operator_line("curveto", x1, y1, x2, y2, x3, y3);
}

int ps_arc_op(double x, double y, double r, double a1, double a2) {
  return operator_line("arc", x, y, r, a1, a2);
}

int ps_arcn_op(double x, double y, double r, double a1, double a2) {
  return operator_line("arcn", x, y, r, a1, a2);
}

int ps_arcto_op(double x1, double y1, double x2, double y2, double r) {
  return operator_line("arcto", x1, y1, x2, y2, r);
}

void ps_line(double x1, double y1, double x2, double y2) {
  if (!finite({x1, y1, x2, y2})) return;
  Run run;
  begin_shape(run);
  run.operator_line("m", x1, y1);
  run.operator_line("lto", x2, y2);
  paint(run, 0);
}

void ps_lineto(double x, double y) {
  if (!finite({x, y})) return;
  Run run;
  run.operator_line("lto", x, y);
  paint(run, 0);
}

void ps_rlineto(double dx, double dy) {
  if (!finite({dx, dy})) return;
  Run run;
  run.operator_line("rlt", dx, dy);
  paint(run, 0);
}

void ps_rectangle(double x1, double y1, double x2, double y2) {
  if (!finite({x1, y1, x2, y2})) return;
  Run run;
  begin_shape(run);
  run.operator_line("m", x1, y1);
  run.operator_line("lto", x1, y2);
  run.operator_line("lto", x2, y2);
  run.operator_line("lto", x2, y1);
  run.line("ep");
  paint(run, 2);
}

void ps_filled_rectangle(double x1, double y1, double x2, double y2) {
  int16_t fill_mode = ps_state.fill_mode;
  int16_t pattern_on_fill = ps_state.pattern_on_fill;
  ps_state.fill_mode = 1;
  ps_state.pattern_on_fill = 1;
  ps_rectangle(x1, y1, x2, y2);
  ps_state.fill_mode = fill_mode;
  ps_state.pattern_on_fill = pattern_on_fill;
}

void ps_arc(double x, double y, double a1, double a2, double r) {
  if (!finite({x, y, a1, a2, r})) return;
  Run run;
  begin_shape(run);
  run.operator_line("arc", x, y, r, a1, a2);
  paint(run, 2);
}

void ps_ellipse(double x, double y, double a1, double a2, double rx, double ry, double rot) {
  if (!finite({x, y, a1, a2, rx, ry, rot})) return;
  // A circle squeezed along one axis.  The squeeze stretches the shorter
  // radius to the longer, so that its factor is at least 1 and never
  // written as 0; a factor the interpreter cannot hold (a zero radius, or
  // radii too far apart) is refused.
  bool tall = std::fabs(ry) >= std::fabs(rx);
  double radius = tall ? rx : ry;
  double factor = tall ? ry / rx : rx / ry;
  if (radius == 0) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (!finite({factor})) return;
  Run run;
  run.line("np");
  // The page's matrix waits on the operand stack and is set back after the
  // arc: the coordinate system comes back exactly, and the painting is made
  // in the page's own coordinates, the line as wide all round.
  run.line("matrix currentmatrix");
  run.operator_line("tr", x, y);
  run.operator_line("rot", rot);
  if (tall)
    run.operator_line("sc", 1.0, factor);
  else
    run.operator_line("sc", factor, 1.0);
  run.operator_line("arc", 0.0, 0.0, radius, a1, a2);
  run.line("setmatrix");
  paint(run, 2);
  bool keep = ps_state.keep_path == 1;
  if (keep) run.line("gs");
  if (ps_state.fill_mode == 1)
    run.line("fill");
  else
    run.line("sk");
  if (keep) run.line("gr");
}

void ps_curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
              double y3) {
  if (!finite({x0, y0, x1, y1, x2, y2, x3, y3})) return;
  Run run;
  begin_shape(run);
  run.operator_line("m", x0, y0);
  run.operator_line("curveto", x1, y1, x2, y2, x3, y3);
  paint(run, 2);
}

void ps_polyline(int count, const ps_point *points, int closed) {
  // The first point is where the line starts: without one there is nothing
  // to draw.
  if (count < 1) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (!points_usable(points, count)) return;
  // It starts at a point of its own, so in automatic mode it is a shape of
  // its own: a path kept from an earlier painting is not painted with it.
  if (automatic()) fixed_line("np");
  polygon_path(count, points);
  finish(closed, 2);
}

void ps_rpolyline(int count, const ps_point *points, int closed) {
  // A negative count would reach "repeat", which the interpreter rejects.
  if (count < 0) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (!points_usable(points, count)) return;
  point_block(points, 0, count);
  fixed_line("]");
  count_line(count, {}, "rp");
  finish(closed, 2);
}

void ps_bezier(double x0, double y0, int count, const ps_point *points, int closed) {
  if (count < 0) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (!points_usable(points, count) || !finite({x0, y0})) return;
  if (automatic()) fixed_line("np");
  point_block(points, 0, count);
  count_line(count / 3, {x0, y0}, "bez", "] ");
  finish(closed, 2);
}

void ps_clip_polygon(int count, const ps_point *points) {
  if (count < 3 || !points_usable(points, count)) return;
  ps_newpath();
  ps_initclip();
  polygon_path(count, points);
  ps_closepath();
  ps_clip();
  ps_newpath();
}

}  // extern "C"
