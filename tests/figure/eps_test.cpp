// Placed EPS figures: where they land, what they leave behind, and what a
// page tool and the page count make of their own page comments.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "ghostscript.h"
#include "process.h"

namespace {

// A chart as another program writes it: its box at the end, a page and a
// trailer of its own, and a showpage.  Its red bar fills the lower half of
// the box.
const char kChart[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: (atend)\n"
    "%%Pages: 1\n"
    "%%EndComments\n"
    "%%Page: 1 1\n"
    "1 0 0 setrgbcolor 10 10 80 35 rectfill\n"
    "showpage\n"
    "%%Trailer\n"
    "%%BoundingBox: 10 10 90 80\n"
    "%%EOF\n";

// One that leaves the stacks untidy and draws beyond its box.
const char kUntidy[] =
    "%!PS-Adobe-3.0 EPSF-3.0\r\n"
    "%%BoundingBox: 0 0 10 10\r\n"
    "%%EndComments\r\n"
    "1 2 3 userdict begin 10 dict begin 0 0 1000 1000 rectfill\r\n\x04";

template <class Body>
std::string document(Body body) {
  return test::whole_document(1, body);
}

}  // namespace

TEST(EpsRender, PlacedInItsRectangle) {
  test::TempDir dir;
  std::string chart = dir.file("chart.eps"), untidy = dir.file("untidy.eps");
  test::write_file(chart, kChart);
  test::write_file(untidy, kUntidy);
  std::string path = dir.file("doc.ps");
  test::write_file(path, document([&] {
                     ps_page_comment(nullptr);
                     EXPECT_EQ(ps_place_eps(chart.c_str(), 100, 100, 160, 140), 1);
                     EXPECT_EQ(ps_place_eps(untidy.c_str(), 300, 300, 20, 20), 1);
                     // The page goes on as before the figures.
                     ps_set_fill(1);
                     ps_rectangle(400, 100, 420, 120);
                   }));
  ASSERT_EQ(test::render_errors(path), "");
  test::Pixels page = test::pixels(path, 36);
  struct Probe {
    const char *what;
    double x, y;
    std::vector<int> rgb;
  } probes[] = {
      {"bar", 180, 130, {255, 0, 0}},
      {"above the bar", 180, 200, {255, 255, 255}},
      {"untidy figure, clipped", 310, 310, {0, 0, 0}},
      {"beyond its box", 330, 330, {255, 255, 255}},
      {"after the figures, in black", 410, 110, {0, 0, 0}},
  };
  for (const Probe &p : probes) EXPECT_EQ(page.at(p.x, p.y), p.rgb) << p.what;
}

TEST(EpsRender, PageToolsAndThePageCountSeeOurPagesOnly) {
  test::TempDir dir;
  std::string chart = dir.file("chart.eps");
  test::write_file(chart, kChart);
  std::string path = dir.file("doc.ps"), second = dir.file("second.ps");
  std::string text = document([&] {
    for (int page = 0; page < 3; ++page) {
      ps_page_comment(nullptr);
      ps_place_eps(chart.c_str(), 100, 100 + 100 * page, 160, 140);
      if (page < 2) ps_end_page();  // the document's end ends the last
    }
  });
  test::write_file(path, text);
  EXPECT_NE(text.find("%%Trailer\n%%Pages: 3\n"), std::string::npos);
  EXPECT_NE(text.find("%%BeginDocument: chart.eps\n%!PS-Adobe-3.0 EPSF-3.0\n"), std::string::npos);
  EXPECT_NE(text.find("%%EOF\n%%EndDocument\n"), std::string::npos);
  ASSERT_EQ(test::render_errors(path), "");
  EXPECT_EQ(test::ink_boxes(path).size(), 3u);
  test::Outcome selected = test::run({"psselect", "-p2", path, second});
  ASSERT_EQ(selected.status, 0);
  EXPECT_NE(selected.err.find("Wrote 1 pages"), std::string::npos) << selected.err;
  ASSERT_EQ(test::render_errors(second), "");
  EXPECT_EQ(test::ink_boxes(second).size(), 1u);
  EXPECT_EQ(test::pixels(second, 36).at(180, 230), (std::vector<int>{255, 0, 0}));
}

TEST(Eps, RefusedWithNothingWritten) {
  test::TempDir dir;
  std::string dos = std::string("\xc5\xd0\xd3\xc6", 4) + std::string("\xf0\0\0\0\x10\0\0\0", 8) +
                    std::string(18, '\0');
  struct Case {
    const char *name;
    std::string bytes;
    double width;
    int error;
  } cases[] = {
      {"not postscript", "GIF89a", 10, PS_ERR_IMAGE},
      {"no box", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n0 0 moveto\n", 10, PS_ERR_IMAGE},
      {"box at the end missing", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n", 10,
       PS_ERR_IMAGE},
      {"box without area", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 0 10\n", 10,
       PS_ERR_IMAGE},
      {"box of three numbers", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10\n", 10,
       PS_ERR_IMAGE},
      {"nul inside", std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n(\0)\n", 50),
       10, PS_ERR_IMAGE},
      {"end of job inside", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n\x04 junk\n", 10,
       PS_ERR_IMAGE},
      {"dos header pointing beyond the file", dos, 10, PS_ERR_IMAGE},
      // The box at the end without area, where a figure inside has one.
      {"box at the end without area",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%EndComments\n"
       "%%BeginDocument: inner.eps\n%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
       "%%EndDocument\n%%Trailer\n%%BoundingBox: 0 0 0 0\n",
       10, PS_ERR_IMAGE},
      {"zero width", kChart, 0, PS_ERR_ARGUMENT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad.eps");
    test::write_file(path, c.bytes);
    test::Document doc;
    EXPECT_EQ(ps_place_eps(path.c_str(), 0, 0, c.width, 10), 0);
    EXPECT_EQ(ps_error, c.error);
    EXPECT_EQ(doc.take(), "");
  }
  test::Document doc;
  EXPECT_EQ(ps_place_eps(dir.file("missing.eps").c_str(), 0, 0, 10, 10), 0);
  EXPECT_EQ(ps_error, PS_ERR_FILE);
  // Inside a repeat loop, whose body the printer reads whole first.
  std::string path = dir.file("chart.eps");
  test::write_file(path, kChart);
  ps_repeat(0, 0, 3, 0, 10, 0, 0, 0);
  doc.take();
  EXPECT_EQ(ps_place_eps(path.c_str(), 0, 0, 10, 10), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(doc.take(), "");
  ps_end_repeat();
}

// A DOS EPS file: the PostScript section is placed, the preview left out.
TEST(Eps, DosBinaryHeader) {
  test::TempDir dir;
  std::string section = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n0 0 5 5 rectfill\n";
  auto le32 = [](std::size_t n) {
    return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 24)};
  };
  std::string file = std::string("\xc5\xd0\xd3\xc6", 4) + le32(30) + le32(section.size()) +
                     std::string(16, '\0') + "\xff\xff" + section + "PREVIEW\0\x04";
  std::string path = dir.file("dos.eps");
  test::write_file(path, file);
  test::Document doc;
  EXPECT_EQ(ps_place_eps(path.c_str(), 0, 0, 20, 20), 1);
  std::string out = doc.take();
  EXPECT_NE(out.find("%%BeginDocument: dos.eps\n" + section + "%%EndDocument\n"),
            std::string::npos);
  EXPECT_EQ(out.find("PREVIEW"), std::string::npos);
}
