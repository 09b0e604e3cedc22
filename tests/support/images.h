// Image files made for the tests, with libpng and libjpeg.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace test {

// The color of pixel (x, y) of a made image, 0 to 65535 a component:
// r, g, b and alpha (cmyk in the first four for CMYK JPEGs).
using Paint = std::function<std::vector<int>(int x, int y)>;

// A varied picture: gradients, edges and noise.
Paint picture();

// A PNG file of the given libpng color type (0 gray, 2 RGB, 3 palette, 4
// gray and alpha, 6 RGB and alpha) and bit depth.
std::string make_png(int width, int height, int color_type, int depth, bool interlaced,
                     const Paint &paint);
// A JPEG file of 1, 3 or 4 components (4: Adobe CMYK), at quality 90,
// with a restart marker every restart_interval MCUs when it is not 0.
std::string make_jpeg(int width, int height, int components, bool progressive,
                      const Paint &paint, int restart_interval = 0);
// The samples libjpeg decodes from a JPEG file (components interleaved).
std::vector<unsigned char> decode_jpeg(const std::string &file, int *components);

}  // namespace test
