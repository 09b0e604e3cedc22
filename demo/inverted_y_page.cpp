// Test page 9: labels written after every switch of orientation and flip
// of the Y axis, each naming its own coordinates and the state it expects.
// On the sheet every label reads the right way round.
#include "pages.h"
#include "veldris.h"

namespace {

enum Step { kNothing, kInvert, kLandscape, kPortrait };

struct Label {
  Step first, second;  // the calls before the label
  double at;           // the label's x and y
  const char *text;
};

// The page height the Y axis flips about, in the orientation current when
// it flips.
double page_height() { return ps_state.orientation == 2 ? 612 : 792; }

void apply(Step step) {
  switch (step) {
    case kInvert: ps_invert_y(page_height()); break;
    case kLandscape: ps_set_orientation(792, 612, 2); break;
    case kPortrait: ps_set_orientation(612, 792, 1); break;
    case kNothing: break;
  }
}

const Label kLabels[] = {
    {kInvert, kNothing, 72, "A ( 72,  72) INVERTED  Portrait"},
    {kInvert, kNothing, 96, "B ( 96,  96) NO INVERT Portrait"},
    {kInvert, kNothing, 120, "C (120, 120) INVERTED  Portrait"},
    {kLandscape, kNothing, 144, "D (144, 144) INVERTED  Landscape"},
    {kPortrait, kNothing, 168, "E (168, 168) INVERTED  Portrait"},
    {kLandscape, kInvert, 192, "F (192, 192) NO INVERT Landscape"},
    {kPortrait, kInvert, 216, "G (216, 216) INVERTED  Portrait"},
    {kInvert, kNothing, 240, "H (240, 240) NO INVERT Portrait"},
    {kLandscape, kInvert, 264, "I (264, 264) INVERTED Landscape"},
    {kPortrait, kInvert, 288, "J (288, 288) NO INVERT Portrait"},
    {kLandscape, kNothing, 312, "K (312, 312) NO INVERT Landscape"},
    {kPortrait, kNothing, 336, "L (336, 336, NO INVERT Portrait"},
    {kLandscape, kNothing, 360, "M (360, 360) NO INVERT Landscape"},
    {kInvert, kNothing, 384, "N (384, 384, INVERTED  Landscape"},
    {kInvert, kNothing, 408, "O (408, 408, NO INVERT Landscape"},
};

}  // namespace

void test_inverted_y() {
  for (const Label &label : kLabels) {
    apply(label.first);
    apply(label.second);
    ps_text(label.at, label.at, 'l', label.text);
  }
  ps_set_orientation(612, 792, 1);
  ps_font("Helvetica", 14, 14);
  ps_text(306, 36, 'c', "Moving in and out of Portrait / Landscape with an Inverted Y axis");
}
