// Texts in a loaded font: the line of a text call, in the instance of the
// font that holds the text's glyphs.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "core/emitter.h"
#include "fonts/embedded.h"
#include "text/fonts.h"
#include "text/utf8.h"

namespace veldris {

// The loaded font that the latest selection chose, or nullptr for a
// standard font.
fonts::EmbeddedFont *current_embedded_font();

// Calls each(glyph, character) for the glyphs that show text in font, as
// the text calls show them: a character the font lacks as the replacement
// character or "?" (counted in replaced), the invisible ones it lacks left
// out.
template <class Each>
void for_each_glyph(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                    long &replaced, Each each);

// Defines what the text needs in font, and puts the selection of the
// instance, "/name-E3 ssf ", in selection and the text as its codes,
// "<0102...> ", in literal.  False when the text cannot be written; nothing
// is written then.
bool prepare_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length,
                           Buffer &selection, Buffer &literal);

// Writes one line, "before(line) <codes> after(line)", in the instance of
// font, selected for this line only, as write_text_line does for the
// standard fonts.
template <class Before, class After>
int write_embedded_line(fonts::EmbeddedFont &font, const char *text, std::size_t length,
                        Before before, After after) {
  Line selection, literal, line;
  if (!prepare_embedded_text(font, text, length, *selection, *literal)) return 0;
  line->append("currentfont ");
  put_current_matrix(*line);
  line->push(' ').append(selection->c_str(), selection->size());
  before(*line);
  line->append(literal->c_str(), literal->size());
  after(*line);
  line->append(" setfont");
  return emit_line(*line);
}

// Characters that show nothing when the font has no glyph for them:
// controls and the invisible format characters.
inline bool ignorable(uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

template <class Each>
void for_each_glyph(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                    long &replaced, Each each) {
  unsigned replacement = fonts::embedded_glyph(font, 0xFFFD);
  uint32_t replacement_char = 0xFFFD;
  if (!replacement) replacement = fonts::embedded_glyph(font, '?'), replacement_char = '?';
  for_each_char(text, length, [&](uint32_t c) {
    unsigned glyph = fonts::embedded_glyph(font, c);
    if (!glyph) {
      if (ignorable(c)) return;
      glyph = replacement;
      c = replacement_char;
      ++replaced;
    }
    each(glyph, c);
  });
}

}  // namespace veldris
