#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"

namespace {

std::string lines(const std::vector<std::string> &texts) {
  std::string joined;
  for (const std::string &t : texts) joined += t + "\n";
  return joined;
}

const std::string kStroke = "cpxy\nsk\ncpm\n";
const std::string kFill = "cpxy\nfill\ncpm\n";

const ps_point kTriangle[] = {{0, 0}, {72, 0}, {72, 72}};

std::vector<ps_point> points(int n) {
  std::vector<ps_point> p;
  for (int i = 0; i < n; ++i) p.push_back({static_cast<double>(i), static_cast<double>(10 * i)});
  return p;
}

struct Case {
  const char *name;
  std::function<void()> call;
  std::string automatic;  // lines in automatic mode (fill mode 0)
  std::string manual;     // lines in manual mode
};

}  // namespace

TEST(Shapes, LinesInBothDrawModes) {
  const Case cases[] = {
      {"moveto", [] { ps_moveto(1, 2); }, "1.000 2.000 m\n", "1.000 2.000 m\n"},
      {"lto", [] { ps_lto(1, 2); }, "1.000 2.000 lto\n", "1.000 2.000 lto\n"},
      {"rlt", [] { ps_rlt(-1, 2); }, "-1.000 2.000 rlt\n", "-1.000 2.000 rlt\n"},
      {"curveto", [] { ps_curveto(1, 2, 3, 4, 5, 6); },
       "1.000 2.000 3.000 4.000 5.000 6.000 curveto\n",
       "1.000 2.000 3.000 4.000 5.000 6.000 curveto\n"},
      {"arc_op", [] { ps_arc_op(1, 2, 3, 4, 5); }, "1.000 2.000 3.000 4.000 5.000 arc\n",
       "1.000 2.000 3.000 4.000 5.000 arc\n"},
      {"arcn_op", [] { ps_arcn_op(1, 2, 3, 4, 5); }, "1.000 2.000 3.000 4.000 5.000 arcn\n",
       "1.000 2.000 3.000 4.000 5.000 arcn\n"},
      {"arcto_op", [] { ps_arcto_op(1, 2, 3, 4, 5); }, "1.000 2.000 3.000 4.000 5.000 arcto\n",
       "1.000 2.000 3.000 4.000 5.000 arcto\n"},
      {"line", [] { ps_line(504, 36, 306, 756); },
       "np\n504.000 36.000 m\n306.000 756.000 lto\n" + kStroke,
       "504.000 36.000 m\n306.000 756.000 lto\n"},
      {"lineto", [] { ps_lineto(36, 36); }, "36.000 36.000 lto\n" + kStroke, "36.000 36.000 lto\n"},
      {"rlineto", [] { ps_rlineto(5, -5); }, "5.000 -5.000 rlt\n" + kStroke, "5.000 -5.000 rlt\n"},
      {"rectangle", [] { ps_rectangle(100, 200, 300, 400); },
       "np\n100.000 200.000 m\n100.000 400.000 lto\n300.000 400.000 lto\n300.000 200.000 lto\n"
       "ep\n" + kStroke,
       "100.000 200.000 m\n100.000 400.000 lto\n300.000 400.000 lto\n300.000 200.000 lto\nep\n"},
      {"arc", [] { ps_arc(144, 600, 0, 270, 36); },
       "np\n144.000 600.000 36.000 0.000 270.000 arc\n" + kStroke,
       "144.000 600.000 36.000 0.000 270.000 arc\n"},
      {"curve", [] { ps_curve(0, 0, 1, 2, 3, 4, 5, 6); },
       "np\n0.000 0.000 m\n1.000 2.000 3.000 4.000 5.000 6.000 curveto\n" + kStroke,
       "0.000 0.000 m\n1.000 2.000 3.000 4.000 5.000 6.000 curveto\n"},
      // The polyline and the Bezier chain start a path of their own in
      // automatic mode, as every shape that begins at a point of its own.
      {"polyline closed", [] { ps_polyline(3, kTriangle, 1); },
       "np\n[\n72.000 0.000 72.000 72.000 \n]\n2 0.000 0.000 p\nep\n" + kStroke,
       "[\n72.000 0.000 72.000 72.000 \n]\n2 0.000 0.000 p\nep\n"},
      {"polyline one point", [] { ps_polyline(1, kTriangle + 1, 0); },
       "np\n[\n]\n0 72.000 0.000 p\n" + kStroke, "[\n]\n0 72.000 0.000 p\n"},
      {"rpolyline", [] { ps_rpolyline(3, kTriangle, 0); },
       "[\n0.000 0.000 72.000 0.000 72.000 72.000 \n]\n3 rp\n" + kStroke,
       "[\n0.000 0.000 72.000 0.000 72.000 72.000 \n]\n3 rp\n"},
      {"rpolyline empty", [] { ps_rpolyline(0, nullptr, 0); }, "[\n]\n0 rp\n" + kStroke,
       "[\n]\n0 rp\n"},
      {"bezier seven points", [] { ps_bezier(9, 8, 7, points(7).data(), 1); },
       "np\n[\n0.000 0.000 1.000 10.000 2.000 20.000 3.000 30.000 4.000 40.000 \n"
       "5.000 50.000 6.000 60.000 \n] 2 9.000 8.000 bez\nep\n" + kStroke,
       "[\n0.000 0.000 1.000 10.000 2.000 20.000 3.000 30.000 4.000 40.000 \n"
       "5.000 50.000 6.000 60.000 \n] 2 9.000 8.000 bez\nep\n"},
  };
  for (int mode : {1, 0}) {
    test::Document doc;
    ps_set_draw_mode(mode);
    doc.take();
    for (const Case &c : cases) {
      c.call();
      EXPECT_EQ(doc.take(), mode ? c.automatic : c.manual)
          << c.name << (mode ? " automatic" : " manual");
    }
  }
}

