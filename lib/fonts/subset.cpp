// Subsets of loaded fonts, shared by the Type 42 and the CID-keyed forms.
#include "fonts/subset.h"

#include "core/number_format.h"
#include "fonts/cluster_text.h"
#include "fonts/font_libraries.h"


namespace veldris {
namespace fonts {

namespace {
const char kHex[] = "0123456789ABCDEF";

void put_hex16(Buffer &out, unsigned v) {
  for (int shift = 12; shift >= 0; shift -= 4) out.push(kHex[v >> shift & 15]);
}
}  // namespace

#ifdef VELDRIS_HAVE_HARFBUZZ
Subset::Subset(const EmbeddedFont &font, const unsigned *glyphs, std::size_t count,
               bool hinting) {
  hb_face_t *face = static_cast<hb_face_t *>(font.source ? font.source : font.face);
  hb_subset_input_t *input = hb_subset_input_create_or_fail();
  if (!input) return;
  hb_set_t *set = hb_subset_input_glyph_set(input);
  hb_set_add(set, 0);
  for (std::size_t i = 0; i < count; ++i) hb_set_add(set, glyphs[i]);
  hb_subset_input_set_flags(input, hinting ? HB_SUBSET_FLAGS_DEFAULT : HB_SUBSET_FLAGS_NO_HINTING);
  hb_subset_plan_t *plan = hb_subset_plan_create_or_fail(face, input);
  hb_subset_input_destroy(input);
  if (!plan) return;
  plan_ = plan;
  hb_face_t *subset = hb_subset_plan_execute_or_fail(plan);
  if (!subset) return;
  face_ = subset;
  static const char *const kTables[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                        "loca", "maxp", "prep", "vhea", "vmtx"};
  for (const char *t : kTables) {
    hb_blob_t *blob = hb_face_reference_table(subset, HB_TAG(t[0], t[1], t[2], t[3]));
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    blobs_[count_] = blob;
    tables_[count_++] = {tag(*reinterpret_cast<const char(*)[5]>(t)),
                         reinterpret_cast<const uint8_t *>(data), length};
  }
  hb_blob_t *cff = hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '));
  unsigned length = 0;
  const char *data = hb_blob_get_data(cff, &length);
  cff_blob_ = cff;
  cff_ = {tag("CFF "), reinterpret_cast<const uint8_t *>(data), length};
}

Subset::~Subset() {
  for (int i = 0; i < count_; ++i) hb_blob_destroy(static_cast<hb_blob_t *>(blobs_[i]));
  hb_blob_destroy(static_cast<hb_blob_t *>(cff_blob_));
  hb_face_destroy(static_cast<hb_face_t *>(face_));
  hb_subset_plan_destroy(static_cast<hb_subset_plan_t *>(plan_));
}

long Subset::glyph(unsigned original) const {
  if (!plan_) return -1;
  hb_codepoint_t g = hb_map_get(
      hb_subset_plan_old_to_new_glyph_mapping(static_cast<hb_subset_plan_t *>(plan_)), original);
  return g == HB_MAP_VALUE_INVALID ? -1 : static_cast<long>(g);
}

unsigned Subset::glyph_count() const {
  return face_ ? hb_face_get_glyph_count(static_cast<hb_face_t *>(face_)) : 0;
}
#endif

void put_utf16(Buffer &out, uint32_t value) {
  // A glyph may read as several characters (a ligature): all of them.
  uint32_t chars[GlyphText::kMost];
  int n = text_chars(value, chars);
  out.push('<');
  for (int i = 0; i < n; ++i) {
    uint32_t c = chars[i];
    if (c >= 0x10000) {
      c -= 0x10000;
      put_hex16(out, 0xD800 + (c >> 10));
      put_hex16(out, 0xDC00 + (c & 0x3FF));
    } else {
      put_hex16(out, c);
    }
  }
  out.push('>');
}

void put_bbox(Buffer &out, const EmbeddedFont &font) {
  out.push('[');
  for (int i = 0; i < 4; ++i) {
    put_number(out, static_cast<double>(font.bbox[i]) / font.units, 4);
    out.push(i < 3 ? ' ' : ']');
  }
}

}  // namespace fonts
}  // namespace veldris
