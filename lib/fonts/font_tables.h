// The tables of the 35 standard fonts: glyph sets, advances, metrics.
//
// The tables are written by tools/fontgen from the fonts themselves.  The
// 33 text fonts share one glyph set, kept in table order: the 95 glyphs of
// ASCII at codes 32 to 126 first, then the others.  These are shown through
// pages of 127 codes, each a re-encoding of the font at codes 128 to 254:
// the first pages hold the characters of one Windows code page each, so
// that a text in one language finds its letters in one page; the last
// ones hold the glyphs left.  A glyph may be in several pages.  Symbol and
// Dingbats keep their own encodings: their glyphs are counted by code.
#pragma once

#include <cstdint>

namespace veldris {
namespace fonts {

enum GlyphSet : uint8_t { kTextSet = 0, kSymbolSet = 1, kDingbatsSet = 2 };

constexpr int kFontCount = 35;
constexpr int kAsciiGlyphs = 95;
constexpr int kCodesPerPage = 127;
constexpr int kFirstPageCode = 128;

// Font-wide metrics in 1/1000 of the size.
struct Metrics {
  int16_t ascender, descender, cap_height, x_height;
  int16_t llx, lly, urx, ury;  // the font's bounding box
};

struct FontRecord {
  const char *name;
  uint8_t set;               // a GlyphSet
  const uint16_t *palette;   // the font's distinct advances
  const uint8_t *advances;   // per glyph, an index into the palette
  Metrics metrics;
  int16_t notdef;         // the advance of codes without a glyph
  const uint16_t *blank;  // text glyphs without an outline in this font, to 0
};

extern const FontRecord kFonts[kFontCount];  // by name, in strcmp order
extern const int kTextGlyphCount;
extern const int kTextPageCount;
extern const char *const kPageNames[];  // per page, "/name/name..." of its 127 codes
extern const uint16_t kGlyphPages[];    // per glyph beyond ASCII, a bit per page that has it
extern const uint8_t kPageCodes[];      // per page, per glyph beyond ASCII, its code or 0
extern const uint16_t kHomeCodes[];     // per glyph beyond ASCII, its first page << 8 | code
extern const uint8_t kPrinterSafe[];    // a bit per text glyph
extern const uint16_t kStandardGlyphs[256];  // per code of the text fonts' own
                                             // encoding, its glyph + 1

// Characters of the Basic Multilingual Plane to a value + 1 (0: none): the
// text glyph, or the code of Symbol and Dingbats.
struct Charmap {
  const uint16_t (*blocks)[128];
  const uint8_t *block_of;  // per 128 characters, its block
};
extern const Charmap kTextMap, kSymbolMap, kDingbatsMap;

inline unsigned find(const Charmap &map, uint32_t c) {
  return c < 0x10000 ? map.blocks[map.block_of[c >> 7]][c & 127] : 0;
}

inline int advance(const FontRecord &font, unsigned glyph) {
  return font.palette[font.advances[glyph]];
}

// The code of a text glyph beyond ASCII in page (from 1), or 0.
inline unsigned page_code(unsigned glyph, unsigned page) {
  return kPageCodes[(page - 1) * static_cast<unsigned>(kTextGlyphCount - kAsciiGlyphs) +
                    (glyph - kAsciiGlyphs)];
}
// The pages that hold it, as bits from bit 1.
inline unsigned glyph_pages(unsigned glyph) { return kGlyphPages[glyph - kAsciiGlyphs] << 1u; }

// Whether the font draws the glyph: a few glyphs of some fonts are empty.
inline bool draws(const FontRecord &font, unsigned glyph) {
  for (const uint16_t *at = font.blank; *at; ++at)
    if (*at == glyph) return false;
  return true;
}

inline bool printer_safe(unsigned glyph) { return kPrinterSafe[glyph >> 3] >> (glyph & 7) & 1; }

// The font of that name, or nullptr.
const FontRecord *find_font(const char *name);

}  // namespace fonts
}  // namespace veldris
