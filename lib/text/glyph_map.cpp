// Characters to glyphs, and the substitutes for those a font lacks.
#include "text/glyph_map.h"

#include "text/utf8.h"

#include "veldris.h"

namespace veldris {

using fonts::FontRecord;

namespace {

// The typographic spaces, in the order of their codes in the spaces font:
// U+2000 to U+200A, the narrow no-break space and the medium mathematical
// space.  Their advances in 1/1000 em; the figure and the punctuation space
// take those of the font's digit and full stop.
constexpr uint32_t kSpaces[kSpaceCount] = {0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                           0x2005, 0x2006, 0x2007, 0x2008, 0x2009,
                                           0x200A, 0x202F, 0x205F};
constexpr int kSpaceAdvances[kSpaceCount] = {500, 1000, 500, 1000, 333, 250, 167,
                                             -'0', -'.', 200, 100, 200, 222};

constexpr uint8_t kLozenge = 0xE0;  // Symbol's code of the replacement glyph

bool dropped(uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200D) ||
         c == 0x2060 || c == 0xFEFF;
}

// A text glyph: one of ASCII's codes, or the first page that holds it.
Glyph text_glyph(unsigned index) {
  if (index < fonts::kAsciiGlyphs)
    return {kBasePage, static_cast<uint8_t>(index + 32), kNoIndex, false};
  unsigned home = fonts::kHomeCodes[index - fonts::kAsciiGlyphs];
  return {static_cast<uint8_t>(home >> 8), static_cast<uint8_t>(home),
          static_cast<uint16_t>(index), false};
}

// The glyph the font has for c itself.
bool own_glyph(const FontRecord *font, uint32_t c, Glyph &glyph) {
  unsigned set = font ? font->set : unsigned{fonts::kTextSet};
  if (set == fonts::kTextSet) {
    unsigned value = fonts::find(fonts::kTextMap, c);
    bool allowed = value && (font && !ps_state.printer_safe ? true : fonts::printer_safe(value - 1)) &&
                   (!font || fonts::draws(*font, value - 1));
    if (allowed) glyph = text_glyph(value - 1);
    return allowed;
  }
  unsigned value = fonts::find(set == fonts::kSymbolSet ? fonts::kSymbolMap : fonts::kDingbatsMap, c);
  if (value) glyph = {kBasePage, static_cast<uint8_t>(value - 1), kNoIndex, false};
  return value != 0;
}

}  // namespace

Mapped map_beyond_ascii(const FontRecord *font, uint32_t c, Glyph &glyph) {
  if (dropped(c)) return Mapped::kDropped;
  if (own_glyph(font, c, glyph)) return Mapped::kShown;
  // The sound substitutes.
  if (c == 0xA0) return map_char(font, ' ', glyph);
  if (c == 0x2010 || c == 0x2011) return map_char(font, '-', glyph);
  for (int i = 0; i < kSpaceCount; ++i) {
    if (kSpaces[i] == c) {
      glyph = {kSpacesPage, static_cast<uint8_t>(kFirstSpaceCode + i), kNoIndex, false};
      return Mapped::kShown;
    }
  }
  unsigned set = font ? font->set : unsigned{fonts::kTextSet};
  if (set == fonts::kTextSet) {
    if (unsigned value = fonts::find(fonts::kSymbolMap, c)) {
      glyph = {kSymbolPage, static_cast<uint8_t>(value - 1), kNoIndex, false};
      return Mapped::kShown;
    }
  }
  glyph = {set == fonts::kSymbolSet ? kBasePage : kSymbolPage, kLozenge, kNoIndex, false};
  return Mapped::kReplaced;
}

int space_advance(const FontRecord *font, int i) {
  int advance = kSpaceAdvances[i];
  if (advance >= 0) return advance;
  if (!font) return advance == -'0' ? 500 : 250;
  return advance_of(*font, {kBasePage, static_cast<uint8_t>(-advance), kNoIndex, false});
}

long text_advance(const FontRecord &font, const char *text, std::size_t length) {
  long total = 0;
  for_each_char(text, length, [&](uint32_t c) {
    Glyph glyph;
    if (map_char(&font, c, glyph) != Mapped::kDropped) total += advance_of(font, glyph);
  });
  return total;
}

long replaced_chars(const FontRecord *font, const char *text, std::size_t length) {
  long replaced = 0;
  for_each_char(text, length, [&](uint32_t c) {
    Glyph glyph;
    if (map_char(font, c, glyph) == Mapped::kReplaced) ++replaced;
  });
  return replaced;
}

int advance_of(const FontRecord &font, const Glyph &glyph) {
  switch (glyph.page) {
    case kSymbolPage:
      return fonts::advance(*fonts::find_font("Symbol"), glyph.code);
    case kSpacesPage:
      return space_advance(&font, glyph.code - kFirstSpaceCode);
    case kBasePage:
      if (font.set != fonts::kTextSet) {
        int advance = fonts::advance(font, glyph.code);
        return advance ? advance : font.notdef;  // a code without a glyph
      }
      if (glyph.code < 32 || glyph.code > 126) {
        unsigned standard = fonts::kStandardGlyphs[glyph.code];
        return standard ? fonts::advance(font, standard - 1) : font.notdef;
      }
      return fonts::advance(font, glyph.code - 32u);
    default:
      return fonts::advance(font, glyph.index);
  }
}

}  // namespace veldris
