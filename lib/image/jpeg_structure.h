// The structure of a JPEG file, checked without decoding it.
#pragma once

#include <cstddef>

namespace veldris {

// What the check finds of a sequential JPEG of one scan.
struct JpegLayout {
  int width = 0, height = 0;
  int components = 0;
  bool adobe = false;      // it has Adobe's marker (CMYK stored inverted)
  std::size_t length = 0;  // its bytes up to and with the end marker
};

// Whether bytes are a baseline or extended sequential JPEG of one scan
// with every component in it, which libjpeg, the decoder behind the
// interpreter's DCT filter, reads without an error.  Its segments are
// walked by their lengths and checked as libjpeg checks them: the frame,
// the quantization and Huffman tables (their code lengths too), the
// restart interval, the scan header and the tables it uses.  The
// entropy-coded data is scanned for its markers: nothing but stuffed
// bytes, the restart markers in their order and number, and the end.
// Anything else (other markers, other processes, a size past libjpeg's
// limits) is left to decoding: false.  Damage inside the entropy-coded
// data is not found: the decoder paints wrong blocks and goes on.
bool clean_jpeg(const unsigned char *bytes, std::size_t size, JpegLayout &layout);

}  // namespace veldris
