// Paragraphs set on the host: in a loaded font, and in a standard font
// whose characters beyond its glyphs are shown in loaded fonts.
#pragma once

#include "fonts/embedded.h"
#include "fonts/font_tables.h"

namespace veldris {

// Sets text in the column from x to right, the first baseline one leading
// below y, in font at the current selection's size, as the paragraph
// procedures set a standard font's: a line broken before the word that
// would pass the right edge, its trailing blanks left out, aligned as
// alignment says; a justified line's blanks widened to reach the edge, the
// last line set left.
void write_embedded_paragraph(fonts::EmbeddedFont &font, double x, double y, double leading,
                              double right, int alignment, const char *text);

// The same in the standard font, the current selection, for a text with
// pieces in its fallback fonts (see mixed_text.h): the paragraph
// procedures measure a line's words with the font's own widths alone.
void write_mixed_paragraph(const fonts::FontRecord *font, double x, double y, double leading,
                           double right, int alignment, const char *text);

}  // namespace veldris
