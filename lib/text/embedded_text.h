// Texts in a loaded font: the line of a text call, in the instance of the
// font that holds the text's glyphs.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "core/emitter.h"
#include "fonts/embedded.h"
#include "text/fonts.h"

namespace veldris {

// The loaded font that the latest selection chose, or nullptr for a
// standard font.
fonts::EmbeddedFont *current_embedded_font();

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

}  // namespace veldris
