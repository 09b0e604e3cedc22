// Handing documents to Ghostscript, the tests' stand-in for a printer.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace test {

// A number as the interpreter prints it, read whatever the locale (0 when
// there is none).
double number(const std::string &text);

// Renders the document at path on the given device; extra arguments go
// before the file.
Outcome ghostscript(const std::string &path, const std::string &device = "nullpage",
                    const std::vector<std::string> &extra = {});

// Empty when Ghostscript renders the document without a PostScript error,
// otherwise what it reported.
std::string render_errors(const std::string &path);

// Renders a document given as text.
std::string render_errors_of_text(const std::string &document);

// A run of text as Ghostscript placed it: the page (from 1), the start and
// end of its baseline in points from the lower left corner of a letter
// sheet (whole points), its characters and its size.
struct TextRun {
  int page = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string text;
  double size = 0;
};
std::vector<TextRun> text_runs(const std::string &path);

// Where each text shown ends along its baseline (x in user space): the
// interpreter reports its current point after every show, widthshow, xshow,
// xyshow and cshow (not after the shows of the glyphs inside a cshow).
// The interpreter keeps the current point in fractions of the
// device's pixels: texts of many glyphs are measured at a high resolution.
std::vector<double> shown_line_ends(const std::string &path, int dpi = 72);
// Where the last text of each page that shows one ends: a text in a loaded
// font may be shown in several pieces.
std::vector<double> shown_page_ends(const std::string &path, int dpi = 72);

// A page rendered on a 1-bit device.  (x, y) in points from the lower left
// corner of a letter sheet.
struct Raster {
  int width = 0, height = 0, dpi = 0;
  std::vector<unsigned char> bits;  // rows from the top, 1 is black
  bool black(double x, double y) const;
};
// Renders the first page; extra arguments go before the file (for example
// a "-c" snippet that redefines an operator).
Raster raster(const std::string &path, int dpi, const std::vector<std::string> &extra = {});

// The box around the marks of each page, as the bbox device measures it
// (llx, lly, urx, ury in points).  Empty pages give no box.
std::vector<std::vector<double>> ink_boxes(const std::string &path);

}  // namespace test

namespace test {

// A page rendered in color, one byte per component: RGB from ppmraw, or
// CMYK from pamcmyk32.  (x, y) in points from the lower left corner of a
// letter sheet.
struct Pixels {
  int width = 0, height = 0, dpi = 0, channels = 0;
  std::vector<unsigned char> data;  // rows from the top
  // The components at (x, y), or an empty vector outside the page.
  std::vector<int> at(double x, double y) const;
};
Pixels pixels(const std::string &path, int dpi, bool cmyk = false,
              const std::vector<std::string> &extra = {});
// The ink of each separation tiffsep makes of the first page, by name
// ("Cyan", ..., or a spot color's): how many of its pixels carry any.
std::vector<std::pair<std::string, long>> separations(const std::string &path, int dpi);

}  // namespace test
