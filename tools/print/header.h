// The band at the top of each page (file name, time, "Page n of N") and
// the optional footer.
#pragma once

#include "layout.h"

namespace print {

// Height the header takes from the top margin, 0 without one.
double header_height(const Settings &settings);
double footer_height(const Settings &settings);

// The document's procedure that draws a header, "(name) (time) (page)
// vhead", for its prolog ("" without headers), and the literals of a
// file's name and time for it ("" when they are not printable ASCII: the
// header is then drawn call by call, the library choosing the glyphs).
std::string header_procedure(const Settings &settings);
std::string header_texts(const Job &job);

// Both leave the text font selected and the line width set.
void draw_header(const Settings &settings, const Faces &faces, const Job &job, int page);
void draw_footer(const Settings &settings, const Faces &faces, const Job &job, int page);

// A page is written with whole numbers (its positions are whole points);
// these write the ones that may not be whole at full precision.
void select_font(const std::string &name, double size);
void line_width(double width);
void gray(double level);
void exact_line(double x1, double y1, double x2, double y2);

}  // namespace print
