// Texts in a loaded font: the line of a text call, in the instances of the
// font (and of its fallbacks) that hold the text's glyphs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "fonts/embedded.h"

namespace veldris {

// The loaded font that the latest selection chose, or nullptr for a
// standard font.
fonts::EmbeddedFont *current_embedded_font();

// How a text call puts its text on the page.
struct Placement {
  // ps_show and ps_charpath: the operator, as the line of a plain text
  // ends with it (" show", "true charpath"); nullptr for a placed text.
  const char *op;
  bool charpath;
  // A placed text: the alignment ('l', 'c', 'r'), the form of the text
  // procedure ("", "f", "rot", "rotf"), the angle of the turned forms (or
  // nullptr), and the numbers, (width,) x and y.
  int align;
  const char *form;
  const double *angle;
  const double *numbers;
  std::size_t count;
  // A line of the line printer: in a monospaced standard font, a loaded
  // font's piece takes the columns of its characters (see mixed_text.h).
  bool columns = false;
};

// Writes the text as one line, defining first what the page lacks of it.
// A text in one font set glyph by glyph is written for the font's text
// procedures, "(<codes> x y l)", as a standard font's is; a shaped text is
// written with its glyphs' places, "<codes> [advances] xshow" (xyshow when
// some glyph moves up or down), placed as the procedure would place it.
// The instances are selected for this line only.  Returns what writing the
// line returned; nothing is written when the line could not be built.
int write_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length,
                        const Placement &how);

// Defines the instances that show the text, writing no text: before the
// first page, in the document's set-up, where every page has them.
// Returns 0 when they could not be built or recorded.
int declare_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length);

// The same for a text already set.
class ShapedText;
int write_shaped_text(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how);

// The line of a shaped text shown at the current point (how.op) appended
// to into, as a piece of a longer line, and not written; the definitions
// it needs are written first.  Returns 0 when it could not be built.
int put_shaped_piece(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how,
                     Buffer &into);

// The start of the line of a text width_in_ems wide (in units of the font's
// size), at at, and its end returned: for a placed text "gs x y m", its
// turn, its squeeze (none for a text that fits) and its alignment as the
// text procedures would do them, the line to end with "gr"; for a text
// shown at the current point, the font and matrix to return to.  Nullptr,
// with PS_ERR_ARGUMENT, when the width, which the squeeze and the
// alignment take, is beyond the interpreter's reals (a size so large).  It
// asks for line_start_room().
char *put_line_start(char *at, double width_in_ems, const Placement &how);
std::size_t line_start_room();

// The codes of count glyphs of an instance as a string literal,
// "<0102...> ", each of digits hexadecimal digits as the instance's writer
// (fonts::put_glyph_codes) gives them.
void put_codes(Buffer &out, const uint32_t *codes, std::size_t count, int digits);

// Characters that show nothing when the font has no glyph for them:
// controls and the invisible format characters.
inline bool ignorable(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

}  // namespace veldris
