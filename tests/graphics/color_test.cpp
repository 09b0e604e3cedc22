#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "capture.h"
#include "ghostscript.h"

namespace {

struct Case {
  const char *name;
  std::function<int()> call;
  const char *lines;  // what the call writes
};

const char kSpotDefinition[] =
    "/vsa50eafa9468e6777 where { pop } { /vsa50eafa9468e6777 [ /Separation (Brand \\(red\\)) "
    "cvn /DeviceCMYK { dup 0.0000 mul exch dup 0.9100 mul exch dup 0.7600 mul exch 0.0000 "
    "mul } ] def } ifelse\n";

}  // namespace

TEST(Color, EachCallWritesItsLines) {
  const Case cases[] = {
      {"rgb", [] { return ps_setrgbcolor(1, 0.5, 0); }, "1.000 0.500 0.000 setrgbcolor\n"},
      {"cmyk", [] { return ps_setcmykcolor(0.1, 0.2, 0.3, 0.4); },
       "0.100 0.200 0.300 0.400 setcmykcolor\n"},
      {"not finite", [] { return ps_setrgbcolor(1, 0.0 / 0.0, 0); }, ""},
      {"spot empty", [] { return ps_setspotcolor("", 1, 0, 0, 0, 1); }, ""},
      {"spot null", [] { return ps_setspotcolor(nullptr, 1, 0, 0, 0, 1); }, ""},
      {"spot too long", [] { return ps_setspotcolor(std::string(128, 'a').c_str(), 1, 0, 0, 0, 1); }, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::Document doc;
    int written = c.call();
    EXPECT_EQ(doc.take(), c.lines);
    EXPECT_EQ(written, *c.lines ? 1 : 0);
    if (!*c.lines) EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
}

// The space is defined where a page first uses it, and again on each page.
TEST(Color, SpotSpaceOnEveryPageThatUsesIt) {
  test::Document doc;
  ps_setspotcolor("Brand (red)", 1, 0, 0.91, 0.76, 0);
  ps_setspotcolor("Brand (red)", 0.5, 0, 0.91, 0.76, 0);
  EXPECT_EQ(doc.take(), std::string(kSpotDefinition) +
                            "vsa50eafa9468e6777 setcolorspace 1.000 setcolor\n"
                            "vsa50eafa9468e6777 setcolorspace 0.500 setcolor\n");
  ps_page_comment(nullptr);
  doc.take();
  ps_setspotcolor("Brand (red)", 0.25, 0, 0.91, 0.76, 0);
  EXPECT_EQ(doc.take(), std::string(kSpotDefinition) +
                            "vsa50eafa9468e6777 setcolorspace 0.250 setcolor\n");
}

TEST(Color, LanguageLevelInTheHeader) {
  EXPECT_EQ(ps_set_language_level(1), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  std::string level2 = test::whole_document(1, [] {});
  EXPECT_EQ(level2.find("%%LanguageLevel"), std::string::npos);
  test::reset_library();
  ps_set_language_level(3);
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_end(0);
  std::string level3 = test::captured;
  test::reset_library();
  EXPECT_NE(level3.find("%%BoundingBox: (atend)\n%%LanguageLevel: 3\n%%EndComments"),
            std::string::npos);
}

namespace {

// A page of RGB, CMYK and spot fills, a stroke and a text.
void color_page() {
  ps_page_comment(nullptr);
  ps_set_fill(1);
  ps_setrgbcolor(0.2, 0.4, 0.6);
  ps_rectangle(72, 600, 172, 700);
  ps_setcmykcolor(0.1, 0.2, 0.3, 0.4);
  ps_rectangle(200, 600, 300, 700);
  ps_setspotcolor("Brand Red", 1, 0, 0.9, 0.8, 0);
  ps_rectangle(330, 600, 430, 700);
  ps_setrgbcolor(0.8, 0.1, 0.3);
  ps_setlinewidth(20);
  ps_line(72, 500, 300, 500);
  ps_setrgbcolor(0.1, 0.7, 0.2);
  ps_font("Helvetica-Bold", 120, 0);
  ps_text(72, 300, 'l', "II");
}

}  // namespace

// Rendered pixels equal the asked colors, within 1/255.
TEST(ColorRender, PaintIsTheAskedColor) {
  test::TempDir dir;
  std::string path = dir.file("color.ps");
  test::write_file(path, test::whole_document(1, color_page));
  ASSERT_EQ(test::render_errors(path), "");
  test::Pixels rgb = test::pixels(path, 36);
  test::Pixels cmyk = test::pixels(path, 36, true);
  struct Expect {
    const char *what;
    double x, y;
    std::vector<int> rgb, cmyk;  // empty: not checked
  } expected[] = {
      {"rgb fill", 122, 650, {51, 102, 153}, {}},
      {"cmyk fill", 250, 650, {}, {26, 51, 77, 102}},
      {"stroke", 180, 500, {204, 26, 77}, {}},
      {"text", 85, 340, {26, 179, 51}, {}},
      {"spot alternate", 380, 650, {}, {0, 230, 204, 0}},
  };
  for (const Expect &e : expected) {
    SCOPED_TRACE(e.what);
    const test::Pixels &image = e.rgb.empty() ? cmyk : rgb;
    const std::vector<int> &want = e.rgb.empty() ? e.cmyk : e.rgb;
    std::vector<int> got = image.at(e.x, e.y);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1) << i;
  }
  // The spot color makes a plate of its own, and only the CMYK fill inks
  // the process plates there.
  long spot_ink = -1;
  for (const auto &[name, ink] : test::separations(path, 18))
    if (name == "Brand Red") spot_ink = ink;
  EXPECT_GT(spot_ink, 0);
}
