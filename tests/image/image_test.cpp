// Raster images: each kind placed at one device pixel an image pixel and
// compared with its source; sizes; damaged files refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "capture.h"
#include "core/memory.h"
#include "ghostscript.h"
#include "images.h"
#include "process.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The 8-bit value of a component of depth bits.
int scaled(int value, int depth) { return (value * 255 + ((1 << depth) - 1) / 2) / ((1 << depth) - 1); }

// What a pixel of a made PNG must look like: 8-bit RGB over white.
std::vector<int> png_pixel(int type, int depth, int x, int y) {
  std::vector<int> c = test::picture()(x, y);
  auto level = [&](int v) {
    int sample = v >> (16 - depth);
    return depth == 16 ? (sample * 255 + 32767) / 65535 : scaled(sample, depth);
  };
  std::vector<int> rgb;
  if (type == 3) {
    int i = (c[0] >> 12) % (1 << depth < 16 ? 1 << depth : 16);
    return {i * 17, 255 - i * 13, (i * 97) & 255};
  }
  if (type == 0 || type == 4) rgb.assign(3, level(c[1]));
  else rgb = {level(c[0]), level(c[1]), level(c[2])};
  if (type == 4 || type == 6) {
    int a = level(c[3]);
    for (int &v : rgb) v = (v * a + 255 * (255 - a) + 127) / 255;
  }
  return rgb;
}

struct Kind {
  const char *name;
  bool jpeg;
  int type_or_components;
  int depth;
  bool interlaced_or_progressive;
  int restart_interval = 0;
};

const Kind kKinds[] = {
    {"gray png", false, 0, 8, false},     {"gray 2-bit png", false, 0, 2, false},
    {"rgb png", false, 2, 8, false},      {"palette png", false, 3, 4, false},
    {"16-bit png", false, 2, 16, false},  {"alpha png", false, 6, 8, false},
    {"gray alpha png", false, 4, 8, false}, {"interlaced png", false, 2, 8, true},
    {"baseline jpeg", true, 3, 8, false}, {"progressive jpeg", true, 3, 8, true},
    {"gray jpeg", true, 1, 8, false},     {"cmyk jpeg", true, 4, 8, false},
    {"jpeg with restart markers", true, 3, 8, false, 3},
};

std::string make(const Kind &k) {
  if (!k.jpeg)
    return test::make_png(kWidth, kHeight, k.type_or_components, k.depth,
                          k.interlaced_or_progressive, test::picture());
  if (k.type_or_components != 4)
    return test::make_jpeg(kWidth, kHeight, k.type_or_components, k.interlaced_or_progressive,
                           test::picture(), k.restart_interval);
  // CMYK stored inverted, as Adobe's programs write it.
  test::Paint paint = test::picture();
  return test::make_jpeg(kWidth, kHeight, 4, false, [paint](int x, int y) {
    std::vector<int> c = paint(x, y);
    return std::vector<int>{65535 - c[0], 65535 - c[1], 65535 - c[2], 65535 - (c[0] + c[2]) / 4};
  });
}

double psnr(const std::vector<double> &errors) {
  double sum = 0;
  for (double e : errors) sum += e * e;
  double mse = sum / errors.size();
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

// Placed at one device pixel an image pixel, the lossless kinds render
// exactly as the source decodes, and JPEGs within 40 dB of libjpeg's own
// decoding; at both levels.
TEST(ImageRender, EachKindAsItsSource) {
  test::TempDir dir;
  for (const Kind &k : kKinds) {
    std::string file = make(k);
    std::string path = dir.file("image");
    test::write_file(path, file);
    for (int level : {2, 3}) {
      SCOPED_TRACE(std::string(k.name) + " at level " + std::to_string(level));
      std::string doc = dir.file("doc.ps");
      test::write_file(doc, test::whole_document(1, [&] {
                         ps_page_comment(nullptr);
                         EXPECT_EQ(ps_place_image(path.c_str(), 100, 500, kWidth, kHeight), 1);
                       }, level));
      ASSERT_EQ(test::render_errors(doc), "");
      bool cmyk = k.jpeg && k.type_or_components == 4;
      test::Pixels page = test::pixels(doc, 72, cmyk);
      int components = 0;
      std::vector<unsigned char> decoded;
      if (k.jpeg) decoded = test::decode_jpeg(file, &components);
      std::vector<double> errors;
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          std::vector<int> got = page.at(100 + x + 0.5, 548 - y - 0.5);
          ASSERT_EQ(got.size(), cmyk ? 4u : 3u);
          if (!k.jpeg) {
            wrong += got != png_pixel(k.type_or_components, k.depth, x, y);
            continue;
          }
          for (std::size_t c = 0; c < got.size(); ++c) {
            int source = decoded[(static_cast<std::size_t>(y) * kWidth + x) * components +
                                 (components == 1 ? 0 : c)];
            errors.push_back(got[c] - (cmyk ? 255 - source : source));
          }
        }
      if (k.jpeg)
        EXPECT_GE(psnr(errors), 40);
      else
        EXPECT_EQ(wrong, 0);
    }
  }
}

