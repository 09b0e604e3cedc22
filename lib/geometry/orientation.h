// Page orientation and the inverted axis, as other rooms need them.
#pragma once

namespace veldris {

// Brings the interpreter's default portrait system of a new page to the
// orientation and axis the library keeps: turned a quarter about the lower
// right corner in landscape, flipped about the top edge when the axis is
// inverted.  height is the page's height in its orientation.
void write_page_geometry(double height);

}  // namespace veldris
