// libpng, libjpeg and zlib, the libraries of images read from files and
// of compressed samples, bound the first time an image needs one (see
// core/optional_library.h).  Included in place of their headers.
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/optional_library.h"

#ifdef VELDRIS_HAVE_PNG
#include <png.h>

#define VELDRIS_PNG(X, T)                                                                    \
  X(T, png_create_info_struct) X(T, png_create_read_struct) X(T, png_destroy_read_struct)    \
  X(T, png_get_PLTE) X(T, png_get_bit_depth) X(T, png_get_channels) X(T, png_get_color_type) \
  X(T, png_get_image_height) X(T, png_get_image_width) X(T, png_get_interlace_type)          \
  X(T, png_get_io_ptr) X(T, png_get_rowbytes) X(T, png_get_valid) X(T, png_read_end)         \
  X(T, png_read_image) X(T, png_read_info) X(T, png_read_row) X(T, png_read_update_info)     \
  X(T, png_set_expand) X(T, png_set_interlace_handling) X(T, png_set_longjmp_fn)             \
  X(T, png_set_packing) X(T, png_set_read_fn) X(T, png_set_scale_16) X(T, png_set_sig_bytes) \
  X(T, png_set_user_limits) X(T, png_sig_cmp)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Png, png_library, VELDRIS_PNG)
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_JPEG
#include <jpeglib.h>

#define VELDRIS_JPEG(X, T)                                                               \
  X(T, jpeg_CreateDecompress) X(T, jpeg_destroy_decompress) X(T, jpeg_finish_decompress) \
  X(T, jpeg_has_multiple_scans) X(T, jpeg_mem_src) X(T, jpeg_read_coefficients)          \
  X(T, jpeg_read_header) X(T, jpeg_read_scanlines) X(T, jpeg_start_decompress)           \
  X(T, jpeg_std_error)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Jpeg, jpeg_library, VELDRIS_JPEG)
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_ZLIB
#include <zlib.h>

#define VELDRIS_ZLIB(X, T) X(T, compress2) X(T, compressBound)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Zlib, zlib_library, VELDRIS_ZLIB)
}  // namespace veldris
#endif
