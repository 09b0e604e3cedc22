// The line of a text call whose text goes beyond ASCII.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "core/emitter.h"
#include "text/fonts.h"
#include "text/runs.h"
#include "text/utf8.h"
#include "veldris.h"

namespace veldris {

// Whether a text call writes its text through write_text_line: a text of
// ASCII only, or one whose bytes are the font's codes, is written as it
// stands.
inline bool maps_text(const char *text, std::size_t length) {
  return !ps_state.text_bytes && beyond_ascii(text, length);
}

// Writes one line, "before(line) (text) after(line, glyphwise)", the text
// in the instance of the current font that shows it, selected for this
// line only: "UT... (text) ... setfont", UT... the page's procedure that
// keeps the font on the stack and selects the instance.  With glyphwise
// true the instance is composite: after shows it with Ush or Ueach (see
// runs.h).  The definitions it needs come first.  Returns what writing the
// line returned; nothing is written when the line could not be built.
// With into, the line is a piece of a longer one, appended there.
template <class Before, class After>
int write_text_line(const char *text, std::size_t length, Before before, After after,
                    Buffer *into = nullptr) {
  TextFont font = current_text_font();
  Line literal;
  if (put_single_page_text(*literal, font, text, length)) {
    bool select = false;
    if (!define_text_font(font, select)) return 0;
    Line line;
    if (!put_line_selection(*line, font)) {
      if (!current_matrix_usable()) ps_error = PS_ERR_ARGUMENT;
      return 0;
    }
    before(*line);
    line->append(literal->data(), literal->size());
    after(*line, false);
    line->append(" setfont");
    return emit_line_into(*line, into);
  }
  GlyphList glyphs(font.record, text, length);
  choose_pages(font, glyphs);
  bool select = false;
  if (!glyphs.ok() || !define_text_font(font, select)) return 0;
  Line line;
  if (select && !put_line_selection(*line, font)) {
    if (!current_matrix_usable()) ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  before(*line);
  put_text_literal(*line, font, glyphs);
  after(*line, shows_glyphwise(font));
  if (select) line->append(" setfont");
  return emit_line_into(*line, into);
}

// Writes the definitions that the text would need in the current font, and
// nothing of the text: before the first page they stand in the document's
// set-up, and the pages use them without writing them again.  False when
// one could not be built for lack of memory.
inline bool define_for_text(const char *text, std::size_t length) {
  TextFont font = current_text_font();
  bool select = false;
  Line literal;
  if (put_single_page_text(*literal, font, text, length)) return define_text_font(font, select);
  GlyphList glyphs(font.record, text, length);
  choose_pages(font, glyphs);
  return glyphs.ok() && define_text_font(font, select);
}

}  // namespace veldris
