// Texts in a standard font whose characters beyond its glyphs are shown in
// loaded fonts: the fallbacks the program named for the font, or the
// fonts the search finds.  The text is cut into pieces, each the standard
// font's or one loaded font's, and written as one line that shows them one
// after the other, placed as the text call places a text.
#pragma once

#include <cstddef>

#include "fonts/embedded.h"
#include "fonts/font_tables.h"
#include "text/embedded_text.h"
#include "text/fallback.h"

namespace veldris {

// Bytes start to end of a text, shown by the loaded font font, or by the
// standard font itself (nullptr).
struct Piece {
  std::size_t start, end;
  fonts::EmbeddedFont *font;
  bool rtl;  // a loaded font's piece of a right-to-left script
};

// A text in a standard font, cut into pieces.  A character the font shows
// (itself or by a substitute) is the font's; one that it lacks goes to the
// first fallback that has it, else it is the font's replacement glyph.
// Blanks, digits and punctuation between two characters of one loaded font
// and one direction go with them, so that a right-to-left phrase is set as
// a whole; a loaded font's piece is of one direction.
class MixedText {
 public:
  MixedText(const fonts::FontRecord *font, const char *text, std::size_t length);
  ~MixedText();
  MixedText(const MixedText &) = delete;
  MixedText &operator=(const MixedText &) = delete;

  bool ok() const { return pieces_ != nullptr; }  // false: no memory for the pieces
  bool mixed() const { return mixed_; }           // some piece is a loaded font's
  const Piece *begin() const { return pieces_; }
  const Piece *end() const { return pieces_ + count_; }
  const char *text() const { return text_; }

  // The width in units of the size, as the pieces show (with columns, the
  // loaded fonts' pieces in their columns, as the line printer shows
  // them), and the characters shown as a replacement glyph.
  double width(bool columns = false) const;
  long missing() const;

  // The standard font's column, the advance of each of its glyphs in
  // units of the size, when it is monospaced, else 0; the width of a
  // piece's columns (ps_text_columns).
  double column() const;
  double columns_width(const Piece &piece) const;

 private:
  void add(std::size_t start, std::size_t end, fonts::EmbeddedFont *font, bool rtl);

  static constexpr std::size_t kInline = 8;
  const fonts::FontRecord *font_;
  const char *text_;
  Piece inline_[kInline];
  Piece *pieces_ = inline_;
  std::size_t count_ = 0, room_ = kInline;
  bool mixed_ = false;
};

// The text calls' own: each asks first, in line, whether any standard
// font has fallbacks at all, so that a program without them pays nothing.
bool has_mixed_pieces(const char *text, std::size_t length);
bool write_mixed_pieces(const char *text, std::size_t length, const Placement &how, int &written);
bool declare_mixed_pieces(const char *text, std::size_t length, int &declared);

// Whether some character of the text in the current standard font goes to
// a loaded font.
inline bool shows_in_fallbacks(const char *text, std::size_t length) {
  return standard_fallbacks && has_mixed_pieces(text, length);
}

// When the current font is a standard font and some character of the text
// goes to a loaded font: writes the text as how places it, with written
// what writing returned (0: nothing written), and returns true.  False
// when no character does: the text is the standard font's alone.
inline bool write_mixed_text(const char *text, std::size_t length, const Placement &how,
                             int &written) {
  return standard_fallbacks && write_mixed_pieces(text, length, how, written);
}

// The same for ps_declare_text: defines what the pieces need, each loaded
// font's pieces declared together.
inline bool declare_mixed_text(const char *text, std::size_t length, int &declared) {
  return standard_fallbacks && declare_mixed_pieces(text, length, declared);
}

// Writes the text, cut in the current standard font, at x, y as ps_text
// writes it left-aligned, pieces or not, each blank widened by extra
// points: a line of a paragraph set on the host.  Returns what writing
// returned.
int write_mixed_line(const MixedText &mixed, double x, double y, double extra);

}  // namespace veldris
