// Images from samples in memory, which need no decoder, their data as
// ASCII85, and what image files give in a library built without their
// decoders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "core/buffer.h"
#include "core/memory.h"
#include "ghostscript.h"
#include "process.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

}  // namespace

// Samples from memory, gray, RGB and CMYK, rendered as given.
TEST(ImageRender, SamplesFromMemory) {
  for (int space : {PS_COLOR_GRAY, PS_COLOR_RGB, PS_COLOR_CMYK}) {
    for (int level : {2, 3}) {
      SCOPED_TRACE(std::to_string(space) + " components at level " + std::to_string(level));
      std::vector<unsigned char> samples;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          for (int c = 0; c < space; ++c) samples.push_back(static_cast<unsigned char>((x * 4 + y * 5 + c * 60) & 255));
      test::TempDir dir;
      std::string doc = dir.file("doc.ps");
      test::write_file(doc, test::whole_document(1, [&] {
                         ps_page_comment(nullptr);
                         int image = ps_load_samples(kWidth, kHeight, space, samples.data());
                         EXPECT_GT(image, 0);
                         ps_draw_image(image, 100, 500, kWidth, kHeight);
                         ps_free_image(image);
                       }, level));
      ASSERT_EQ(test::render_errors(doc), "");
      bool cmyk = space == PS_COLOR_CMYK;
      test::Pixels page = test::pixels(doc, 72, cmyk);
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          std::vector<int> got = page.at(100 + x + 0.5, 548 - y - 0.5);
          const unsigned char *s = &samples[(static_cast<std::size_t>(y) * kWidth + x) * space];
          std::vector<int> want = space == 1 ? std::vector<int>(3, s[0])
                                             : std::vector<int>(s, s + space);
          wrong += got != want;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

namespace {

int to_string_sink(void *context, const char *data, size_t length) {
  static_cast<std::string *>(context)->append(data, length);
  return 1;
}

// The bytes of the ASCII85 literals of a document, decoded, and whether a
// line of them begins with "%".
std::string ascii85_data(const std::string &doc, bool *comment_line) {
  std::string out;
  *comment_line = false;
  for (std::size_t at = doc.find("<~"); at != std::string::npos; at = doc.find("<~", at)) {
    std::size_t end = doc.find("~>", at);
    unsigned long value = 0;
    int digits = 0;
    for (std::size_t i = at + 2; i < end; ++i) {
      char c = doc[i];
      if (c == '\n') *comment_line = *comment_line || doc[i + 1] == '%';
      if (c == 'z') out.append(4, '\0');
      if (c < '!' || c > 'u') continue;
      value = value * 85 + static_cast<unsigned long>(c - '!');
      if (++digits == 5) {
        for (int k = 3; k >= 0; --k) out.push_back(static_cast<char>(value >> (8 * k)));
        value = 0;
        digits = 0;
      }
    }
    if (digits) {  // a last group of digits - 1 bytes
      for (int k = digits; k < 5; ++k) value = value * 85 + 84;
      for (int k = 3; k > 4 - digits; --k) out.push_back(static_cast<char>(value >> (8 * k)));
    }
    at = end;
  }
  return out;
}

}  // namespace

// Image data as ASCII85 literals, of every length around a group, a line,
// a block of lines and a string: the same bytes whether the lines go
// straight into the output block or to a writer of the program's own,
// decoding to the samples, and no line beginning with "%" (every group of
// 0x0d bytes begins with it).
TEST(Image, Ascii85DataAtEveryBoundary) {
  for (int width : {1, 2, 3, 4, 5, 59, 60, 61, 64, 120, 30720, 30721, 60000, 60001}) {
    SCOPED_TRACE(width);
    std::string samples;
    for (int i = 0; i < width; ++i) samples.push_back(i / 64 % 2 ? '\0' : '\x0d');
    auto body = [&] {
      ps_page_comment(nullptr);
      int image = ps_load_samples(width, 1, PS_COLOR_GRAY,
                                  reinterpret_cast<const unsigned char *>(samples.data()));
      ps_draw_image(image, 0, 0, 100, 1);
      ps_free_image(image);
    };
    std::string by_writer = test::whole_document(1, body);
    test::reset_library();
    std::string by_block;
    ps_set_sink(to_string_sink, &by_block);
    ps_init(1, 1, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester", nullptr, nullptr,
            0);  // as test::whole_document opens its documents
    body();
    ps_end(1);
    test::reset_library();
    EXPECT_EQ(by_block, by_writer);
    bool comment_line = true;
    EXPECT_EQ(ascii85_data(by_block, &comment_line), samples);
    EXPECT_FALSE(comment_line);
  }
}


// An image loaded before the first page is written once into the set-up
// and drawn by name, unless a restore would undo the definition or a
// repeat loop's body, which may run no time at all, holds it: then each
// page defines it where it first draws it.
TEST(ImageRender, LoadedBeforeTheFirstPageInsideASaveOrALoop) {
  std::vector<unsigned char> samples(static_cast<std::size_t>(kWidth) * kHeight, 0x40);
  for (const char *around : {"save", "loop run no time", "nothing"}) {
    SCOPED_TRACE(around);
    std::string around_text = around;
    test::TempDir dir;
    std::string doc = dir.file("doc.ps");
    test::write_file(doc, test::whole_document(1, [&] {
                       int image = 0;
                       auto load = [&] { image = ps_load_samples(kWidth, kHeight, PS_COLOR_GRAY, samples.data()); };
                       if (around_text == "save") {
                         ps_save();
                         load();
                         ps_restore();
                       } else if (around_text == "loop run no time") {
                         ps_repeat(0, 0, 0, 0, 10, 10, 0, 0);
                         load();
                         ps_end_repeat();
                       } else {
                         load();
                       }
                       for (int page = 0; page < 2; ++page) {
                         ps_page_comment(nullptr);
                         EXPECT_EQ(ps_draw_image(image, 100, 500, kWidth, kHeight), 1);
                         ps_end_page();
                       }
                       ps_free_image(image);
                     }));
    ASSERT_EQ(test::render_errors(doc), "");
    EXPECT_EQ(test::pixels(doc, 72).at(100 + 10.5, 548 - 10.5), std::vector<int>(3, 0x40));
  }
}

// Each allocation refused in turn while an image is loaded before the
// first page and drawn, the line buffers cold: whatever fails, every call
// that names the image comes after its definition, so the interpreter
// never meets a name it does not know.
TEST(Image, NoDrawingWithoutItsDefinitionWhenMemoryRunsOut) {
  std::vector<unsigned char> samples(16 * 8, 0x80);
  for (bool before_first_page : {true, false}) {
    SCOPED_TRACE(before_first_page ? "loaded before the first page" : "loaded on the page");
    for (long k = 1; k <= 40; ++k) {
      SCOPED_TRACE(k);
      std::string doc = test::whole_document(1, [&] {
        if (!before_first_page) ps_page_comment(nullptr);
        veldris::release_line_buffers();
        veldris::allocations_made = 0;
        veldris::allocation_to_fail = k;
        int image = ps_load_samples(16, 8, PS_COLOR_GRAY, samples.data());
        if (before_first_page) ps_page_comment(nullptr);
        ps_draw_image(image, 0, 0, 16, 8);
        veldris::allocation_to_fail = 0;
        ps_draw_image(image, 20, 0, 16, 8);
        ps_free_image(image);
      });
      std::size_t definition = doc.find("/vim1 {"), call = doc.find(" vim1\n");
      if (call != std::string::npos) EXPECT_LT(definition, call) << doc;
    }
  }
}

// A PNG and a JPEG file load where the library has their decoder, and are
// refused with PS_ERR_UNSUPPORTED, nothing written, where it was built
// without it.
TEST(Image, FilesWithAndWithoutTheirDecoder) {
  struct Case {
    const char *seed;
    bool decoder;
  } cases[] = {
#ifdef VELDRIS_TEST_PNG
      {"corpus-png/rgb", true},
#else
      {"corpus-png/rgb", false},
#endif
#ifdef VELDRIS_TEST_JPEG
      {"corpus-jpeg/baseline", true},
#else
      {"corpus-jpeg/baseline", false},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seed);
    std::string path = std::string(VELDRIS_FUZZ_SEEDS) + "/" + c.seed;
    ASSERT_FALSE(test::read_file(path).empty());
    test::Document doc;
    int image = ps_load_image(path.c_str());
    if (c.decoder) {
      EXPECT_GT(image, 0);
      EXPECT_EQ(ps_error, PS_OK);
      ps_free_image(image);
      continue;
    }
    EXPECT_EQ(image, 0);
    EXPECT_EQ(ps_error, PS_ERR_UNSUPPORTED);
    EXPECT_EQ(ps_place_image(path.c_str(), 0, 0, 10, 10), 0);
    EXPECT_EQ(ps_error, PS_ERR_UNSUPPORTED);
    EXPECT_EQ(doc.take(), "");
  }
}
