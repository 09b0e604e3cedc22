// Fonts for the characters a loaded font lacks: those the program names
// for it, and, when it asks, those fontconfig finds.
#pragma once

#include <cstdint>

#include "fonts/embedded.h"

namespace veldris {

// When the search is on (ps_set_font_search), a loaded font that has c,
// found by fontconfig (and loaded the first time), or nullptr.
fonts::EmbeddedFont *searched_font(uint32_t c);

}  // namespace veldris
