// Test page 2: text placed against a rule, squeezed, rotated, and a
// justified paragraph with its credit.
#include "pages.h"
#include "veldris.h"

namespace {

const char kParagraph[] =
    "PostScript grew from research on device independent printing that two engineers "
    "carried to a company of their own in 1982.  Its compact stack machine could run "
    "inside a laser printer, yet every page it described looked identical on any device.  "
    "Within years it had become the language of desktop publishing, and its model of "
    "paths and outline fonts still informs graphics.";
const char kAttribution[] = "Hanna Lindqvist, Tobias Vanderkamp";
const char kSource[] = "Printing Without Plates, A Short History of Page Type";

}  // namespace

void test_text() {
  ps_translate(0, 100, nullptr);
  ps_line(100, 300, 100, 600);
  ps_font("Helvetica", 14, 0);
  ps_text(100, 410, 'l', "LEFT");
  ps_text(100, 430, 'r', "RIGHT");
  ps_text(100, 450, 'c', "CENTER");
  ps_rectangle(100, 200, 200, 400);
  ps_text_fit(100, 204, 'l', 40, "Squeeze to");
  ps_text_fit(200, 204, 'r', 50, "Fit Horizontally");
  ps_text_rotfit(150, 300, 'c', 196, 90, "Rotate and Squeeze Text to Fit on an Angle");
  ps_text_rot(105, 600, 'r', 160, "Left, Center, or Right Justify Text at any Angle");
  ps_translate(0, -100, nullptr);
  ps_font("Times-Roman", 20, 0);
  ps_text_rotfit(408, 216, 'c', 396, 270, "Say Hello to the world of PostScript");
  ps_line(100, 175, 310, 175);
  ps_paragraph("Times-Roman", 10, 10, 100, 175, 12, 310, 'j', kParagraph);
  ps_font("Times-Italic", 12, 12);
  ps_text(310, 60, 'r', kAttribution);
  ps_font("Times-Italic", 8, 8);
  ps_text(310, 48, 'r', kSource);
}
