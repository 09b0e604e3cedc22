// Paragraphs: the text cut into words, which the prolog's paragraph
// procedures set line by line in the printer.
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/line_fold.h"
#include "core/literal.h"
#include "core/number_format.h"
#include "core/run.h"
#include "fonts/embedded.h"
#include "text/fallback.h"
#include "text/host_paragraph.h"
#include "text/mixed_text.h"
#include "text/fonts.h"
#include "text/text_line.h"

using namespace veldris;

extern "C" {

void ps_paragraph(const char *name, double size, double height, double x, double y,
                  double leading, double right, int alignment, const char *text) {
  if (alignment != 'l' && alignment != 'c' && alignment != 'r' && alignment != 'j') {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (missing(text) || !valid_font_name(name) ||
      !finite({size, height, x, y, leading, right}))
    return;
  // The font is the one ps_font selects, and it must be usable before
  // anything is written; a leading of 0 is the font's height.
  double font_high = font_height(size, height);
  const double matrix[6] = {size, 0, 0, font_high, 0, 0};
  if (!usable_font_matrix(matrix)) return;
  if (leading == 0 || written_as_zero(leading)) leading = font_high;
  if (ps_state.inverted_y) leading = 0 - leading;
  // A loaded font's paragraph is set on the host, line by line.
  if (fonts::fonts_loaded)
    if (fonts::EmbeddedFont *font = fonts::find_embedded(name)) {
      ps_font(name, size, height);
      write_embedded_paragraph(*font, x, y, leading, right, alignment, text);
      return;
    }
  // A text beyond ASCII is set in the instance of the font that shows all
  // of its words, and the font itself is selected again after it; one with
  // pieces in loaded fonts, on the host.
  TextFont font{name, fonts::find_font(name)};
  bool mapped = maps_text(text, std::strlen(text)), select = false;
  if (mapped && has_fallbacks(font.record) &&
      MixedText(font.record, text, std::strlen(text)).mixed()) {
    ps_font(name, size, height);
    write_mixed_paragraph(font.record, x, y, leading, right, alignment, text);
    return;
  }
  if (mapped) {
    GlyphList glyphs(font.record, text, std::strlen(text));
    choose_pages(font, glyphs);
    if (!glyphs.ok() || !define_text_font(font, select)) return;
  }
  ps_font(name, size, height);
  if (select) {
    // Without its instance the words would show the wrong glyphs: then
    // only the font is selected.
    Line selection;
    put_selection(*selection, font);
    selection->truncate(selection->size() - 1);
    if (!selection->ok()) return;
    emit_line(*selection);
  }
  const double numbers[] = {leading, x, y, right, 0};
  ps_emit_numbers(numbers, 5);
  Line definition;
  definition->append("(p").push(static_cast<char>(alignment)).append(") pardef");
  // Words of a composite instance are shown glyph by glyph.
  if (select && shows_glyphwise(font))
    definition->append(" /pshow /p").push(static_cast<char>(alignment)).append(" load Uproc def");
  emit_line(*definition);
  // A word is a run of characters other than the blank with the blanks that
  // follow it: the printer measures and stretches them as part of the word.
  for (const char *word = text; *word;) {
    const char *end = word + std::strcspn(word, " ");
    end += std::strspn(end, " ");
    Line token;
    token->append(word, static_cast<std::size_t>(end - word));
    Line literal;
    if (mapped)
      put_text_literal(*literal, font, GlyphList(font.record, word, static_cast<std::size_t>(end - word)));
    else
      put_literal(*literal, token->c_str());
    // A word longer than a line, in lines (see line_fold.h).
    fold_lines(*literal);
    // A word that could not be built is left out with its "lp", which
    // would otherwise take the line before it for its word.
    word = end;
    if (!literal->ok() || !token->ok()) continue;
    emit(*literal);
    fixed_line("lp");
  }
  fixed_line("parend");
  if (select) reselect_font();
}

}  // extern "C"
