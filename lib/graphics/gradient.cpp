// Gradients: axial and radial smooth shadings with any number of color
// stops, as the paint of later fills, strokes and texts, or painted over
// the whole clip.
#include <cmath>

#include "core/emitter.h"
#include "core/number_format.h"
#include "document/language_level.h"
#include "graphics/color.h"

using namespace veldris;

namespace {

// Offsets and components are written with four decimals whatever the
// precision: steps of 1/10000 keep every color within 1/255 and keep
// stops that lie close together apart.
constexpr int kDecimals = 4;

long tenthousandths(double offset) { return std::lround(offset * 10000); }

bool valid(const ps_gradient *g) {
  if (!g || !g->stops || g->count < 1 || !color_components(g->space)) return false;
  const double coords[6] = {g->x0, g->y0, g->r0, g->x1, g->y1, g->r1};
  for (double c : coords)
    if (!writable(c)) return false;
  if (g->radial && (g->r0 < 0 || g->r1 < 0)) return false;
  double previous = 0;
  for (int i = 0; i < g->count; ++i) {
    const ps_color_stop &stop = g->stops[i];
    if (!(stop.offset >= previous && stop.offset <= 1)) return false;  // NaN fails too
    previous = stop.offset;
    for (int c = 0; c < g->space; ++c)
      if (!writable(stop.color[c])) return false;
  }
  return true;
}

void put_color(Buffer &out, const ps_color_stop &stop, int components) {
  out.append("[ ");
  for (int c = 0; c < components; ++c) {
    put_number(out, stop.color[c], kDecimals);
    out.push(' ');
  }
  out.push(']');
}

// The stops from offset 0 to 1: the first and last colors stand in where
// the caller's stops begin later or end sooner.  Read in place, the
// caller's array in the middle.
class Stops {
 public:
  explicit Stops(const ps_gradient &g)
      : g_(g), before_(tenthousandths(g.stops[0].offset) > 0),
        after_(tenthousandths(g.stops[g.count - 1].offset) < 10000 || g.count == 1) {}
  int count() const { return g_.count + before_ + after_; }
  double offset(int i) const {
    if (before_ && i == 0) return 0;
    if (after_ && i == count() - 1) return 1;
    return g_.stops[i - before_].offset;
  }
  const ps_color_stop &stop(int i) const {
    int at = i - before_;
    return g_.stops[at < 0 ? 0 : at >= g_.count ? g_.count - 1 : at];
  }
  // A piece from stop i to the next, unless it has no width (two stops at
  // one offset: a hard edge), for the bounds between pieces must grow.
  bool piece(int i) const { return tenthousandths(offset(i + 1)) != tenthousandths(offset(i)); }

 private:
  const ps_gradient &g_;
  int before_, after_;
};

// The shading dictionary: a stitching function of one linear piece from
// each stop to the next, over the offsets 0 to 1; the first and last
// colors extend beyond the ends.  One line per piece keeps the lines
// short.  The stops reach from 0 to 1, so one piece at least remains.
void put_shading(Buffer &out, const ps_gradient &g) {
  Stops stops(g);
  out.append(g.radial ? "<< /ShadingType 3 /ColorSpace " : "<< /ShadingType 2 /ColorSpace ");
  out.append(device_space_name(g.space)).append(" /Coords [ ");
  const double coords[] = {g.x0, g.y0, g.r0, g.x1, g.y1, g.r1};
  for (int i = 0; i < 6; ++i) {
    if (!g.radial && (i == 2 || i == 5)) continue;
    put_number(out, coords[i]);
    out.push(' ');
  }
  out.append("] /Extend [ true true ]\n/Function << /FunctionType 3 /Domain [ 0 1 ] /Bounds [ ");
  bool first = true;
  for (int i = 0; i + 1 < stops.count(); ++i) {
    if (!stops.piece(i)) continue;
    if (!first) {
      put_number(out, stops.offset(i), kDecimals);
      out.push(' ');
    }
    first = false;
  }
  out.append("] /Encode [ ");
  for (int i = 0; i + 1 < stops.count(); ++i)
    if (stops.piece(i)) out.append("0 1 ");
  out.append("] /Functions [\n");
  for (int i = 0; i + 1 < stops.count(); ++i) {
    if (!stops.piece(i)) continue;
    out.append("<< /FunctionType 2 /Domain [ 0 1 ] /N 1 /C0 ");
    put_color(out, stops.stop(i), g.space);
    out.append(" /C1 ");
    put_color(out, stops.stop(i + 1), g.space);
    out.append(" >>\n");
  }
  out.append("] >> >>");
}

// Writes before, the shading and after, when the document can take them.
int write_gradient(const ps_gradient *g, const char *before, const char *after) {
  if (ps_state.is_open != 1) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (!valid(g)) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (document_level() < 3) {
    ps_error = PS_ERR_LEVEL;
    return 0;
  }
  Line line;
  line->append(before);
  put_shading(*line, *g);
  line->append(after);
  return emit_line(*line);
}

}  // namespace

extern "C" {

int ps_set_gradient(const ps_gradient *gradient) {
  // The pattern is fixed to the user space in which it is made: the
  // gradient stays where it was asked for, whatever the transforms later.
  return write_gradient(gradient, "<< /PatternType 2 /Shading\n",
                        " >> matrix makepattern /Pattern setcolorspace setcolor");
}

int ps_shfill(const ps_gradient *gradient) { return write_gradient(gradient, "", " shfill"); }

}  // extern "C"
