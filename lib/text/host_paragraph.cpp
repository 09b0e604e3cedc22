// Paragraphs set on the host.  The paragraph procedures of the prolog
// measure a line's words with the font's own widths and widen its blanks
// by their code: a shaped text has neither, as its glyphs' places are the
// line's and a blank is whatever code its instance gave it, and a loaded
// font's piece of a standard font's text has no width the procedures know.
// The same setting is done here on the host, with the widths the host
// measures, and each line is written with its places.
#include "text/host_paragraph.h"

#include <cstring>

#include "text/embedded_text.h"
#include "text/fonts.h"
#include "text/mixed_text.h"
#include "text/shaping.h"

namespace veldris {

namespace {

// Sets the lines: measure(text, length) is the width of a word in points;
// write(text, length, baseline, place) sets a line once and writes it at
// the x that place(width, x) gives it, with the points place returns to
// share among its blanks (0 for a line that is not justified).
template <class Measure, class Write>
void set_lines(double x, double y, double leading, double right, int alignment, const char *text,
               Measure measure, Write write) {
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
    auto place = [&](double shown, double &at) {
      double room = right - x;
      at = alignment == 'r' ? right - shown : alignment == 'c' ? (room - shown) / 2 + x : x;
      return alignment == 'j' && !last ? room - shown : 0.0;
    };
    write(line, static_cast<std::size_t>(stop - line), baseline, place);
  };
  // A word is a run of characters other than the blank with the blanks
  // that follow it, measured with them, as the procedures measure it.
  for (const char *word = text; *word;) {
    const char *next = word + std::strcspn(word, " ");
    next += std::strspn(next, " ");
    double w = measure(word, static_cast<std::size_t>(next - word));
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

}  // namespace

void write_embedded_paragraph(fonts::EmbeddedFont &font, double x, double y, double leading,
                              double right, int alignment, const char *text) {
  double size = current_font_matrix()[0];
  auto measure = [&](const char *t, std::size_t length) {
    return ShapedText(font, t, length).width() * size;
  };
  auto write = [&](const char *t, std::size_t length, double baseline, auto place) {
    ShapedText shaped(font, t, length);
    shaped.keep_places();
    double at;
    double extra = place(shaped.width() * size, at);
    if (extra != 0) {
      long blanks = 0;
      for (const ShapedGlyph &g : shaped)
        if (g.text == fonts::GlyphText::of(' ')) ++blanks;
      if (blanks) shaped.widen_blanks(extra / blanks / size);
    }
    const double numbers[] = {at, baseline};
    write_shaped_text(font, shaped, {nullptr, false, 'l', "", nullptr, numbers, 2});
  };
  set_lines(x, y, leading, right, alignment, text, measure, write);
}

void write_mixed_paragraph(const fonts::FontRecord *font, double x, double y, double leading,
                           double right, int alignment, const char *text) {
  double size = current_font_matrix()[0];
  auto measure = [&](const char *t, std::size_t length) {
    return MixedText(font, t, length).width() * size;
  };
  auto write = [&](const char *t, std::size_t length, double baseline, auto place) {
    MixedText mixed(font, t, length);
    double at;
    double extra = place(mixed.width() * size, at);
    long blanks = 0;
    for (std::size_t i = 0; i < length; ++i) blanks += t[i] == ' ';
    write_mixed_line(mixed, at, baseline, blanks ? extra / blanks : 0);
  };
  set_lines(x, y, leading, right, alignment, text, measure, write);
}

}  // namespace veldris
