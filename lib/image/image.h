// Raster images: what the library keeps of an image it has read, and the
// readers of the formats it places.
#pragma once

#include <cstddef>

#include "core/buffer.h"

namespace veldris {

// An image as the interpreter will draw it.  The forms its data can take:
// a JPEG's bytes for the DCT filter, a PNG's deflate stream with its row
// filters for the Flate filter (Level 3 only), or decoded 8-bit samples.
struct Image {
  int width = 0, height = 0;
  int space = 0;           // PS_COLOR_GRAY, PS_COLOR_RGB or PS_COLOR_CMYK
  int palette_entries = 0; // more than 0: samples index a palette of space
  Buffer palette;          // its entries, space's components each
  bool inverted = false;   // CMYK stored inverted, as Adobe's JPEGs are
  Buffer dct;              // JPEG bytes that pass through
  Buffer flate;            // a PNG's deflate stream that passes through
  int flate_bits = 8;      // its bits a sample
  Buffer samples;          // decoded, 8 bits a sample, rows from the top
};

// The images a program loads are kept to the end of the program or to
// ps_free_image.

// The largest image the readers take, in samples: larger claims are
// refused before any memory is taken for them.
constexpr std::size_t kMostSamples = std::size_t{1} << 28;
constexpr int kMostSide = 65535;

// The readers: false with the error code in error (PS_ERR_IMAGE for data
// that is not a whole image of the format, PS_ERR_UNSUPPORTED when the
// library was built without the format's decoder).
bool read_png(const unsigned char *bytes, std::size_t size, Image &image, int &error);
// The JPEG reader takes the file's bytes over, leaving file empty, when
// they pass through.
bool read_jpeg(Buffer &file, Image &image, int &error);

// Whether a claimed size may be read from size bytes: within the limits,
// and no more samples than the format's best compression could give.
bool plausible_size(long long width, long long height, long long components,
                    std::size_t size, long long ratio);

}  // namespace veldris
