// Texts measured on the host: the advances of the glyphs the text calls
// would write, as the interpreter adds them up (it never kerns a "show").
#include <cmath>
#include <cstring>

#include "fonts/embedded.h"
#include "text/embedded_text.h"
#include "text/glyph_map.h"
#include "text/shaping.h"
#include "text/text_line.h"
#include "veldris.h"

using namespace veldris;

extern "C" {

double ps_text_width(const char *name, double size, const char *text) {
  // A loaded font: the text as it is set, shaped or glyph by glyph.
  if (fonts::fonts_loaded && text && std::isfinite(size))
    if (fonts::EmbeddedFont *loaded = fonts::find_embedded(name)) {
      ShapedText shaped(*loaded, text, std::strlen(text));
      if (!shaped.set()) {
        ps_error = PS_ERR_ARGUMENT;
        return -1;
      }
      ps_error = PS_OK;
      return shaped.width() * size;
    }
  const fonts::FontRecord *font = fonts::find_font(name);
  if (!font || !text || !std::isfinite(size)) {
    ps_error = PS_ERR_ARGUMENT;
    return -1;
  }
  std::size_t length = std::strlen(text);
  long total = 0;
  if (maps_text(text, length)) {
    for_each_char(text, length, [&](uint32_t c) {
      Glyph glyph;
      if (map_char(font, c, glyph) != Mapped::kDropped) total += advance_of(*font, glyph);
    });
  } else {
    for (const char *at = text; *at; ++at)
      total += advance_of(*font, {kBasePage, static_cast<uint8_t>(*at), kNoIndex, false});
  }
  ps_error = PS_OK;
  return static_cast<double>(total) * size / 1000;
}

long ps_missing_chars(const char *name, const char *text) {
  if (fonts::fonts_loaded && text)
    if (fonts::EmbeddedFont *loaded = fonts::find_embedded(name)) {
      ShapedText shaped(*loaded, text, std::strlen(text));
      if (!shaped.set()) {
        ps_error = PS_ERR_ARGUMENT;
        return -1;
      }
      ps_error = PS_OK;
      return shaped.replaced();
    }
  const fonts::FontRecord *font = fonts::find_font(name);
  if (!font || !text) {
    ps_error = PS_ERR_ARGUMENT;
    return -1;
  }
  std::size_t length = std::strlen(text);
  long missing = 0;
  // A font's own codes are shown as they stand.
  if (maps_text(text, length))
    for_each_char(text, length, [&](uint32_t c) {
      Glyph glyph;
      if (map_char(font, c, glyph) == Mapped::kReplaced) ++missing;
    });
  ps_error = PS_OK;
  return missing;
}

void ps_set_text_bytes(int flag) { ps_state.text_bytes = flag ? 1 : 0; }

void ps_set_printer_safe(int flag) { ps_state.printer_safe = flag ? 1 : 0; }

long ps_replaced_chars(void) { return ps_state.replaced_chars; }

}  // extern "C"