TEST(Shapes, OpenLinesAreStrokedEvenWhenFilling) {
  test::Document doc;
  ps_set_fill(1);
  ps_line(0, 0, 1, 1);
  ps_lineto(2, 2);
  ps_rlineto(1, 1);
  std::string written = doc.take();
  EXPECT_EQ(written.find("fill"), std::string::npos);
  ps_rectangle(0, 0, 1, 1);
  EXPECT_NE(doc.take().find(kFill), std::string::npos);
}

TEST(Shapes, PointBlocksHoldFivePairsALine) {
  // Count of points given, number of points in the block, lines of pairs.
  struct Case {
    const char *name;
    std::function<void(const ps_point *, int)> call;
    int count;
    std::vector<int> pairs_per_line;
  };
  const Case cases[] = {
      {"rpolyline 5", [](const ps_point *p, int n) { ps_rpolyline(n, p, 0); }, 5, {5}},
      {"rpolyline 11", [](const ps_point *p, int n) { ps_rpolyline(n, p, 0); }, 11, {5, 5, 1}},
      {"rpolyline 10", [](const ps_point *p, int n) { ps_rpolyline(n, p, 0); }, 10, {5, 5}},
      {"polyline 6", [](const ps_point *p, int n) { ps_polyline(n, p, 0); }, 6, {5}},
      {"polyline 7", [](const ps_point *p, int n) { ps_polyline(n, p, 0); }, 7, {5, 1}},
      {"bezier 11", [](const ps_point *p, int n) { ps_bezier(0, 0, n, p, 0); }, 11, {5, 5, 1}},
      {"clip 6", [](const ps_point *p, int n) { ps_clip_polygon(n, p); }, 6, {5}},
  };
  test::Document doc;
  ps_set_draw_mode(0);
  for (const Case &c : cases) {
    doc.take();
    std::vector<ps_point> p = points(c.count);
    c.call(p.data(), c.count);
    std::vector<std::string> written = doc.take_lines();
    auto open = std::find(written.begin(), written.end(), "[");
    ASSERT_NE(open, written.end()) << c.name;
    std::vector<int> pairs;
    for (auto line = open + 1; line != written.end() && (*line)[0] != ']'; ++line) {
      EXPECT_EQ(line->back(), ' ') << c.name;
      pairs.push_back(static_cast<int>(std::count(line->begin(), line->end(), ' ')) / 2);
    }
    EXPECT_EQ(pairs, c.pairs_per_line) << c.name;
  }
}

TEST(Shapes, EllipseOfElevenLines) {
  // The page's matrix is kept on the stack and set back after the arc; the
  // painting is made in the page's own coordinates.
  const std::string automatic =
      "np\nmatrix currentmatrix\n468.000 648.000 tr\n45.000 rot\n1.000 2.000 sc\n"
      "0.000 0.000 36.000 0.000 360.000 arc\nsetmatrix\ncpxy\nsk\ncpm\nsk\n";
  const std::string manual =
      "np\nmatrix currentmatrix\n468.000 648.000 tr\n45.000 rot\n1.000 2.000 sc\n"
      "0.000 0.000 36.000 0.000 360.000 arc\nsetmatrix\nsk\n";
  test::Document doc;
  ps_ellipse(468, 648, 0, 360, 36, 72, 45);
  EXPECT_EQ(doc.take(), automatic);
  ps_set_draw_mode(0);
  doc.take();
  ps_ellipse(468, 648, 0, 360, 36, 72, 45);
  EXPECT_EQ(doc.take(), manual);
  // Filled and with the path kept, the ellipse's own painting is bracketed.
  ps_set_fill(1);
  ps_set_keep_path(1);
  ps_ellipse(0, 0, 0, 360, 30, 10, 0);
  // The shorter radius is stretched to the longer: the factor is 3, not a
  // rounded third.
  EXPECT_EQ(doc.take(),
            "np\nmatrix currentmatrix\n0.000 0.000 tr\n0.000 rot\n3.000 1.000 sc\n"
            "0.000 0.000 10.000 0.000 360.000 arc\nsetmatrix\ngs\nfill\ngr\n");
}

