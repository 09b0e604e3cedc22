// Portrait and landscape pages, and the Y axis turned upside down.
#include "geometry/orientation.h"

#include "core/number_format.h"
#include "core/page_setup.h"
#include "core/run.h"

using namespace veldris;

namespace veldris {

void write_page_geometry(double height) {
  bool landscape = ps_state.orientation == 2;
  if (landscape) {
    ps_translate(height, 0, nullptr);
    ps_rotate(90, nullptr);
  }
  if (ps_state.inverted_y == 1) {
    ps_translate(0, height, nullptr);
    ps_scale(1, -1, nullptr);
  }
}

}  // namespace veldris

namespace {

// A page after a page end, in the orientation and axis in force.  In
// landscape the page's height is the short side, about which the default
// system is turned.
void page_geometry_setup() { write_page_geometry(ps_state.page_height); }

}  // namespace

extern "C" {

void ps_set_orientation(double width, double height, int mode) {
  if (mode != 1 && mode != 2) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (mode == ps_state.orientation) {
    ps_error = PS_ERR_SAME_ORIENTATION;
    return;
  }
  if (!finite({width, height})) return;
  // Turning a quarter counter-clockwise about the lower right corner, or
  // clockwise about the upper left; with the axis flipped the two swap.
  bool counter_clockwise = (mode == 2) != (ps_state.inverted_y == 1);
  if (counter_clockwise) {
    ps_translate(height, 0, nullptr);
    ps_rotate(90, nullptr);
  } else {
    ps_translate(0, width, nullptr);
    ps_rotate(-90, nullptr);
  }
  ps_state.orientation = static_cast<uint8_t>(mode);
  ps_state.page_height = height;
  page_geometry = page_geometry_setup;
}

int ps_invert_y(double height) {
  if (!finite({height})) return ps_state.inverted_y;
  ps_translate(0, height, nullptr);
  ps_scale(1, -1, nullptr);
  ps_state.inverted_y = ps_state.inverted_y ? 0 : 1;
  ps_state.page_height = height;
  page_geometry = page_geometry_setup;
  ps_font("Courier", 12.0, 0.0);
  return ps_state.inverted_y;
}

int ps_setmatrix(const double *matrix) {
  if (!matrix) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  // Two blanks after the array, the second of them the operator's own.
  return operator_line(nullptr, 0, matrix, " setmatrix", 10);
}

int ps_initmatrix(void) { return fixed_line("initmatrix"); }

}  // extern "C"
