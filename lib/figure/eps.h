// Encapsulated PostScript figures placed on a page.
#pragma once

#include <cstddef>

namespace veldris {

// What the library takes from an EPS file: its PostScript text and the
// bounding box its comments give.
struct Figure {
  const char *text = nullptr;  // inside the file's bytes
  std::size_t length = 0;
  double box[4] = {};  // llx, lly, urx, ury
};

// Reads the EPS file of size bytes (plain, or DOS EPS with a binary
// header, whose preview is left out).  False with PS_ERR_IMAGE in error
// when it is not a figure the library can place: no "%!PS-Adobe-" start,
// no usable bounding box in the header or at the end, or bytes that
// cannot stand in a document's text (NUL, or an end-of-job character
// before the end).
bool read_eps(const unsigned char *bytes, std::size_t size, Figure &figure, int &error);

}  // namespace veldris
