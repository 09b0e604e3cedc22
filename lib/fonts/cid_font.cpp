// A subset of a loaded font as a CID-keyed font, for pages that show more
// of its glyphs than one-byte codes reach: a CIDFont of TrueType outlines
// (CIDFontType 2) under a Type 0 font of two-byte codes, which CID-keyed
// fonts of CFF outlines share.
#include "core/number_format.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"
#include "fonts/subset.h"

namespace veldris {
namespace fonts {

#ifdef VELDRIS_HAVE_HARFBUZZ
namespace {

const char kHex[] = "0123456789ABCDEF";

// Identity-H maps each two-byte code to the CID of the same number.  An
// interpreter with CID-keyed fonts has it; where it is missing it is made
// here, as the CMap conventions write it: ranges that differ in the last
// byte only, at most 100 to a block.
const char kIdentityH[] =
    "/Identity-H /CMap resourcestatus {pop pop} {/CIDInit /ProcSet findresource begin\n"
    "12 dict begin begincmap /CIDSystemInfo 3 dict dup begin /Registry (Adobe) def\n"
    "/Ordering (Identity) def /Supplement 0 def end def /CMapName /Identity-H def\n"
    "/CMapVersion 1 def /CMapType 1 def 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    "/r {dup 2 string dup 0 4 -1 roll put dup dup length string copy dup 1 255 put\n"
    "3 -1 roll 256 mul} bind def\n"
    "100 begincidrange 0 1 99 {r} for endcidrange\n"
    "100 begincidrange 100 1 199 {r} for endcidrange\n"
    "56 begincidrange 200 1 255 {r} for endcidrange\n"
    "currentdict /r undef endcmap CMapName currentdict /CMap defineresource pop end end} ifelse\n";

const char kSystemInfo[] =
    "/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def /Ordering (Identity) def"
    " /Supplement 0 def end def\n";

// The characters behind each CID, for the readers of the text.
void put_unicode(Buffer &out, const uint32_t *chars, std::size_t count) {
  out.append("/FontInfo << /GlyphNames2Unicode <<");
  for (std::size_t i = 0; i < count; ++i) {
    if (!chars[i]) continue;
    out.push(i % 6 == 5 ? '\n' : ' ');
    put_int(out, static_cast<int>(i + 1));
    out.push(' ');
    put_utf16(out, chars[i]);
  }
  out.append(" >> >>");
}

// The glyph of each CID, two bytes each, in strings within the limit of a
// string.  False when a glyph is not in the subset.
bool put_cid_map(Buffer &out, const Subset &subset, const unsigned *glyphs, std::size_t count) {
  std::size_t limit = sfnts_limit_for_tests ? sfnts_limit_for_tests : kSfntsLimit;
  std::size_t per_string = limit / 2, cids = count + 1;
  bool many = cids > per_string;
  if (many) out.push('[');
  for (std::size_t cid = 0; cid < cids; ++cid) {
    if (cid % per_string == 0) out.append(cid ? "> <" : "<");
    else if (cid % 20 == 0) out.push('\n');
    long g = cid ? subset.glyph(glyphs[cid - 1]) : 0;
    if (g < 0) return false;
    for (int shift = 12; shift >= 0; shift -= 4) out.push(kHex[g >> shift & 15]);
  }
  out.push('>');
  if (many) out.push(']');
  return true;
}

}  // namespace

void put_identity_font(Buffer &out, const char *name, const uint32_t *chars, std::size_t count) {
  out.append(kIdentityH);
  // The font that texts select: two-byte codes, each the CID it shows.
  out.append("%%BeginResource: font ").append(name).push('\n');
  out.push('/').append(name).append(" << /FontType 0 /FontName /").append(name);
  out.append(" /FMapType 9 /FontMatrix [1 0 0 1 0 0] /Encoding [0]\n/FDepVector [/");
  out.append(name).append(" /CIDFont findresource] /CMap /Identity-H /CMap findresource\n");
  put_unicode(out, chars, count);
  out.append(" >> definefont pop\n%%EndResource");
}
#endif

bool put_cid_font(Buffer &out, const EmbeddedFont &font, const char *name,
                  const unsigned *glyphs, const uint32_t *chars, std::size_t count,
                  bool hinting) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  Subset subset(font, glyphs, count, hinting);
  if (!subset.ok()) return false;
  std::size_t start = out.size();
  out.append("%%BeginResource: CIDFont ").append(name).push('\n');
  out.append("20 dict begin /CIDFontName /").append(name).append(" def /CIDFontType 2 def\n");
  out.append(kSystemInfo);
  out.append("/FontMatrix [1 0 0 1 0 0] def /FontBBox ");
  put_bbox(out, font);
  out.append(" def\n/CIDCount ");
  put_int(out, static_cast<int>(count + 1));
  out.append(" def /GDBytes 2 def /CharStrings 1 dict dup /.notdef 0 put def\n/CIDMap ");
  bool built = put_cid_map(out, subset, glyphs, count);
  out.append(" def\n");
  put_unicode(out, chars, count);
  out.append(" def\n/sfnts ");
  built = built && put_sfnts(out, subset.tables(), subset.table_count());
  out.append(" def\nCIDFontName currentdict end /CIDFont defineresource pop\n%%EndResource\n");
  put_identity_font(out, name, chars, count);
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
