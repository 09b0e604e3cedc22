// JPEG files, read with libjpeg.  A damaged or truncated file is refused
// before anything is written.  A sequential JPEG of one scan passes
// through to the interpreter's DCT filter unchanged; a progressive or
// arithmetic-coded one, which Level 2 filters do not read, is decoded and
// kept as samples.
//
// A sequential JPEG of one scan whose structure is clean (see
// jpeg_structure.h) passes without being decoded: the DCT filter, which is
// libjpeg too, has no error left to raise on it.  Every other file is
// read whole, a sequential one down to its coefficients, and refused on
// any damage the decoder reports.
#include "image/image.h"
#include "image/jpeg_structure.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "image/image_libraries.h"
#include "veldris.h"


namespace veldris {

#ifndef VELDRIS_HAVE_JPEG

bool read_jpeg(Buffer &, Image &, int &error) {
  error = PS_ERR_UNSUPPORTED;
  return false;
}

#else

namespace {

struct Failure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void on_error(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1); }

// A warning is damage the decoder painted over (data that ends early, a
// bad Huffman code): the file is refused.
void on_message(j_common_ptr info, int level) {
  if (level < 0) on_error(info);
}

void begin(jpeg_decompress_struct *info, Failure *failure) {
  info->err = jpeg_std_error(&failure->manager);
  failure->manager.error_exit = on_error;
  failure->manager.emit_message = on_message;
}

// The full check: the decoding itself, apart from every object with a
// destructor, for the error handler leaves it by longjmp.
bool decode(jpeg_decompress_struct *info, Failure *failure, const unsigned char *bytes,
            std::size_t size, Image *image, bool *pass_through) {
  if (setjmp(failure->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  int components = info->num_components;
  if (components != 1 && components != 3 && components != 4) return false;
  // A JPEG packs a block of 64 samples into a few bits at the least.
  if (!plausible_size(info->image_width, info->image_height, components, size, 4096)) return false;
  // Sampling factors that do not divide the largest: reading the
  // coefficients takes them, the interpreter's decoder does not.
  for (int c = 0; c < components; ++c)
    if (info->max_h_samp_factor % info->comp_info[c].h_samp_factor ||
        info->max_v_samp_factor % info->comp_info[c].v_samp_factor)
      return false;
  *pass_through = !jpeg_has_multiple_scans(info) && !info->arith_code;
  image->width = static_cast<int>(info->image_width);
  image->height = static_cast<int>(info->image_height);
  image->space = components;
  image->inverted = components == 4 && info->saw_Adobe_marker;
  if (*pass_through) {
    // Damage lies in the entropy-coded data: reading the coefficients
    // finds it, without the inverse transforms and color conversion.
    jpeg_read_coefficients(info);
    jpeg_finish_decompress(info);
    return true;
  }
  info->out_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_start_decompress(info);
  std::size_t row_bytes = static_cast<std::size_t>(info->output_width) * components;
  while (info->output_scanline < info->output_height) {
    auto *at = reinterpret_cast<JSAMPROW>(image->samples.room(row_bytes));
    if (!at) return false;
    jpeg_read_scanlines(info, &at, 1);
    image->samples.commit(row_bytes);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool read_jpeg(Buffer &file, Image &image, int &error) {
  error = PS_ERR_IMAGE;
  const auto *bytes = reinterpret_cast<const unsigned char *>(file.data());
  std::size_t size = file.size();
  if (size < 3 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[2] != 0xff) return false;
  JpegLayout layout;
  bool clean = clean_jpeg(bytes, size, layout) &&
               plausible_size(layout.width, layout.height, layout.components, size, 4096);
  std::size_t length = layout.length;
  if (clean) {
    image.width = layout.width;
    image.height = layout.height;
    image.space = layout.components;
    image.inverted = layout.components == 4 && layout.adobe;
  }
  bool ok = true, pass_through = true;
  if (!clean) {
    // Only a file that must be decoded, or checked by decoding, needs the
    // library: one that passes through clean does not load it.
    if (!jpeg_library()) {
      error = PS_ERR_UNSUPPORTED;
      return false;
    }
    jpeg_decompress_struct info;
    Failure failure;
    begin(&info, &failure);
    ok = decode(&info, &failure, bytes, size, &image, &pass_through);
    jpeg_destroy_decompress(&info);
    length = size;
  }
  if (!image.samples.ok()) {
    error = PS_ERR_MEMORY;
    ok = false;
  }
  if (ok && pass_through) {
    // The file's own bytes, taken over rather than copied.
    image.samples.release();
    image.dct.swap(file);
    image.dct.truncate(length);
  }
  return ok;
}

#endif

}  // namespace veldris
