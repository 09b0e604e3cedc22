// The thread's latest shaped texts, kept so that a text set again in the
// same font (a listing's repeated lines, a report's column heads, a
// paragraph's common words) is not shaped again.
#pragma once

#include <cstddef>

#include "text/shaping.h"

namespace veldris {

// Copies into shaped the text as it was last shaped in font in this
// document, with the same settings; false when it is not kept.
bool find_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped);

// Keeps shaped, the text just shaped in font, when memory allows.
void keep_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 const ShapedText &shaped);

// What a text's shaping depends on beyond the font and the text changed: a
// font loaded, a fallback named, the search or the shaping turned on or
// off.  What was kept is not found again.
void shaping_changed();

}  // namespace veldris
