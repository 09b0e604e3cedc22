// Fonts for the characters a font lacks: the loaded fonts the program
// names for it, and, when it asks, those fontconfig finds.
#pragma once

#include <cstdint>

#include "fonts/embedded.h"
#include "fonts/font_tables.h"

namespace veldris {

// When the search is on (ps_set_font_search), a loaded font that has c,
// found by fontconfig (and loaded the first time), or nullptr.
fonts::EmbeddedFont *searched_font(uint32_t c);

// Whether a text in the standard font may show the characters it lacks in
// loaded fonts: the program named fallbacks for it, or the search is on.
// Not a font without tables (nullptr), whose widths the host does not know.
bool has_fallbacks(const fonts::FontRecord *font);

// The loaded font that shows c, which the standard font lacks: the first of
// its fallbacks that has c, else the search's, else nullptr.
fonts::EmbeddedFont *standard_fallback(const fonts::FontRecord *font, uint32_t c);

}  // namespace veldris
