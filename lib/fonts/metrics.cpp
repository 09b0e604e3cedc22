// The standard fonts by name, and their font-wide metrics.
#include <cstring>

#include "fonts/embedded.h"
#include "fonts/font_tables.h"
#include "veldris.h"

namespace veldris {
namespace fonts {

const FontRecord *find_font(const char *name) {
  if (!name) return nullptr;
  int low = 0, high = kFontCount;
  while (low < high) {
    int middle = (low + high) / 2;
    int order = std::strcmp(name, kFonts[middle].name);
    if (order == 0) return &kFonts[middle];
    if (order < 0) high = middle;
    else low = middle + 1;
  }
  return nullptr;
}

}  // namespace fonts
}  // namespace veldris

extern "C" {

int ps_font_metrics(const char *name, double size, ps_metrics *out) {
  // A loaded font: from its own tables.
  if (veldris::fonts::fonts_loaded && out)
    if (veldris::fonts::EmbeddedFont *loaded = veldris::fonts::find_embedded(name)) {
      int m[4];
      veldris::fonts::embedded_metrics(*loaded, m);
      double scale = size / loaded->units;
      out->ascent = m[0] * scale;
      out->descent = m[1] * scale;
      out->cap_height = m[2] * scale;
      out->x_height = m[3] * scale;
      for (int i = 0; i < 4; ++i) out->bbox[i] = loaded->bbox[i] * scale;
      ps_error = PS_OK;
      return 1;
    }
  const veldris::fonts::FontRecord *font = veldris::fonts::find_font(name);
  if (!font || !out) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  const veldris::fonts::Metrics &m = font->metrics;
  double scale = size / 1000;
  out->ascent = m.ascender * scale;
  out->descent = m.descender * scale;
  out->cap_height = m.cap_height * scale;
  out->x_height = m.x_height * scale;
  out->bbox[0] = m.llx * scale;
  out->bbox[1] = m.lly * scale;
  out->bbox[2] = m.urx * scale;
  out->bbox[3] = m.ury * scale;
  ps_error = PS_OK;
  return 1;
}

}  // extern "C"
