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

// How write_text_line ends by default: the line written, and no text
// that goes to fallback fonts.
struct EmitLine {
  int operator()(const Buffer &line) const { return emit_line(line); }
};
struct NoPieces {
  template <class Before, class After>
  bool operator()(const char *, std::size_t, const Before &, const After &, int &) const {
    return false;
  }
};

// Writes one line, "before(line) (text) after(line, glyphwise)", the text
// in the instance of the current font that shows it, selected for this
// line only: "UT... (text) ... setfont", UT... the page's procedure that
// keeps the font on the stack and selects the instance.  With glyphwise
// true the instance is composite: after shows it with Ush or Ueach (see
// runs.h).  The definitions it needs come first.  Returns what writing the
// line returned; nothing is written when the line could not be built.
// finish(line) writes the line and returns what writing it returned.  A
// text of more than one page's glyphs goes first to pieces(text, length,
// before, after, written), which writes it when some of it goes to a
// fallback font (see mixed_text.h): such a text is never one page's.
template <class Before, class After, class Finish = EmitLine, class Pieces = NoPieces>
int write_text_line(const char *text, std::size_t length, Before before, After after,
                    Finish finish = Finish(), Pieces pieces = Pieces()) {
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
    return finish(*line);
  }
  int written;
  if (pieces(text, length, before, after, written)) return written;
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
  return finish(*line);
}

// The same line as a piece of a longer one, appended to into (see
// emit_line_into).
template <class Before, class After>
int put_text_line(const char *text, std::size_t length, Before before, After after, Buffer &into) {
  return write_text_line(
      text, length, before, after, [&](const Buffer &line) { return emit_line_into(line, &into); });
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
