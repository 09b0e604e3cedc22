// A subset of a loaded font made with HarfBuzz's subsetter: the tables an
// embedded font carries, and where each glyph of the font went in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"

namespace veldris {
namespace fonts {

#ifdef VELDRIS_HAVE_HARFBUZZ
// Glyph 0 and glyphs[0..count), renumbered from 1 in the order of the
// font; hinting keeps the font's instructions.  ok is false when the
// subsetter failed (memory, a damaged font); the tables are empty then.
class Subset {
 public:
  Subset(const EmbeddedFont &font, const unsigned *glyphs, std::size_t count, bool hinting);
  ~Subset();
  Subset(const Subset &) = delete;
  Subset &operator=(const Subset &) = delete;

  bool ok() const { return face_ != nullptr; }
  // The glyph's number in the subset; -1 when it is not in it.
  long glyph(unsigned original) const;
  // The glyphs in the subset, .notdef's included.
  unsigned glyph_count() const;
  // The tables of a TrueType font, in tag order, for put_sfnts.
  const SfntTable *tables() const { return tables_; }
  int table_count() const { return count_; }
  // The CFF outlines of an OpenType font (empty for TrueType outlines).
  const SfntTable &cff() const { return cff_; }

 private:
  void *plan_ = nullptr;  // hb_subset_plan_t
  void *face_ = nullptr;  // hb_face_t of the subset
  void *blobs_[11] = {};
  SfntTable tables_[11] = {};
  void *cff_blob_ = nullptr;
  SfntTable cff_ = {};
  int count_ = 0;
};
#endif

// "<XXXX>" or a surrogate pair "<XXXXYYYY>": the character in UTF-16BE, as
// the readers of a font's GlyphNames2Unicode take it.
void put_utf16(Buffer &out, uint32_t c);

// The fonts of a CID-keyed subset named name that texts select: the
// Identity-H CMap where the interpreter lacks it, and a Type 0 font of
// two-byte codes over the CIDFont of that name, each code the CID it
// shows, read back as chars[code - 1].
void put_identity_font(Buffer &out, const char *name, const uint32_t *chars, std::size_t count);

// The font's box in the units of a font matrix of one unit an em:
// "[x0 y0 x1 y1]".
void put_bbox(Buffer &out, const EmbeddedFont &font);

}  // namespace fonts
}  // namespace veldris
