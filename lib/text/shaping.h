// Texts in loaded fonts shaped: the characters of a text become the glyphs
// and the places a typesetter gives them (kerning, ligatures, the forms of
// Arabic letters, the clusters of Devanagari and Thai), right-to-left runs
// in the order they are seen, each run of characters in the first of the
// font and its fallbacks that has them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fonts/cluster_text.h"
#include "fonts/embedded.h"

namespace veldris {

// A glyph of a shaped text, in the order of the line from left to right:
// the font that shows it, its glyph, the characters it reads back as, and
// its place, in units of the font's size: its offset from the pen, and how
// far it moves the pen.
struct ShapedGlyph {
  fonts::EmbeddedFont *font;
  unsigned glyph;
  fonts::GlyphText text;
  double x_offset, y_offset, x_advance, y_advance;
  double own_advance;  // the glyph's own, by which show moves the pen
};

// Whether texts in loaded fonts are shaped (ps_set_shaping): when not, each
// character is its font's glyph, set at the glyph's own advance.
bool shaping_on();

// A text set in font, shaped or glyph by glyph as the setting says, with
// the characters that no font of it has shown as the font's replacement
// glyph and the invisible ones it lacks left out.
class ShapedText {
 public:
  ShapedText(fonts::EmbeddedFont &font, const char *text, std::size_t length);
  ~ShapedText();
  ShapedText(const ShapedText &) = delete;
  ShapedText &operator=(const ShapedText &) = delete;

  // A text found among the thread's kept shapings takes its glyphs from
  // there only when they are asked for: a line written again needs its
  // width and its number alone.
  bool ok() const { return glyphs_ready() && ok_; }  // false: no memory for the text
  bool set() const { return ok_; }  // the same, its glyphs not taken yet
  const ShapedGlyph *begin() const { return glyphs_ready() ? glyphs_ : nullptr; }
  const ShapedGlyph *end() const { return glyphs_ready() ? glyphs_ + count_ : nullptr; }
  std::size_t size() const { return count_; }
  double width() const { return width_; }    // the advances added up
  long replaced() const { return replaced_; }  // characters shown as the replacement
  // Whether the text is one font's, each glyph at its own advance: it can
  // be shown as a plain string.
  bool plain() const { return plain_; }

  // Which of the thread's kept shapings this text is a copy of (0: none,
  // or changed since): the same number, the same glyphs and places.
  unsigned long long kept_as() const { return kept_as_; }

  // Widens each blank by extra (in units of the size): a justified line.
  // The text is then written with its places, as a shaped one.
  void widen_blanks(double extra);
  void keep_places() { plain_ = false; }
  // Adds the glyphs of other after its own: a text gathered from texts
  // shaped apart.  False without memory for them.
  bool append(const ShapedText &other);

 private:
  friend bool find_shaped(const fonts::EmbeddedFont &, const char *, std::size_t, ShapedText &);
  friend void keep_shaped(const fonts::EmbeddedFont &, const char *, std::size_t, ShapedText &);
  friend bool copy_kept_glyphs(ShapedText &);
  void shape(fonts::EmbeddedFont &font, const char *text, std::size_t length);
  bool glyphs_ready() const { return !pending_ || const_cast<ShapedText *>(this)->take_glyphs(); }
  bool take_glyphs();
  bool add(const ShapedGlyph &glyph);
  void set_item(fonts::EmbeddedFont &font, const uint32_t *chars, std::size_t length,
                std::size_t start, std::size_t end, int script, bool rtl);

  ShapedGlyph *glyphs_ = nullptr;
  std::size_t count_ = 0, room_ = 0;
  double width_ = 0;
  long replaced_ = 0;
  unsigned long long kept_as_ = 0;
  bool ok_ = true, plain_ = true;
  // A text found kept, its glyphs not taken yet: its font and its text.
  fonts::EmbeddedFont *pending_ = nullptr;
  const char *text_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace veldris
