// Colors of the paint: the color spaces a page refers to by name.
#pragma once

#include "core/buffer.h"

namespace veldris {

// The number of color components of a space given as PS_COLOR_GRAY,
// PS_COLOR_RGB or PS_COLOR_CMYK, or 0 for any other value.
int color_components(int space);
// "/DeviceGray", "/DeviceRGB" or "/DeviceCMYK" for such a space.
const char *device_space_name(int space);

}  // namespace veldris
