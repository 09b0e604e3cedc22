// The fill patterns in their tiling form: demo page 8 through ps2pdf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "documents.h"
#include "ghostscript.h"
#include "pages.h"
#include "process.h"

namespace {

// The bits of the prolog's patterns 2 to 15, rows from the top.
const char *const kPatterns[] = {
    "ffff0000ffff0000", "0102040810204080", "e0c183070e1c3870", "f0783c1e0f87c3e1",
    "a5d269b45a2d964b", "ff888888ff888888", "8142241818244281", "cc33cc33cc33cc33",
    "8000080080000800", "8800220088002200", "dd8b078edde870b8", "dfdfdf00fbfbfb00",
    "081c22c180010204", "0001020400402010"};

bool pattern_bit(const char *hex, int row, int column) {
  int byte = std::stoi(std::string(hex + 2 * row, 2), nullptr, 16);
  return byte & (0x80 >> column);
}

}  // namespace

TEST(TilingPatterns, WrittenOncePerPageInTheCurrentColor) {
  test::Document doc;
  ps_set_tiling_patterns(1);
  ps_set_fill(1);
  ps_set_pattern(5);
  ps_rectangle(0, 0, 10, 10);
  std::string first = doc.take();
  ps_rectangle(0, 0, 10, 10);
  std::string second = doc.take();
  EXPECT_NE(first.find("/spt where"), std::string::npos);
  EXPECT_NE(first.find("5 spt\nfill\ngr\n"), std::string::npos);
  EXPECT_EQ(second.find("/spt where"), std::string::npos);
  EXPECT_NE(second.find("\ngs\n5 spt\nfill\ngr\n"), std::string::npos);
  ps_page_comment(nullptr);
  doc.take();
  ps_rectangle(0, 0, 10, 10);
  EXPECT_NE(doc.take().find("/spt where"), std::string::npos);
}

// Through ps2pdf, or written as a PDF, rendered at 150 dpi (one device
// pixel a pattern bit), each square of demo page 8 shows its pattern's 8
// by 8 cell, where the halftone form gives plain gray.
TEST(TilingPatterns, DemoPageInPdfShowsEachCell) {
  test::TempDir dir;
  std::string ps = dir.file("patterns.ps"), through = dir.file("through.pdf");
  std::string direct = dir.file("direct.pdf");
  test::reset_library();
  ps_set_tiling_patterns(1);
  ps_set_output(ps.c_str());
  ps_init_default();
  test::draw_demo({"fill patterns", test_fill_patterns});
  test::reset_library();
  ASSERT_EQ(test::render_errors(ps), "");
  ASSERT_EQ(test::run({"ps2pdf", "-sPAPERSIZE=letter", ps, through}).status, 0);
  // A ".pdf" output takes the tiling form without the setting.
  ps_set_output(direct.c_str());
  ps_init_default();
  test::draw_demo({"fill patterns", test_fill_patterns});
  test::reset_library();
  for (const std::string &pdf : {through, direct}) {
    SCOPED_TRACE(pdf);
    test::Raster page = test::raster(pdf, 150);
    ASSERT_GT(page.width, 0);
    int stride = (page.width + 7) / 8;
    auto black = [&](int column, int row) {
      return (page.bits[static_cast<std::size_t>(row * stride + column / 8)] >> (7 - column % 8)) & 1;
    };
    for (int n = 2; n <= 15; ++n) {
      SCOPED_TRACE(n);
      // The square of pattern n, from the demo's layout: 36 points wide,
      // five rows of three from (212, 258).
      int row = (n - 1) / 3, column = (n - 1) % 3;
      double x = 140 + 36 * (2 + 2 * column) + 12, y = 204 + 36 * (1.5 + 1.5 * row) + 12;
      int left = static_cast<int>(x * 150 / 72), top = static_cast<int>((792 - y - 12) * 150 / 72);
      // Some shift of the cell matches the 8 by 8 pixels there.
      bool found = false;
      for (int dy = 0; dy < 8 && !found; ++dy)
        for (int dx = 0; dx < 8 && !found; ++dx) {
          bool same = true;
          for (int r = 0; r < 8 && same; ++r)
            for (int c = 0; c < 8 && same; ++c)
              same = black(left + c, top + r) ==
                     pattern_bit(kPatterns[n - 2], (r + dy) % 8, (c + dx) % 8);
          found = same;
        }
      EXPECT_TRUE(found);
    }
  }
}
