// The line-printer mode: lines of text flowing down the text area of the
// page, a new page when the position passes the bottom.
#include <algorithm>

#include "core/emitter.h"
#include "core/number_format.h"
#include "core/page_setup.h"
#include "geometry/orientation.h"
#include "text/fonts.h"

using namespace veldris;

namespace {

constexpr double kPointsPerInch = 72;
// A little above 1/6 inch: 12.000000000000023 points.
constexpr double kDefaultLeading = 0.166666666666667;

bool inverted() { return ps_state.inverted_y == 1; }

// A self-contained page: a page tool that picks it out of the document
// prints it as it stands there.  The transforms bring the default portrait
// system to the orientation and axis the library keeps.
void write_page_setup() {
  ps_page_comment(nullptr);
  const ps_lp_state_t &lp = ps_lp_state;
  double short_side = std::min(lp.page_width, lp.page_height);
  double long_side = std::max(lp.page_width, lp.page_height);
  write_page_geometry(ps_state.orientation == 2 ? short_side : long_side);
  reselect_font();
}

}  // namespace

extern "C" {

VELDRIS_THREAD_LOCAL ps_lp_state_t ps_lp_state = {
    1, 612, 792, 72, 720, 540, 72, kDefaultLeading * kPointsPerInch, 72, 720, 0, 0, 0, 0};

void ps_lp_set_margins(double left, double top, double right, double bottom) {
  if (!finite({kPointsPerInch * left, kPointsPerInch * top, kPointsPerInch * right,
               kPointsPerInch * bottom}))
    return;
  ps_lp_state_t &lp = ps_lp_state;
  lp.left = kPointsPerInch * left;
  if (inverted()) {
    // The limit mirrors the first baseline: the last line keeps as far from
    // the bottom edge as the first from the top edge.
    lp.top = kPointsPerInch * top + lp.leading;
    lp.bottom = lp.page_height - lp.top;
  } else {
    lp.top = lp.page_height - kPointsPerInch * top - lp.leading;
    lp.bottom = kPointsPerInch * bottom;
  }
  lp.right = lp.page_width - kPointsPerInch * right;
  lp.x = lp.left;
  lp.y = lp.top;
  lp.margin_left = left;
  lp.margin_top = top;
  lp.margin_right = right;
  lp.margin_bottom = bottom;
}

int ps_lp_set_page_size(double width, double height, int orientation) {
  if (!ps_ready(0)) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (!finite({kPointsPerInch * width, kPointsPerInch * height})) return 0;
  ps_lp_state_t &lp = ps_lp_state;
  lp.page_width = kPointsPerInch * width;
  lp.page_height = kPointsPerInch * height;
  lp.orientation = orientation == 2 ? 2 : 1;
  // The page is turned only when it must be; asking for the orientation in
  // force is no failure of this call.
  if (lp.orientation != ps_state.orientation)
    ps_set_orientation(lp.page_width, lp.page_height, lp.orientation);
  ps_lp_set_margins(lp.margin_left, lp.margin_top, lp.margin_right, lp.margin_bottom);
  return 1;
}

void ps_lp_set_leading(double leading) {
  if (!finite({kPointsPerInch * leading})) return;
  ps_lp_state.leading = kPointsPerInch * leading;
}

int ps_lp_init(double width, double height, int orientation) {
  if (!finite({kPointsPerInch * width, kPointsPerInch * height})) return 0;
  bool was_open = ps_ready(0);
  if (!ps_ready(1)) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  // A document the mode opened itself still gets the comment of its first
  // page.
  if (!was_open) ps_page_comment(nullptr);
  ps_lp_set_page_size(width, height, orientation);
  ps_lp_set_leading(kDefaultLeading);
  ps_lp_set_margins(1, 1, 1, 1);
  // Ready: the error word tells of nothing but a write of this call that
  // failed.
  if (ps_error != PS_ERR_WRITE) ps_error = PS_OK;
  return 1;
}

int ps_lp_init_default(void) { return ps_lp_init(8.5, 11, 1); }

void ps_lp_set_position(double x, double y) {
  if (!finite({x, y})) return;
  ps_lp_state_t &lp = ps_lp_state;
  lp.x = x;
  lp.y = y;
  bool past = inverted() ? y > lp.bottom : y < lp.bottom;
  if (!past) return;
  ps_end_page();
  lp.y = lp.top;
  // The interpreter begins the next page in its default portrait system;
  // the page gets its own set-up when something is written on it.
  if (ps_state.is_open) owe_page_setup(write_page_setup);
}

void ps_lp_print(int align, const char *text) {
  if (missing(text)) return;
  ps_lp_state_t &lp = ps_lp_state;
  ps_text(lp.x, lp.y, align, text);
  ps_lp_set_position(lp.x, inverted() ? lp.y + lp.leading : lp.y - lp.leading);
}

void ps_lp_form_feed(void) {
  ps_lp_state_t &lp = ps_lp_state;
  ps_lp_set_position(lp.x, inverted() ? lp.bottom + 1.0 : lp.bottom - 1.0);
}

void ps_lp_home(void) {
  ps_lp_state.x = ps_lp_state.left;
  ps_lp_state.y = ps_lp_state.top;
}

void ps_lp_end(int form_feed) {
  if (form_feed) ps_lp_form_feed();
  ps_lp_home();
  ps_end(0);
}

}  // extern "C"