TEST(Shapes, RefusedShapesWriteNothing) {
  test::Document doc;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ps_point bad[] = {{0, 0}, {nan, 1}, {2, 2}};
  const std::function<void()> refused[] = {
      [] { ps_ellipse(100, 100, 0, 360, 0, 10, 0); },
      [] { ps_ellipse(100, 100, 0, 360, 10, 0, 0); },
      [] { ps_polyline(0, kTriangle, 0); },
      [] { ps_polyline(-2, kTriangle, 0); },
      [] { ps_polyline(3, nullptr, 0); },
      [] { ps_rpolyline(-1, kTriangle, 0); },
      [] { ps_bezier(0, 0, -3, kTriangle, 0); },
      [&] { ps_polyline(3, bad, 1); },
      [&] { ps_rpolyline(3, bad, 1); },
      [&] { ps_bezier(0, 0, 3, bad, 1); },
      [&] { ps_clip_polygon(3, bad); },
      [=] { ps_line(0, 0, inf, 0); },
      [=] { ps_lineto(nan, 0); },
      [=] { ps_rlineto(0, -inf); },
      [=] { ps_rectangle(0, 0, 1, nan); },
      [=] { ps_arc(0, 0, 0, 360, inf); },
      [=] { ps_curve(0, 0, 0, 0, 0, 0, 0, nan); },
      [=] { ps_ellipse(0, 0, 0, 360, 1, nan, 0); },
      [=] { ps_moveto(nan, 0); },
      [=] { ps_setgray(inf); },
      [=] { ps_translate(0, 0, nullptr), ps_translate(nan, 0, nullptr); },
  };
  int i = 0;
  for (const auto &call : refused) {
    doc.take();
    ps_error = PS_OK;
    call();
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT) << "case " << i;
    std::string written = doc.take();
    EXPECT_EQ(written.find("inf"), std::string::npos) << "case " << i;
    EXPECT_EQ(written.find("nan"), std::string::npos) << "case " << i;
    EXPECT_TRUE(written.empty() || written == "0.000 0.000 tr\n") << "case " << i << written;
    ++i;
  }
  // Fewer than three points leave the clip alone and the error word as it was.
  ps_error = 77;
  ps_clip_polygon(2, kTriangle);
  EXPECT_EQ(ps_error, 77);
  EXPECT_EQ(doc.take(), "");
}

TEST(Shapes, ClipPolygonIsNeverPainted) {
  test::Document doc;
  ps_set_fill(1);
  ps_clip_polygon(3, kTriangle);
  EXPECT_EQ(doc.take(),
            "np\ninitclip\n[\n72.000 0.000 72.000 72.000 \n]\n2 0.000 0.000 p\nep\nclip\nnp\n");
}

TEST(Shapes, FilledRectangleBorrowsTheModes) {
  test::Document doc;
  ps_set_fill(0);
  ps_set_pattern_use(0, 0);
  ps_set_pattern(5);
  ps_filled_rectangle(0, 0, 10, 10);
  EXPECT_EQ(doc.take(),
            "np\n0.000 0.000 m\n0.000 10.000 lto\n10.000 10.000 lto\n10.000 0.000 lto\nep\n"
            "cpxy\ngs\n5 sp\nfill\ngr\ncpm\n");
  EXPECT_EQ(ps_state.fill_mode, 0);
  EXPECT_EQ(ps_state.pattern_on_fill, 0);
  ps_set_pattern(1);
  doc.take();
  ps_filled_rectangle(0, 0, 10, 10);
  EXPECT_NE(doc.take().find("ep\ncpxy\nfill\ncpm\n"), std::string::npos);
  // In manual mode it builds the rectangle and paints nothing.
  ps_set_draw_mode(0);
  doc.take();
  ps_filled_rectangle(0, 0, 10, 10);
  EXPECT_EQ(doc.take(),
            "0.000 0.000 m\n0.000 10.000 lto\n10.000 10.000 lto\n10.000 0.000 lto\nep\n");
}
