// A subset of a loaded font as a Type 42 font: the TrueType font inside a
// PostScript font dictionary.
#include "core/number_format.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"

#ifdef VELDRIS_HAVE_HARFBUZZ
#include <hb-subset.h>
#include <hb.h>
#endif

namespace veldris {
namespace fonts {

#ifdef VELDRIS_HAVE_HARFBUZZ
namespace {

const char kHex[] = "0123456789ABCDEF";

void put_hex16(Buffer &out, unsigned v) {
  for (int shift = 12; shift >= 0; shift -= 4) out.push(kHex[v >> shift & 15]);
}

// The glyph name of code i + 1: "uniXXXX" for a character of the Basic
// Multilingual Plane, which readers of the text decode by themselves,
// "uXXXXX" beyond it, "g" and the code when the glyph stands for none.
void put_glyph_name(Buffer &out, uint32_t c, std::size_t i) {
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

void put_utf16(Buffer &out, uint32_t c) {
  out.push('<');
  if (c >= 0x10000) {
    c -= 0x10000;
    put_hex16(out, 0xD800 + (c >> 10));
    put_hex16(out, 0xDC00 + (c & 0x3FF));
  } else {
    put_hex16(out, c);
  }
  out.push('>');
}

void put_units(Buffer &out, int value, unsigned units) {
  put_number(out, static_cast<double>(value) / units, 4);
}

}  // namespace
#endif

bool put_type42(Buffer &out, const EmbeddedFont &font, const char *name,
                const unsigned *glyphs, const uint32_t *chars, std::size_t count,
                bool hinting) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  hb_face_t *face = static_cast<hb_face_t *>(font.face);
  hb_subset_input_t *input = hb_subset_input_create_or_fail();
  if (!input) return false;
  hb_set_t *set = hb_subset_input_glyph_set(input);
  hb_set_add(set, 0);
  for (std::size_t i = 0; i < count; ++i) hb_set_add(set, glyphs[i]);
  hb_subset_input_set_flags(input, hinting ? HB_SUBSET_FLAGS_DEFAULT : HB_SUBSET_FLAGS_NO_HINTING);
  hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(face, input);
  hb_subset_input_destroy(input);
  if (!plan) return false;
  hb_face_t *subset = hb_subset_plan_execute_or_fail(plan);
  if (!subset) {
    hb_subset_plan_destroy(plan);
    return false;
  }
  const hb_map_t *new_glyph = hb_subset_plan_old_to_new_glyph_mapping(plan);

  static const char *const kTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                        "loca", "maxp", "prep", "vhea", "vmtx"};
  hb_blob_t *blobs[11];
  SfntTable tables[11];
  int n = 0;
  for (const char *t : kTables) {
    hb_blob_t *blob = hb_face_reference_table(subset, HB_TAG(t[0], t[1], t[2], t[3]));
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    blobs[n] = blob;
    tables[n++] = {tag(*reinterpret_cast<const char(*)[5]>(t)),
                   reinterpret_cast<const uint8_t *>(data), length};
  }

  std::size_t start = out.size();
  // A resource of the page, as the structuring conventions mark them.
  out.append("%%BeginResource: font ").append(name).push('\n');
  out.push('/').append(name).append(" << /FontType 42 /FontName /").append(name);
  out.append(" /PaintType 0 /FontMatrix [1 0 0 1 0 0] /FontBBox [");
  for (int i = 0; i < 4; ++i) {
    put_units(out, font.bbox[i], font.units);
    out.push(i < 3 ? ' ' : ']');
  }
  out.append("\n/Encoding [/.notdef");
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 8 == 7) out.push('\n');
    put_glyph_name(out, chars[i], i);
  }
  out.push(' ');
  put_int(out, static_cast<int>(255 - count));
  out.append(" {/.notdef} repeat]\n/CharStrings << /.notdef 0");
  bool mapped = true;
  for (std::size_t i = 0; i < count; ++i) {
    out.push(i % 6 == 5 ? '\n' : ' ');
    put_glyph_name(out, chars[i], i);
    out.push(' ');
    hb_codepoint_t g = hb_map_get(new_glyph, glyphs[i]);
    if (g == HB_MAP_VALUE_INVALID) mapped = false;
    put_int(out, static_cast<int>(g));
  }
  // The characters behind each glyph, for the readers of the text.
  out.append(" >>\n/FontInfo << /GlyphNames2Unicode <<");
  for (std::size_t i = 0; i < count; ++i) {
    if (!chars[i]) continue;
    out.push(i % 6 == 5 ? '\n' : ' ');
    put_glyph_name(out, chars[i], i);
    out.push(' ');
    put_utf16(out, chars[i]);
  }
  out.append(" >> >>\n/sfnts ");
  bool built = mapped && put_sfnts(out, tables, n);
  out.append(" >> definefont pop\n%%EndResource");
  for (int i = 0; i < n; ++i) hb_blob_destroy(blobs[i]);
  hb_face_destroy(subset);
  hb_subset_plan_destroy(plan);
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
