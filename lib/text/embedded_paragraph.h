// Paragraphs in a loaded font, set on the host.
#pragma once

#include "fonts/embedded.h"

namespace veldris {

// Sets text in the column from x to right, the first baseline one leading
// below y, in font at the current selection's size, as the paragraph
// procedures set a standard font's: a line broken before the word that
// would pass the right edge, its trailing blanks left out, aligned as
// alignment says; a justified line's blanks widened to reach the edge, the
// last line set left.
void write_embedded_paragraph(fonts::EmbeddedFont &font, double x, double y, double leading,
                              double right, int alignment, const char *text);

}  // namespace veldris
