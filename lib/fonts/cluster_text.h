// The characters a glyph reads back as, when it stands for several: a
// ligature's, or a share of a shaped cluster's.  The instances' writers
// take one character a glyph; several are interned in the thread's table
// and stand for themselves as one value past Unicode's last character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"

namespace veldris {
namespace fonts {

// The characters of a glyph: those of its cluster, several for a
// ligature, none for a glyph that shows a part of a cluster another glyph
// of it reads as.  A cluster of more characters than this keeps its first.
struct GlyphText {
  static constexpr int kMost = 8;
  uint32_t chars[kMost];
  uint8_t length;
  static GlyphText of(uint32_t c) { return {{c}, 1}; }
  bool operator==(const GlyphText &other) const {
    if (length != other.length) return false;
    for (int i = 0; i < length; ++i)
      if (chars[i] != other.chars[i]) return false;
    return true;
  }
};

// The value that reads back as text: 0 for none, the character for one,
// for several a value from 0x110000 on that put_utf16 writes as all of
// them (the first alone when no memory is left for the table).
uint32_t text_value(const GlyphText &text);

// The characters of a value: their count, the characters in out.
int text_chars(uint32_t value, uint32_t out[GlyphText::kMost]);

}  // namespace fonts
}  // namespace veldris
