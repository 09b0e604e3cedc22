// Glyphs to runs: a text beyond ASCII written for the instance of the
// current font that shows it.
//
// A text whose glyphs lie in one page of codes is shown with that page's
// re-encoding of the font ("/Helvetica-U1"), or with the font itself when
// all of them are its own.  Such a font is an ordinary one: text extractors
// read its glyph names.  A text that needs several pages (several scripts,
// or a substitute from Symbol) is shown with a composite font of those
// pages ("/Helvetica-UC7"), whose strings switch from page to page with the
// escape byte 255 and the page's number; every string of it begins, and
// ends, in the font itself.  Such a string is shown glyph by glyph, each
// glyph by its page's font, so that text readers read it right: the line
// calls the page's procedures Ush (for show) and Ueach (for a procedure
// that shows).  The definitions are written where a page first uses them,
// so that each page prints alone.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "fonts/font_tables.h"
#include "text/glyph_map.h"

namespace veldris {

// The glyphs of a text in a font, the dropped characters left out.
class GlyphList {
 public:
  GlyphList(const fonts::FontRecord *font, const char *text, std::size_t length);
  ~GlyphList();
  GlyphList(const GlyphList &) = delete;
  GlyphList &operator=(const GlyphList &) = delete;

  bool ok() const { return glyphs_ != nullptr; }  // false: no memory for a long text
  const Glyph *begin() const { return glyphs_; }
  const Glyph *end() const { return glyphs_ + count_; }
  std::size_t size() const { return count_; }
  long replaced() const { return replaced_; }  // characters shown as the replacement
  unsigned pages() const { return pages_; }    // a bit per page the glyphs are in first
  unsigned common() const { return common_; }  // the text pages that hold them all

 private:
  static constexpr std::size_t kInline = 256;
  Glyph inline_[kInline];
  Glyph *glyphs_ = inline_;
  std::size_t count_ = 0;
  long replaced_ = 0;
  unsigned pages_ = 0;
  unsigned common_ = kTextPages;
};

// A text in the font name (with its tables, or nullptr) as the calls write
// it: the pages it needs.
struct TextFont {
  const char *name;
  const fonts::FontRecord *record;
  unsigned pages = 0;  // a bit per page the text uses
  int single = 0;      // the one text page that shows all of it, or 0
};

// The current font, for a text the calls are about to write.
TextFont current_text_font();

// Chooses the pages that the glyphs need.
void choose_pages(TextFont &font, const GlyphList &glyphs);

// Writes, before the first use on a page, the definitions that the pages
// of font need; select tells whether the instance must be selected for the
// text (not when the font itself shows it).  False when a definition could
// not be built for lack of memory: the text must then be left out.
bool define_text_font(const TextFont &font, bool &select);

// Whether the text is shown through a composite instance: glyph by glyph,
// "(...) Ush" for "(...) show", "(...) x y /c Ueach" for "(...) x y c".
bool shows_glyphwise(const TextFont &font);

// Defines, where the page lacks them, the procedures that show a composite
// font's string glyph by glyph, each glyph by the descendant font that
// holds it: Ush, Uwsh, Ueach and Uproc for show, widthshow and the
// procedures that show, Uxsh and Uxysh for xshow and xyshow.  Text readers
// read those glyphs right, where they misread the composite's own codes.
// False when the definition could not be written.
bool define_glyphwise();

// Its selection at the current font's matrix: "[ ... ]  /name-U1 ssf ".
void put_selection(Buffer &out, const TextFont &font);
// "UT... ", the call of the page's procedure that saves the current font
// on the stack and selects the instance at the current font's matrix: its
// definition, "/UT... {currentfont [ ... ]  /name-U1 ssf} def", written
// first where the page lacks it.  False when the matrix as written now has
// no inverse (PS_ERR_ARGUMENT is then the caller's to set), or when the
// definition could not be written: the line must then be left out.
bool put_line_selection(Buffer &out, const TextFont &font);

// The string literal of the glyphs in the instance, "(...) ", and their
// replaced characters added to the document's count.
void put_text_literal(Buffer &out, const TextFont &font, const GlyphList &glyphs);

// The usual text beyond ASCII, a few letters of one script among ASCII in
// a text font, in one pass without a list of its glyphs: its literal,
// "(...) ", in the one text page that holds every glyph, written into the
// empty buffer out, and font's pages set to that page.  False, nothing
// written, when the text needs more than the font's own glyphs of one page
// (substitutes, dropped or replaced characters, several pages), or memory:
// GlyphList and put_text_literal then handle it.
bool put_single_page_text(Buffer &out, TextFont &font, const char *text, std::size_t length);

}  // namespace veldris
