// PNG files, read with libpng.  Every image is decoded, so that damage
// anywhere is found before anything is written; where the data can pass
// through (Level 3, no interlace, no transparency, 8 bits or fewer), the
// deflate stream is kept too, for the interpreter to decode itself.
#include "image/image.h"

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "image/image_libraries.h"
#include "veldris.h"


namespace veldris {

#ifndef VELDRIS_HAVE_PNG

bool read_png(const unsigned char *, std::size_t, Image &, int &error) {
  error = PS_ERR_UNSUPPORTED;
  return false;
}

#else

namespace {

struct Source {
  const unsigned char *at;
  std::size_t left;
};

// The reader's handler of libpng's errors, and of those the reader finds
// itself (a file that ends early, a size it refuses, no memory).
[[noreturn]] void on_error(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto *source = static_cast<Source *>(png_get_io_ptr(png));
  if (length > source->left) on_error(png, "the file ends early");
  std::memcpy(out, source->at, length);
  source->at += length;
  source->left -= length;
}

std::uint32_t big_endian(const unsigned char *at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The concatenated IDAT chunks: the image's deflate stream.
bool collect_idat(const unsigned char *bytes, std::size_t size, Buffer &out) {
  std::size_t at = 8;
  while (at + 12 <= size) {
    std::uint32_t length = big_endian(bytes + at);
    if (length > size - at - 12) return false;
    if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0)
      out.append(reinterpret_cast<const char *>(bytes + at + 8), length);
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return out.ok();
    at += 12 + std::size_t{length};
  }
  return false;
}

// White under what is transparent: PostScript images have no alpha.
inline unsigned char on_white(unsigned value, unsigned alpha) {
  return static_cast<unsigned char>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// The decoding itself, apart from every object with a destructor, for
// libpng leaves it by longjmp.  rows receives the decoded rows.
bool decode(png_structp png, png_infop info, Source *source, Image *image, Buffer *rows,
            Buffer *row, Buffer *pointers, bool *pass_through) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, read_from_memory);
  png_set_user_limits(png, kMostSide, kMostSide);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
  bool palette = type == PNG_COLOR_TYPE_PALETTE && !transparency;
  int colors = (type & PNG_COLOR_MASK_COLOR) && !palette ? 3 : 1;
  // Deflate packs at most about 1032 bytes into one.
  long long ratio = 1100LL * 8 / (depth < 8 ? depth : 8);
  if (!plausible_size(width, height, colors + alpha, source->left + 8, ratio)) on_error(png, "size");

  *pass_through = !interlaced && !alpha && depth <= 8;
  if (depth == 16) png_set_scale_16(png);
  if (palette) {
    png_colorp entries;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    image->palette_entries = count;
    for (int i = 0; i < count; ++i) {
      const char rgb[3] = {static_cast<char>(entries[i].red), static_cast<char>(entries[i].green),
                           static_cast<char>(entries[i].blue)};
      image->palette.append(rgb, 3);
    }
    png_set_packing(png);
  } else {
    png_set_expand(png);  // a palette with transparency, gray of few bits, tRNS to alpha
  }
  if (interlaced) png_set_interlace_handling(png);
  png_read_update_info(png, info);
  int channels = png_get_channels(png, info);
  std::size_t row_bytes = png_get_rowbytes(png, info);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->space = colors == 3 || type == PNG_COLOR_TYPE_PALETTE ? PS_COLOR_RGB : PS_COLOR_GRAY;
  int out_channels = image->space == PS_COLOR_RGB && !palette ? 3 : 1;
  image->flate_bits = depth;

  // An interlaced image is read whole, its passes over one buffer; rows of
  // the others one at a time, so that a file that ends early has taken no
  // more memory than its data gave.
  png_bytep whole = nullptr;
  if (interlaced) {
    if (!rows->room(row_bytes * height)) on_error(png, "memory");
    whole = reinterpret_cast<png_bytep>(const_cast<char *>(rows->data()));
    auto *each = reinterpret_cast<png_bytep *>(pointers->room(sizeof(png_bytep) * height));
    if (!each) on_error(png, "memory");
    for (png_uint_32 y = 0; y < height; ++y) each[y] = whole + y * row_bytes;
    png_read_image(png, each);
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    png_bytep in;
    if (whole) {
      in = whole + y * row_bytes;
    } else {
      row->clear();
      in = reinterpret_cast<png_bytep>(row->room(row_bytes));
      if (!in) on_error(png, "memory");
      png_read_row(png, in, nullptr);
    }
    char *out = image->samples.room(width * out_channels);
    if (!out) on_error(png, "memory");
    for (png_uint_32 x = 0; x < width; ++x) {
      const png_byte *pixel = in + x * channels;
      if (palette) {
        if (pixel[0] >= image->palette_entries) on_error(png, "palette index");
        out[x] = static_cast<char>(pixel[0]);
      } else if (channels == out_channels) {
        std::memcpy(out + x * out_channels, pixel, out_channels);
      } else {  // the last channel is alpha
        for (int c = 0; c < out_channels; ++c)
          out[x * out_channels + c] = static_cast<char>(on_white(pixel[c], pixel[channels - 1]));
      }
    }
    image->samples.commit(width * out_channels);
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool read_png(const unsigned char *bytes, std::size_t size, Image &image, int &error) {
  if (!png_library()) {
    error = PS_ERR_UNSUPPORTED;
    return false;
  }
  error = PS_ERR_IMAGE;
  if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Source source = {bytes + 8, size - 8};
  png_set_sig_bytes(png, 8);
  Buffer rows, row, pointers;
  bool pass_through = false;
  bool ok = decode(png, info, &source, &image, &rows, &row, &pointers, &pass_through);
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok && pass_through && !collect_idat(bytes, size, image.flate)) ok = false;
  // A buffer that could not grow may have let the decoding go on.
  if (!rows.ok() || !row.ok() || !pointers.ok() || !image.samples.ok() || !image.palette.ok() ||
      !image.flate.ok()) {
    ok = false;
    error = PS_ERR_MEMORY;
  }
  return ok;
}

#endif

}  // namespace veldris
