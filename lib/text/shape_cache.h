// The thread's latest shaped texts, kept so that a text set again in the
// same font (a listing's repeated lines, a report's column heads, a
// paragraph's common words) is not shaped again.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "text/shaping.h"

namespace veldris {

// Gives shaped the text as it was last shaped in font in this document,
// with the same settings, its glyphs to be copied when asked for
// (copy_kept_glyphs); false when it is not kept.
bool find_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped);

// Copies into shaped, found by find_shaped, the glyphs of the shaping it
// was found as; false when that shaping is no longer kept, or without
// memory.
bool copy_kept_glyphs(ShapedText &shaped);

// Keeps shaped, the text just shaped in font, when memory allows, and
// numbers it (ShapedText::kept_as).
void keep_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped);

// The latest line written of a shaped text, kept with its shaping so that
// the next line of the same text can write its bytes again (see
// embedded_text.cpp, which alone fills and reads it).  shaping is the
// shaping the line is of: 0 when it holds none.
struct WrittenLine {
  unsigned long long shaping = 0;
  unsigned long document;
  unsigned version;  // of the page's record, as page_resources_version()
  int precision;
  double matrix[6];
  const char *op;
  bool charpath;
  int font_count;
  fonts::EmbeddedFont *fonts[4];
  bool glyphwise;  // whether the line shows an instance glyph by glyph
  Buffer names;  // "/name-E3/name-E1", as the fonts' instances were then
  Buffer rest;   // the line from its glyphs on
  Buffer space, space_definition;  // the page's procedure the line calls first
};

// The record kept with the shaping that shaped is a copy of; nullptr when
// that shaping is no longer kept, or without memory.
WrittenLine *written_line(const ShapedText &shaped);

// What a text's shaping depends on beyond the font and the text changed: a
// font loaded, a fallback named, the search or the shaping turned on or
// off.  What was kept is not found again.
void shaping_changed();

}  // namespace veldris