// A JPEG passes through at most 1.3 times its size; PNG's deflate data at
// Level 3; a logo loaded before the first page and drawn on ten pages
// costs at most 1.1 times one.
TEST(Image, SizeOfWhatPassesThrough) {
  test::TempDir dir;
  // A photograph's worth of detail: noise over the picture.
  test::Paint paint = [](int x, int y) {
    std::vector<int> c = test::picture()(x, y);
    unsigned n = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
    for (int k = 0; k < 3; ++k) c[k] = (c[k] + static_cast<int>((n >> (4 * k)) & 0x3fff)) & 0xffff;
    return c;
  };
  struct Case {
    const char *name;
    std::string file;
    int level;
  } cases[] = {
      {"jpeg", test::make_jpeg(400, 300, 3, false, paint), 2},
      {"png", test::make_png(400, 300, 2, 8, false, paint), 3},
  };
  std::string empty = test::whole_document(1, [] { ps_page_comment(nullptr); });
  std::string ten_empty = test::whole_document(1, [] {
    for (int page = 0; page < 10; ++page) {
      ps_page_comment(nullptr);
      ps_end_page();
    }
  });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file(c.name);
    test::write_file(path, c.file);
    std::string one = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_place_image(path.c_str(), 0, 0, 400, 300);
    }, c.level);
    EXPECT_NE(one.find(c.level == 3 ? "/Predictor 15" : "/DCTDecode"), std::string::npos);
    double cost = static_cast<double>(one.size() - empty.size());
    EXPECT_LE(cost, 1.3 * c.file.size()) << c.file.size();
    std::string ten = test::whole_document(1, [&] {
      int logo = ps_load_image(path.c_str());
      for (int page = 0; page < 10; ++page) {
        ps_page_comment(nullptr);
        ps_draw_image(logo, 0, 0, 40, 30);
        ps_end_page();
      }
      ps_free_image(logo);
    }, c.level);
    EXPECT_LE(ten.size() - ten_empty.size(), 1.1 * cost);
  }
}

// A page taken out with psselect still carries the image it draws.
TEST(ImageRender, EveryPageAloneAfterPsselect) {
  test::TempDir dir;
  std::string logo = dir.file("logo.png");
  test::write_file(logo, test::make_png(kWidth, kHeight, 2, 8, false, test::picture()));
  for (bool in_setup : {true, false}) {
    SCOPED_TRACE(in_setup ? "loaded before the first page" : "loaded on page 1");
    std::string doc = dir.file("doc.ps"), page2 = dir.file("page2.ps");
    test::write_file(doc, test::whole_document(1, [&] {
                       int image = in_setup ? ps_load_image(logo.c_str()) : 0;
                       for (int page = 0; page < 3; ++page) {
                         ps_page_comment(nullptr);
                         if (!image) image = ps_load_image(logo.c_str());
                         ps_draw_image(image, 100, 500, kWidth, kHeight);
                         ps_end_page();
                       }
                       ps_free_image(image);
                     }, 3));
    ASSERT_EQ(test::run({"psselect", "-q", "-p2", doc, page2}).status, 0);
    ASSERT_EQ(test::render_errors(page2), "");
    test::Pixels page = test::pixels(page2, 72);
    EXPECT_EQ(page.at(100 + 40.5, 548 - 10.5), png_pixel(2, 8, 40, 10));
  }
}

namespace {

// The four bytes of n, most significant first.
std::string be32(unsigned long n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
          static_cast<char>(n)};
}

// A PNG chunk with its CRC.
std::string chunk(const std::string &type, const std::string &data) {
  unsigned long crc = 0xffffffff;
  for (unsigned char b : type + data) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
  }
  return be32(data.size()) + type + data + be32(crc ^ 0xffffffff);
}

}  // namespace

