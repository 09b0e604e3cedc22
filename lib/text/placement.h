// Text placed left, centred or right on a point, squeezed and turned: the
// text calls, and the line printer's form of ps_text.
#pragma once

namespace veldris {

// ps_text(x, y, align, text) for a line of the line printer: in a
// monospaced standard font, the pieces of its fallback fonts keep to the
// columns of their characters.
int place_listing_text(double x, double y, int align, const char *text);

}  // namespace veldris
