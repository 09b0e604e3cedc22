// Paragraphs in a loaded font.  The paragraph procedures of the prolog
// measure a line's words with the font's own widths and widen its blanks
// by their code: a shaped text has neither, as its glyphs' places are the
// line's and a blank is whatever code its instance gave it.  The same
// setting is done here on the host, with the shaped widths, and each line
// is written with its places.
#include "text/embedded_paragraph.h"

#include <cstring>

#include "text/embedded_text.h"
#include "text/fonts.h"
#include "text/shaping.h"

namespace veldris {

void write_embedded_paragraph(fonts::EmbeddedFont &font, double x, double y, double leading,
                              double right, int alignment, const char *text) {
  double size = current_font_matrix()[0];
  double baseline = y;
  // The line so far: text from line to end, its width with its blanks.
  const char *line = text, *end = text;
  double width = 0;
  int words = 0;
  auto flush = [&](bool last) {
    // Without its trailing blanks.
    const char *stop = end;
    while (stop > line && stop[-1] == ' ') --stop;
    baseline -= leading;
    ShapedText shaped(font, line, static_cast<std::size_t>(stop - line));
    shaped.keep_places();
    double room = right - x, shown = shaped.width() * size, at = x;
    if (alignment == 'r') at = right - shown;
    if (alignment == 'c') at = (room - shown) / 2 + x;
    if (alignment == 'j' && !last) {
      long blanks = 0;
      for (const ShapedGlyph &g : shaped)
        if (g.text == fonts::GlyphText::of(' ')) ++blanks;
      if (blanks) shaped.widen_blanks((room - shown) / blanks / size);
    }
    const double numbers[] = {at, baseline};
    write_shaped_text(font, shaped, {nullptr, false, 'l', "", nullptr, numbers, 2});
  };
  // A word is a run of characters other than the blank with the blanks
  // that follow it, measured with them, as the procedures measure it.
  for (const char *word = text; *word;) {
    const char *next = word + std::strcspn(word, " ");
    next += std::strspn(next, " ");
    ShapedText shaped(font, word, static_cast<std::size_t>(next - word));
    double w = shaped.width() * size;
    if (words && width + w + x > right) {
      flush(false);
      line = word;
      width = 0;
      words = 0;
    }
    width += w;
    end = next;
    ++words;
    word = next;
  }
  if (words) flush(true);
}

}  // namespace veldris
