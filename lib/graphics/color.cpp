// Color paint: RGB, CMYK and named spot colors.
#include "graphics/color.h"

#include <cstring>

#include "core/emitter.h"
#include "core/literal.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "core/run.h"

using namespace veldris;

namespace veldris {

int color_components(int space) {
  return space == PS_COLOR_GRAY || space == PS_COLOR_RGB || space == PS_COLOR_CMYK ? space : 0;
}

const char *device_space_name(int space) {
  return space == PS_COLOR_RGB ? "/DeviceRGB" : space == PS_COLOR_CMYK ? "/DeviceCMYK" : "/DeviceGray";
}

}  // namespace veldris

namespace {

// Interpreters hold names of at most 127 characters.
constexpr std::size_t kLongestSpotName = 127;

// The Separation space of a spot color, defined where a page first uses
// it: a separating device makes a plate of the spot's own, any other
// device paints tint times the CMYK alternate.  The name reaches the
// interpreter as a string literal, so no text can end the array early.
void define_spot(const Buffer &space, const char *name, const double cmyk[4]) {
  Line line;
  line->push('/').append(space.c_str()).append(" where { pop } { /").append(space.c_str());
  line->append(" [ /Separation ");
  put_literal(*line, name);
  line->append("cvn /DeviceCMYK { dup ");
  put_number(*line, cmyk[0], 4);
  line->append(" mul exch dup ");
  put_number(*line, cmyk[1], 4);
  line->append(" mul exch dup ");
  put_number(*line, cmyk[2], 4);
  line->append(" mul exch ");
  put_number(*line, cmyk[3], 4);
  line->append(" mul } ] def } ifelse");
  emit_line(*line);
}

}  // namespace

extern "C" {

int ps_setrgbcolor(double r, double g, double b) { return operator_line("setrgbcolor", r, g, b); }

int ps_setcmykcolor(double c, double m, double y, double k) {
  return operator_line("setcmykcolor", c, m, y, k);
}

int ps_setspotcolor(const char *name, double tint, double c, double m, double y, double k) {
  if (missing(name)) return 0;
  const double cmyk[4] = {c, m, y, k};
  std::size_t length = std::strlen(name);
  if (length == 0 || length > kLongestSpotName) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (!finite({tint, c, m, y, k})) return 0;
  // One space per name and alternate: the same name with another alternate
  // is another definition.
  Line key, space;
  key->append("spot ");
  for (double v : cmyk) put_number(*key, v, 4), key->push(' ');
  key->append(name, length);
  put_resource_name(*space, "vs", key->c_str(), key->size());
  if (!key->ok() || !space->ok()) return 0;
  if (page_needs(key->c_str())) define_spot(*space, name, cmyk);
  Line use;
  use->append(space->c_str()).append(" setcolorspace ");
  put_number(*use, tint);
  use->append(" setcolor");
  return emit_line(*use);
}

}  // extern "C"
