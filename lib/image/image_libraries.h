// libpng, libjpeg and zlib, the libraries of images read from files and
// of compressed samples, bound the first time an image needs one (see
// core/optional_library.h).  Included in place of their headers.
#pragma once

#include <cstddef>
#include <cstdio>

#include "core/optional_library.h"

#ifdef VELDRIS_HAVE_PNG
#include <png.h>

#define VELDRIS_PNG(X)                                                                          \
  X(png_create_info_struct) X(png_create_read_struct) X(png_destroy_read_struct)               \
  X(png_get_PLTE) X(png_get_bit_depth) X(png_get_channels) X(png_get_color_type)               \
  X(png_get_image_height) X(png_get_image_width) X(png_get_interlace_type) X(png_get_io_ptr)   \
  X(png_get_rowbytes) X(png_get_valid) X(png_read_end) X(png_read_image) X(png_read_info)      \
  X(png_read_row) X(png_read_update_info) X(png_set_expand) X(png_set_interlace_handling)      \
  X(png_set_longjmp_fn) X(png_set_packing) X(png_set_read_fn) X(png_set_scale_16)             \
  X(png_set_sig_bytes) X(png_set_user_limits) X(png_sig_cmp)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Png, png_library, VELDRIS_PNG)
#define VELDRIS_PNG_CALL(name) VELDRIS_LIBRARY_CALL(Png, name)
VELDRIS_PNG(VELDRIS_PNG_CALL)
#undef VELDRIS_PNG_CALL
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_JPEG
#include <jpeglib.h>

#define VELDRIS_JPEG(X)                                                                      \
  X(jpeg_CreateDecompress) X(jpeg_destroy_decompress) X(jpeg_finish_decompress)             \
  X(jpeg_has_multiple_scans) X(jpeg_mem_src) X(jpeg_read_coefficients) X(jpeg_read_header) \
  X(jpeg_read_scanlines) X(jpeg_start_decompress) X(jpeg_std_error)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Jpeg, jpeg_library, VELDRIS_JPEG)
#define VELDRIS_JPEG_CALL(name) VELDRIS_LIBRARY_CALL(Jpeg, name)
VELDRIS_JPEG(VELDRIS_JPEG_CALL)
#undef VELDRIS_JPEG_CALL
}  // namespace veldris
#endif

#ifdef VELDRIS_HAVE_ZLIB
#include <zlib.h>

#define VELDRIS_ZLIB(X) X(compress2) X(compressBound)

namespace veldris {
VELDRIS_OPTIONAL_LIBRARY(Zlib, zlib_library, VELDRIS_ZLIB)
#define VELDRIS_ZLIB_CALL(name) VELDRIS_LIBRARY_CALL(Zlib, name)
VELDRIS_ZLIB(VELDRIS_ZLIB_CALL)
#undef VELDRIS_ZLIB_CALL
}  // namespace veldris
#endif
