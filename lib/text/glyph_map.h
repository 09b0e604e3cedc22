// Characters to glyphs: which glyph of which font shows a character in a
// given font, with the substitutes for the characters the font lacks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fonts/font_tables.h"
#include "veldris.h"

namespace veldris {

// The fonts a text in a font may use, each a page of 256 codes: the font
// itself with its own encoding, the re-encodings of a text font's other
// glyphs (pages 1 to fonts::kTextPageCount, at most 12), Symbol (for Greek
// and mathematical signs a text font lacks, and the replacement glyph),
// and a font of typographic spaces.
enum Page : uint8_t { kBasePage = 0, kLastTextPage = 12, kSymbolPage = 13, kSpacesPage = 14 };
constexpr int kPageCount = 15;
constexpr unsigned kTextPages = ((1u << (kLastTextPage + 1)) - 1) & ~1u;  // their bits

// A glyph: its page and code there, and for a text glyph beyond ASCII its
// index in the text set, which other pages may hold too.
struct Glyph {
  uint8_t page;
  uint8_t code;
  uint16_t index;
  bool ascii;  // an ASCII character: its code is the same in every text page
};
constexpr uint16_t kNoIndex = 0xFFFF;

enum class Mapped : uint8_t { kShown, kDropped, kReplaced };

// The glyph that shows c in font (nullptr: a font without tables, taken as
// a text font with the printers' glyph set).  Dropped characters (C1
// controls, zero-width characters) show nothing.
Mapped map_beyond_ascii(const fonts::FontRecord *font, uint32_t c, Glyph &glyph);
inline Mapped map_char(const fonts::FontRecord *font, uint32_t c, Glyph &glyph) {
  // ASCII keeps the codes it always had, in every font.
  if (c < 0x80) {
    glyph = {kBasePage, static_cast<uint8_t>(c), kNoIndex, true};
    return Mapped::kShown;
  }
  // The usual case in line: a text font's own glyph, in its first page
  // (the zero-width characters, some of which the fonts have, aside).
  if (font && font->set == fonts::kTextSet && !ps_state.printer_safe && !font->blank[0] &&
      c != 0xAD && (c < 0x2000 || c > 0x2060)) {
    unsigned value = fonts::find(fonts::kTextMap, c);
    if (value > fonts::kAsciiGlyphs) {
      unsigned home = fonts::kHomeCodes[value - 1 - fonts::kAsciiGlyphs];
      glyph = {static_cast<uint8_t>(home >> 8), static_cast<uint8_t>(home),
               static_cast<uint16_t>(value - 1), false};
      return Mapped::kShown;
    }
  }
  return map_beyond_ascii(font, c, glyph);
}

// The advance of glyph in font, in 1/1000 of the size.
int advance_of(const fonts::FontRecord &font, const Glyph &glyph);

// The advances of a text's glyphs in font, as map_char gives them (the
// dropped characters none), in 1/1000 of the size; and its characters
// that font shows as the replacement glyph.
long text_advance(const fonts::FontRecord &font, const char *text, std::size_t length);
long replaced_chars(const fonts::FontRecord *font, const char *text, std::size_t length);

// The typographic spaces: their count, and the advance of the space at
// code kFirstSpaceCode + i of the spaces page.
constexpr int kSpaceCount = 13;
constexpr uint8_t kFirstSpaceCode = 'A';
int space_advance(const fonts::FontRecord *font, int i);

}  // namespace veldris
