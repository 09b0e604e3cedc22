// Texts measured on the host: the advances of the glyphs the text calls
// would write, as the interpreter adds them up (it never kerns a "show").
#include <cmath>
#include <cstring>

#include "fonts/embedded.h"
#include "text/embedded_text.h"
#include "text/fallback.h"
#include "text/glyph_map.h"
#include "text/mixed_text.h"
#include "text/shaping.h"
#include "text/text_line.h"
#include "veldris.h"

using namespace veldris;

namespace {

// When name is a loaded font: true, with result what take gives of the
// text as it is set, shaped or glyph by glyph (-1 and PS_ERR_ARGUMENT
// when it cannot be set).
template <class Result, class Take>
bool in_loaded_font(const char *name, const char *text, Result &result, Take take) {
  if (!fonts::fonts_loaded || !text) return false;
  fonts::EmbeddedFont *loaded = fonts::find_embedded(name);
  if (!loaded) return false;
  ShapedText shaped(*loaded, text, std::strlen(text));
  if (!shaped.set()) {
    ps_error = PS_ERR_ARGUMENT;
    result = -1;
    return true;
  }
  ps_error = PS_OK;
  result = take(shaped);
  return true;
}

}  // namespace

extern "C" {

double ps_text_width(const char *name, double size, const char *text) {
  double width;
  if (std::isfinite(size) &&
      in_loaded_font(name, text, width, [&](const ShapedText &shaped) { return shaped.width() * size; }))
    return width;
  const fonts::FontRecord *font = fonts::find_font(name);
  if (!font || !text || !std::isfinite(size)) {
    ps_error = PS_ERR_ARGUMENT;
    return -1;
  }
  std::size_t length = std::strlen(text);
  ps_error = PS_OK;
  // A text with pieces in fallback fonts measures them as they show.
  if (maps_text(text, length) && has_fallbacks(font)) {
    MixedText mixed(font, text, length);
    if (mixed.mixed()) return mixed.width() * size;
  }
  long total = 0;
  if (maps_text(text, length)) {
    total = text_advance(*font, text, length);
  } else {
    for (const char *at = text; *at; ++at)
      total += advance_of(*font, {kBasePage, static_cast<uint8_t>(*at), kNoIndex, false});
  }
  return static_cast<double>(total) * size / 1000;
}

long ps_missing_chars(const char *name, const char *text) {
  long missing;
  if (in_loaded_font(name, text, missing, [](const ShapedText &shaped) { return shaped.replaced(); }))
    return missing;
  const fonts::FontRecord *font = fonts::find_font(name);
  if (!font || !text) {
    ps_error = PS_ERR_ARGUMENT;
    return -1;
  }
  std::size_t length = std::strlen(text);
  ps_error = PS_OK;
  // A font's own codes are shown as they stand.
  if (!maps_text(text, length)) return 0;
  if (has_fallbacks(font)) return MixedText(font, text, length).missing();
  return replaced_chars(font, text, length);
}

void ps_set_text_bytes(int flag) { ps_state.text_bytes = flag ? 1 : 0; }

void ps_set_printer_safe(int flag) { ps_state.printer_safe = flag ? 1 : 0; }

long ps_replaced_chars(void) { return ps_state.replaced_chars; }

}  // extern "C"
