// A subset of a loaded font as a Type 42 font: the TrueType font inside a
// PostScript font dictionary.
#include "core/number_format.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"
#include "fonts/subset.h"

namespace veldris {
namespace fonts {

#ifdef VELDRIS_HAVE_HARFBUZZ
namespace {

const char kHex[] = "0123456789ABCDEF";

void put_hex16(Buffer &out, unsigned v) {
  for (int shift = 12; shift >= 0; shift -= 4) out.push(kHex[v >> shift & 15]);
}

// The glyph name of code i + 1: "uniXXXX" for a glyph that reads as one
// character of the Basic Multilingual Plane, which readers of the text
// decode by themselves, "uXXXXX" for one beyond it, and "g" and the code
// for a glyph that reads as several characters or none, or as the same
// character as a glyph before it (the forms of a letter that shaping
// chose): names are unique in a font.
void put_glyph_name(Buffer &out, const uint32_t *chars, std::size_t i) {
  uint32_t c = chars[i];
  for (std::size_t k = 0; k < i && c; ++k)
    if (chars[k] == c) c = 0;
  if (c && c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
    out.append("/uni");
    put_hex16(out, c);
  } else if (c >= 0x10000 && c <= 0x10FFFF) {
    out.append("/u");
    for (int shift = 20; shift >= 0; shift -= 4) out.push(kHex[c >> shift & 15]);
  } else {
    out.append("/g");
    put_int(out, static_cast<int>(i + 1));
  }
}

}  // namespace
#endif

bool put_type42(Buffer &out, const EmbeddedFont &font, const char *name,
                const unsigned *glyphs, const uint32_t *chars, std::size_t count,
                bool hinting) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  Subset subset(font, glyphs, count, hinting);
  if (!subset.ok()) return false;

  std::size_t start = out.size();
  // A resource of the page, as the structuring conventions mark them.
  out.append("%%BeginResource: font ").append(name).push('\n');
  out.push('/').append(name).append(" << /FontType 42 /FontName /").append(name);
  out.append(" /PaintType 0 /FontMatrix [1 0 0 1 0 0] /FontBBox ");
  put_bbox(out, font);
  out.append("\n/Encoding [/.notdef");
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 8 == 7) out.push('\n');
    put_glyph_name(out, chars, i);
  }
  out.push(' ');
  put_int(out, static_cast<int>(255 - count));
  out.append(" {/.notdef} repeat]\n/CharStrings << /.notdef 0");
  bool mapped = true;
  for (std::size_t i = 0; i < count; ++i) {
    out.push(i % 6 == 5 ? '\n' : ' ');
    put_glyph_name(out, chars, i);
    out.push(' ');
    long g = subset.glyph(glyphs[i]);
    if (g < 0) mapped = false;
    put_int(out, static_cast<int>(g));
  }
  // The characters behind each glyph, for the readers of the text.
  out.append(" >>\n/FontInfo << /GlyphNames2Unicode <<");
  for (std::size_t i = 0; i < count; ++i) {
    if (!chars[i]) continue;
    out.push(i % 6 == 5 ? '\n' : ' ');
    put_glyph_name(out, chars, i);
    out.push(' ');
    put_utf16(out, chars[i]);
  }
  out.append(" >> >>\n/sfnts ");
  bool built = mapped && put_sfnts(out, subset.tables(), subset.table_count());
  out.append(" >> definefont pop\n%%EndResource");
  if (!built || !out.ok()) {
    out.truncate(start);
    return false;
  }
  return true;
#else
  (void)out, (void)font, (void)name, (void)glyphs, (void)chars, (void)count, (void)hinting;
  return false;
#endif
}

}  // namespace fonts
}  // namespace veldris
