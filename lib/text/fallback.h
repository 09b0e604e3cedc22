// Fonts for the characters a font lacks: the loaded fonts the program
// names for it, and, when it asks, those fontconfig finds.
#pragma once

#include <cstdint>

#include "fonts/embedded.h"
#include "fonts/font_tables.h"
#include "veldris.h"

namespace veldris {

// When the search is on (ps_set_font_search), a loaded font that has c,
// found by fontconfig (and loaded the first time), or nullptr.
fonts::EmbeddedFont *searched_font(uint32_t c);

// Whether any standard font may show characters in loaded fonts: some has
// fallbacks, or the search is on.  Until then the text calls ask nothing.
extern VELDRIS_THREAD_LOCAL bool standard_fallbacks;

// Counts the changes of the standard fonts' fallbacks and of the search,
// the search's new fonts among them: what a character's font was found to
// be holds while it stands.
extern VELDRIS_THREAD_LOCAL unsigned fallbacks_serial;

// Whether a text in the standard font may show the characters it lacks in
// loaded fonts: the program named fallbacks for it, or the search is on.
// Not a font without tables (nullptr), whose widths the host does not know.
bool font_has_fallbacks(const fonts::FontRecord *font);
inline bool has_fallbacks(const fonts::FontRecord *font) {
  return standard_fallbacks && font_has_fallbacks(font);
}

// The loaded font that shows c, which the standard font lacks: the first of
// its fallbacks that has c, else the search's, else nullptr.
fonts::EmbeddedFont *standard_fallback(const fonts::FontRecord *font, uint32_t c);

}  // namespace veldris
