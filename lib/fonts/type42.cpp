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

void type42_codes(const uint32_t *chars, std::size_t count, uint8_t *codes) {
  bool taken[256] = {true};  // code 0 shows .notdef
  for (std::size_t i = 0; i < count; ++i) {
    uint32_t c = chars[i];
    bool natural = c >= 0x20 && c <= 0x7E && !taken[c];
    codes[i] = natural ? static_cast<uint8_t>(c) : 0;
    if (natural) taken[c] = true;
  }
  // The others take the codes left, beyond printable ASCII first.  A
  // reader of the text that finds no character for a glyph (a part of a
  // cluster, which the glyph before reads as) takes its code for one: such
  // a glyph takes a control code, which readers drop; one that reads as a
  // character of its own, a code from 0x80 on.
  auto in_order = [](bool silent, unsigned k) {
    // 0x80 to 0xFF, 0x01 to 0x1F and 0x7F, or these two turned round;
    // then 0x20 to 0x7E.
    if (k >= 160) return k - 128;
    if (silent) k = k < 32 ? k + 128 : k - 32;
    return k < 128 ? 0x80 + k : k < 159 ? k - 127 : 0x7F;
  };
  unsigned next[2] = {0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    if (codes[i]) continue;
    bool silent = chars[i] == 0;
    unsigned &k = next[silent];
    while (k < 254 && taken[in_order(silent, k)]) ++k;
    codes[i] = static_cast<uint8_t>(in_order(silent, k));
    taken[codes[i]] = true;
  }
}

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
  // The glyph of each code, runs of codes that show nothing repeated.
  uint8_t codes[kSimpleCodes];
  type42_codes(chars, count < kSimpleCodes ? count : kSimpleCodes, codes);
  int glyph_of[256];
  for (int &g : glyph_of) g = -1;
  for (std::size_t i = 0; i < count && i < kSimpleCodes; ++i)
    glyph_of[codes[i]] = static_cast<int>(i);
  out.append("\n/Encoding [");
  int items = 0;
  for (int code = 0; code < 256;) {
    if (items && items % 8 == 0) out.push('\n');
    ++items;
    int run = 0;
    while (code + run < 256 && glyph_of[code + run] < 0) ++run;
    if (run >= 3) {
      if (out.size() && out.data()[out.size() - 1] != '[' && out.data()[out.size() - 1] != '\n')
        out.push(' ');
      put_int(out, run);
      out.append(" {/.notdef} repeat ");
      code += run;
    } else if (run) {
      out.append("/.notdef");
      ++code;
    } else {
      put_glyph_name(out, chars, static_cast<std::size_t>(glyph_of[code]));
      ++code;
    }
  }
  out.append("]\n/CharStrings << /.notdef 0");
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
