// One-line operators of the graphics state, transforms and clipping.
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/literal.h"
#include "core/page_resources.h"
#include "core/run.h"

using namespace veldris;

extern "C" {

int ps_show_top(void) { return fixed_line("show"); }

int ps_rmoveto(double dx, double dy) { return operator_line("rm", dx, dy); }
int ps_newpath(void) { return fixed_line("np"); }
int ps_closepath(void) { return fixed_line("ep"); }
int ps_showpage(void) { return fixed_line("showpage"); }
int ps_setgray(double g) { return operator_line("sg", g); }
int ps_setflat(double f) { return operator_line("setflat", f); }
int ps_setlinewidth(double w) { return operator_line("sl", w); }
int ps_setlinecap(int n) { return int_line(n, "setlinecap", 10); }
int ps_setlinejoin(int n) { return int_line(n, "setlinejoin", 11); }
int ps_setmiterlimit(double v) { return operator_line("setmiterlimit", v); }
int ps_clip(void) { return fixed_line("clip"); }
int ps_initclip(void) { return fixed_line("initclip"); }
int ps_initgraphics(void) { return fixed_line("initgraphics"); }
int ps_gsave(void) { return fixed_line("gs"); }
int ps_grestore(void) { return fixed_line("gr"); }
int ps_save(void) {
  resources_saved();
  return fixed_line("save");
}
int ps_restore(void) {
  resources_restored();
  return fixed_line("restore");
}

int ps_translate(double x, double y, const double *matrix) {
  // With the pixel lock on, the prolog's "tr" hands its operands to
  // "transform", which would take the matrix as its own and translate the
  // page.  The matrix form therefore calls the operator itself, which
  // returns the translated matrix and leaves the page alone.
  const double operands[] = {x, y};
  const char *op = matrix ? "translate" : "tr";
  return operator_line(operands, 2, matrix, op, std::strlen(op));
}

int ps_rotate(double angle, const double *matrix) {
  const double operands[] = {angle};
  return operator_line(operands, 1, matrix, "rot", 3);
}

int ps_scale(double sx, double sy, const double *matrix) {
  const double operands[] = {sx, sy};
  return operator_line(operands, 2, matrix, "sc", 2);
}

}  // extern "C"
