// JPEG files, read with libjpeg.  Each is decoded once, so that a damaged
// or truncated file is refused before anything is written; a sequential
// JPEG then passes through to the interpreter's DCT filter unchanged, and
// only a progressive or arithmetic-coded one, which Level 2 filters do not
// read, is kept as decoded samples.
#include "image/image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "veldris.h"

#ifdef VELDRIS_HAVE_JPEG
#include <jpeglib.h>
#endif

namespace veldris {

#ifndef VELDRIS_HAVE_JPEG

bool read_jpeg(const unsigned char *, std::size_t, Image &, int &error) {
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

// The decoding itself, apart from every object with a destructor, for the
// error handler leaves it by longjmp.
bool decode(jpeg_decompress_struct *info, Failure *failure, const unsigned char *bytes,
            std::size_t size, Image *image, Buffer *row, bool *pass_through) {
  if (setjmp(failure->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  int components = info->num_components;
  if (components != 1 && components != 3 && components != 4) return false;
  // A JPEG packs a block of 64 samples into a few bits at the least.
  if (!plausible_size(info->image_width, info->image_height, components, size, 4096)) return false;
  *pass_through = !jpeg_has_multiple_scans(info) && !info->arith_code;
  info->out_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_start_decompress(info);
  std::size_t row_bytes = static_cast<std::size_t>(info->output_width) * components;
  image->width = static_cast<int>(info->output_width);
  image->height = static_cast<int>(info->output_height);
  image->space = components;
  image->inverted = components == 4 && info->saw_Adobe_marker;
  while (info->output_scanline < info->output_height) {
    // A JPEG that passes through is decoded only to be checked: one row
    // at a time, over the same memory.
    Buffer *into = *pass_through ? row : &image->samples;
    if (*pass_through) row->clear();
    auto *at = reinterpret_cast<JSAMPROW>(into->room(row_bytes));
    if (!at) return false;
    jpeg_read_scanlines(info, &at, 1);
    into->commit(row_bytes);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool read_jpeg(const unsigned char *bytes, std::size_t size, Image &image, int &error) {
  error = PS_ERR_IMAGE;
  if (size < 3 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[2] != 0xff) return false;
  jpeg_decompress_struct info;
  Failure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = on_error;
  failure.manager.emit_message = on_message;
  Buffer row;
  bool pass_through = false;
  bool ok = decode(&info, &failure, bytes, size, &image, &row, &pass_through);
  jpeg_destroy_decompress(&info);
  if (!row.ok() || !image.samples.ok()) {
    error = PS_ERR_MEMORY;
    ok = false;
  }
  if (ok && pass_through) {
    image.samples.release();
    image.dct.append(reinterpret_cast<const char *>(bytes), size);
    if (!image.dct.ok()) {
      error = PS_ERR_MEMORY;
      ok = false;
    }
  }
  return ok;
}

#endif

}  // namespace veldris
