/*
 * Builds PNG and JPEG files in memory from a function that gives each pixel's color, and decodes
 * JPEG files back to samples. The encoders ask paint for one pixel at a time, keep the high bits
 * of its 16-bit components and hand whole rows to libpng or libjpeg, whose output is gathered into
 * a string. picture() supplies such a function, computed from the position alone, so repeated runs
 * give the same image. The JPEG functions use libjpeg's standard error handler, which ends the
 * process on a fatal error, so they return no failure.
 */
#include "images.h"

#include <png.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace test {

Paint picture() {
  return [](int x, int y) {
    // Unsigned arithmetic makes the overflow here well defined: it wraps.
    unsigned noise = (static_cast<unsigned>(x) * 7919u + static_cast<unsigned>(y) * 104729u) * 2654435761u;
    // The ramps reach 65535 at x = 63 and y = 47, and the mask makes them start again beyond: x =
    // 64 gives 1039.
    int r = (x * 65535 / 63) & 0xffff;
    int g = (y * 65535 / 47) & 0xffff;
    int b = ((x / 8 + y / 8) % 2) ? 60000 : 5000;
    // Columns 0 to 15 are opaque, 16 to 31 fully transparent, and the rest have varying alpha.
    int a = x < 16 ? 65535 : x < 32 ? 0 : static_cast<int>((noise >> 8) & 0xffff);
    // The noise touches only the low 8 bits of red, so it shows at 16 bits a component and is
    // shifted away at 8 or fewer.
    return std::vector<int>{r ^ static_cast<int>(noise & 0xff), g, b, a};
  };
}

namespace {

// libpng calls this for each piece of output; the I/O pointer is the string given to
// png_set_write_fn.
void collect(png_structp png, png_bytep data, png_size_t length) {
  auto *out = static_cast<std::string *>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char *>(data), length);
}
void flush(png_structp) {}

}  // namespace

std::string make_png(int width, int height, int type, int depth, bool interlaced,
                     const Paint &paint) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, collect, flush);
  png_set_IHDR(png, info, width, height, depth, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_ALL_FILTERS);  // all five row filters, mixed
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_color entries[16];
    for (int i = 0; i < 16; ++i)
      entries[i] = {static_cast<png_byte>(i * 17), static_cast<png_byte>(255 - i * 13),
                    static_cast<png_byte>((i * 97) & 255)};
    // The palette has 2 to the power depth entries, at most 16: 4 at depth 2, 16 at depth 8. The
    // index computed for each pixel uses the same limit and must keep to it.
    png_set_PLTE(png, info, entries, 1 << depth < 16 ? 1 << depth : 16);
  }
  png_write_info(png, info);
  int channels = type == 0 ? 1 : type == 2 ? 3 : type == 3 ? 1 : type == 4 ? 2 : 4;
  int bytes = depth == 16 ? 2 : 1;
  // All rows are kept until the image is written, because interlacing goes over them in several
  // passes. The outer vector never grows, so the collected pointers stay valid.
  std::vector<std::vector<png_byte>> rows(height);
  std::vector<png_bytep> pointers;
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte> &row = rows[y];
    // The row must start as zeros, since samples of 8 bits or fewer are ORed into it.
    row.assign(static_cast<std::size_t>(width) * channels * bytes + 8, 0);
    for (int x = 0; x < width; ++x) {
      std::vector<int> c = paint(x, y);
      int values[4];
      int n = 0;
      if (type == 3) {
        values[n++] = (c[0] >> 12) % (1 << depth < 16 ? 1 << depth : 16);
      } else if (type == 0 || type == 4) {
        // Gray is taken from the green component. At depth 8, 60000 becomes 234.
        values[n++] = c[1] >> (16 - depth);
        if (type == 4) values[n++] = c[3] >> (16 - depth);
      } else {
        for (int k = 0; k < (type == 6 ? 4 : 3); ++k) values[n++] = c[k] >> (16 - depth);
      }
      for (int k = 0; k < n; ++k) {
        // Samples are packed from the high bit down: at depth 2 with one channel, x = 5 starts at
        // bit 10, which is byte 1 shifted left by 4. 16-bit samples go high byte first.
        long bit = (static_cast<long>(x) * channels + k) * depth;
        if (depth == 16) {
          row[bit / 8] = static_cast<png_byte>(values[k] >> 8);
          row[bit / 8 + 1] = static_cast<png_byte>(values[k]);
        } else {
          row[bit / 8] |= static_cast<png_byte>(values[k] << (8 - depth - bit % 8));
        }
      }
    }
    pointers.push_back(row.data());
  }
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string make_jpeg(int width, int height, int components, bool progressive,
                      const Paint &paint, int restart_interval) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer itself, and the pointer and size are final only after
  // jpeg_finish_compress. The caller owns the buffer, hence the copy and the free at the end.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space, so that is set first. They also reset quality, scan
  // script and restart interval, so those have to follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  info.restart_interval = static_cast<unsigned>(restart_interval);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * components);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      std::vector<int> c = paint(x, y);
      // A gray file takes green, as in make_png; others take the components in order.
      for (int k = 0; k < components; ++k)
        row[static_cast<std::size_t>(x) * components + k] =
            static_cast<unsigned char>(c[components == 1 ? 1 : k] >> 8);
    }
    JSAMPROW at = row.data();
    jpeg_write_scanlines(&info, &at, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<char *>(buffer), size);
  std::free(buffer);
  return out;
}

// components is written without a check, so it must point to an int.
std::vector<unsigned char> decode_jpeg(const std::string &file, int *components) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.data()), file.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  *components = info.output_components;
  // The output dimensions are settled only by jpeg_start_decompress, so the buffer can't be sized
  // earlier.
  std::vector<unsigned char> samples(static_cast<std::size_t>(info.output_width) *
                                     info.output_height * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW at = samples.data() + static_cast<std::size_t>(info.output_scanline) *
                                       info.output_width * info.output_components;
    jpeg_read_scanlines(&info, &at, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return samples;
}

}  // namespace test