// Damaged and hostile files: a clear code, nothing written, no memory kept.
TEST(Image, HostileFilesRefused) {
  test::TempDir dir;
  std::string png = test::make_png(kWidth, kHeight, 2, 8, false, test::picture());
  std::string jpeg = test::make_jpeg(kWidth, kHeight, 3, false, test::picture());
  std::string bad_crc = png;
  bad_crc[30] ^= 1;  // inside IHDR
  std::string huge = png.substr(0, 8) +
                     chunk("IHDR", be32(100000) + be32(100000) + std::string("\x08\x02\0\0\0", 5)) +
                     png.substr(33);
  std::string wide = png.substr(0, 8) +
                     chunk("IHDR", be32(60000) + be32(60000) + std::string("\x08\x02\0\0\0", 5)) +
                     png.substr(33);
  // A palette of four entries, indices up to fifteen.
  std::string palette16 = test::make_png(kWidth, kHeight, 3, 4, false, test::picture());
  std::size_t plte = palette16.find("PLTE");
  std::string palette4 = palette16.substr(0, plte - 4) +
                         chunk("PLTE", palette16.substr(plte + 4, 12)) +
                         palette16.substr(plte + 4 + 48 + 4);
  // JPEG damage the DCT filter would stop at: a marker amid the
  // entropy-coded data, a Huffman table that cannot be, a scan that uses a
  // table never defined, the end marker missing, a size its data cannot
  // hold.
  std::string marker_inside = jpeg;
  marker_inside.replace(jpeg.size() / 2, 2, "\xff\x5a");
  std::string bad_table = jpeg;
  std::size_t dht = jpeg.find("\xff\xc4");
  bad_table.replace(dht + 5, 16, std::string(16, '\xff'));
  std::string no_table = jpeg;
  std::size_t sos = jpeg.find("\xff\xda");
  no_table[sos + 6] = '\x33';
  // Restart markers out of their order, and one interval left out.
  std::string restarts = test::make_jpeg(kWidth, kHeight, 3, false, test::picture(), 3);
  std::size_t rst0 = restarts.find("\xff\xd0"), rst1 = restarts.find("\xff\xd1");
  std::string swapped = restarts;
  swapped[rst0 + 1] = '\xd1';
  swapped[rst1 + 1] = '\xd0';
  std::string interval_lost = restarts.substr(0, rst0) + restarts.substr(rst1);
  std::string claimed = jpeg;
  std::size_t sof = jpeg.find("\xff\xc0");
  claimed.replace(sof + 5, 4, "\xea\x60\xea\x60");
  struct Case {
    const char *name;
    std::string bytes;
    int error;
  } cases[] = {
      {"png cut short", png.substr(0, png.size() / 2), PS_ERR_IMAGE},
      {"png without its end", png.substr(0, png.size() - 12), PS_ERR_IMAGE},
      {"png bad crc", bad_crc, PS_ERR_IMAGE},
      {"png 100000 by 100000", huge, PS_ERR_IMAGE},
      {"png 60000 by 60000 claimed by a small file", wide, PS_ERR_IMAGE},
      {"png bad palette index", palette4, PS_ERR_IMAGE},
      {"png signature only", png.substr(0, 8), PS_ERR_IMAGE},
      {"jpeg cut short", jpeg.substr(0, jpeg.size() / 2), PS_ERR_IMAGE},
      {"jpeg marker amid its data", marker_inside, PS_ERR_IMAGE},
      {"jpeg bad huffman table", bad_table, PS_ERR_IMAGE},
      {"jpeg scan with an undefined table", no_table, PS_ERR_IMAGE},
      {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2), PS_ERR_IMAGE},
      {"jpeg restart markers swapped", swapped, PS_ERR_IMAGE},
      {"jpeg restart interval left out", interval_lost, PS_ERR_IMAGE},
      {"jpeg 60000 by 60000 claimed by a small file", claimed, PS_ERR_IMAGE},
      {"jpeg marker only", jpeg.substr(0, 3), PS_ERR_IMAGE},
      {"text", "%!PS-Adobe-3.0\nshowpage\n", PS_ERR_IMAGE},
      {"empty", "", PS_ERR_IMAGE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad");
    test::write_file(path, c.bytes);
    test::Document doc;
    long blocks = veldris::blocks_in_use;
    EXPECT_EQ(ps_load_image(path.c_str()), 0);
    EXPECT_EQ(ps_error, c.error);
    EXPECT_EQ(ps_place_image(path.c_str(), 0, 0, 10, 10), 0);
    EXPECT_EQ(doc.take(), "");
    EXPECT_EQ(veldris::blocks_in_use, blocks);
  }
  test::Document doc;
  EXPECT_EQ(ps_load_image(dir.file("missing").c_str()), 0);
  EXPECT_EQ(ps_error, PS_ERR_FILE);
  EXPECT_EQ(ps_draw_image(12345, 0, 0, 1, 1), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  const unsigned char samples[3] = {1, 2, 3};
  EXPECT_EQ(ps_load_samples(1, 1, 2, samples), 0);
  EXPECT_EQ(ps_load_samples(0, 1, 1, samples), 0);
  EXPECT_EQ(ps_load_samples(1, 1, 1, nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(doc.take(), "");
}

// A JPEG is checked for its structure, not decoded: bytes garbled inside
// its entropy-coded data, which no check short of decoding finds, pass
// through, and the interpreter paints wrong blocks rather than fail.
TEST(ImageRender, GarbledJpegDataRendersWithoutError) {
  test::TempDir dir;
  std::string jpeg = test::make_jpeg(kWidth, kHeight, 3, false, test::picture());
  for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 64; ++i) jpeg[i] = '\x5a';
  std::string path = dir.file("garbled.jpg");
  test::write_file(path, jpeg);
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    std::string doc = dir.file("doc.ps");
    test::write_file(doc, test::whole_document(1, [&] {
                       ps_page_comment(nullptr);
                       EXPECT_EQ(ps_place_image(path.c_str(), 100, 500, kWidth, kHeight), 1);
                     }, level));
    EXPECT_EQ(test::render_errors(doc), "");
  }
}

// Every allocation of loading and drawing an image refused in turn: the
// call fails with PS_ERR_MEMORY and writes nothing, or writes it all; no
// memory is kept.
TEST(Image, AllocationFailuresLeaveNothingHalfWritten) {
  test::TempDir dir;
  std::string path = dir.file("image");
  struct Outcome {
    std::string out;
    long requests;
    int error;
  };
  auto place = [&](long k, bool warm = true) {
    long in_use = veldris::blocks_in_use;
    Outcome o;
    {
      test::Document doc;
      veldris::allocations_made = 0;
      veldris::allocation_to_fail = k;
      int placed = ps_place_image(path.c_str(), 0, 0, 10, 10);
      veldris::allocation_to_fail = 0;
      o = {doc.take(), veldris::allocations_made, ps_error};
      if (!placed) EXPECT_EQ(o.out, "") << "k " << k;
    }
    if (warm) EXPECT_EQ(veldris::blocks_in_use, in_use) << "k " << k;
    return o;
  };
  for (const std::string &file :
       {test::make_png(kWidth, kHeight, 3, 4, false, test::picture()),
        test::make_png(kWidth, kHeight, 6, 8, true, test::picture()),
        test::make_jpeg(kWidth, kHeight, 3, false, test::picture()),
        test::make_jpeg(kWidth, kHeight, 3, true, test::picture())}) {
    test::write_file(path, file);
    place(0, false);  // the line buffers warm, as in a running program
    Outcome whole = place(0);
    ASSERT_GT(whole.requests, 1);
    for (long k = 1; k <= whole.requests; ++k) {
      Outcome o = place(k);
      EXPECT_TRUE(o.out.empty() || o.out == whole.out) << "k " << k << "\n" << o.out;
      if (o.out.empty()) EXPECT_EQ(o.error, PS_ERR_MEMORY) << "k " << k;
    }
  }
}

// A repeat loop's body may run no time at all: what it defines is written
// again after it.  Its images are string literals, which a procedure
// holds as well as the file does.
TEST(ImageRender, DefinitionsInsideRepeatLoops) {
  test::TempDir dir;
  std::string path = dir.file("logo.png");
  test::write_file(path, test::make_png(kWidth, kHeight, 2, 8, false, test::picture()));
  for (int count : {0, 2}) {
    SCOPED_TRACE(count);
    std::string doc = dir.file("doc.ps");
    test::write_file(doc, test::whole_document(1, [&] {
                       ps_page_comment(nullptr);
                       int image = ps_load_image(path.c_str());
                       ps_set_tiling_patterns(1);
                       ps_set_fill(1);
                       for (int pass = 0; pass < 2; ++pass) {
                         // The first pass inside a loop, the second after it.
                         if (pass == 0) ps_repeat(0, 0, count, 0, 10, 10, 0, 0);
                         ps_draw_image(image, 100, 500, kWidth, kHeight);
                         ps_setspotcolor("Loop Red", 1, 0, 1, 1, 0);
                         ps_set_pattern(13);
                         ps_rectangle(300, 300, 340, 340);
                         ps_set_pattern(1);
                         if (pass == 0) ps_end_repeat();
                       }
                       ps_set_tiling_patterns(0);
                       ps_free_image(image);
                     }, 3));
    ASSERT_EQ(test::render_errors(doc), "");
    EXPECT_EQ(test::pixels(doc, 72).at(100 + 40.5, 548 - 10.5), png_pixel(2, 8, 40, 10));
  }
}
