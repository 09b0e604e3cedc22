#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "capture.h"
#include "ghostscript.h"

namespace {

// A Level 3 document on the capturing writer, the opening cleared away.
struct Level3Document {
  Level3Document() {
    test::reset_library();
    ps_set_language_level(3);
    ps_set_writer(test::capture_writer);
    ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    test::captured.clear();
  }
  ~Level3Document() { test::reset_library(); }
};

const ps_color_stop kTwo[] = {{0, {1, 0, 0}}, {1, {0, 0, 1}}};

}  // namespace

TEST(Gradient, ShadingWithOnePiecePerStop) {
  Level3Document doc;
  // Stops that start late and end early; a hard edge at 0.5.
  const ps_color_stop stops[] = {{0.25, {1}}, {0.5, {0.5}}, {0.5, {0}}, {0.75, {0.2}}};
  ps_gradient g = {0, PS_COLOR_GRAY, 0, 0, 0, 100, 0, 0, 4, stops};
  EXPECT_EQ(ps_shfill(&g), 1);
  EXPECT_EQ(test::captured,
            "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [ 0.000 0.000 100.000 0.000 ] "
            "/Extend [ true true ]\n"
            "/Function << /FunctionType 3 /Domain [ 0 1 ] /Bounds [ 0.2500 0.5000 0.7500 ] "
            "/Encode [ 0 1 0 1 0 1 0 1 ] /Functions [\n"
            "<< /FunctionType 2 /Domain [ 0 1 ] /N 1 /C0 [ 1.0000 ] /C1 [ 1.0000 ] >>\n"
            "<< /FunctionType 2 /Domain [ 0 1 ] /N 1 /C0 [ 1.0000 ] /C1 [ 0.5000 ] >>\n"
            "<< /FunctionType 2 /Domain [ 0 1 ] /N 1 /C0 [ 0.0000 ] /C1 [ 0.2000 ] >>\n"
            "<< /FunctionType 2 /Domain [ 0 1 ] /N 1 /C0 [ 0.2000 ] /C1 [ 0.2000 ] >>\n"
            "] >> >> shfill\n");
}

TEST(Gradient, RefusedWithNothingWritten) {
  const ps_color_stop backwards[] = {{0.6, {1, 0, 0}}, {0.4, {0, 0, 1}}};
  const ps_color_stop beyond[] = {{0, {1, 0, 0}}, {1.5, {0, 0, 1}}};
  const ps_color_stop nan[] = {{0, {1, std::nan(""), 0}}};
  struct Case {
    const char *name;
    ps_gradient g;
    int level, error;
  } cases[] = {
      {"level 2", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 2, kTwo}, 2, PS_ERR_LEVEL},
      {"no stops", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 0, kTwo}, 3, PS_ERR_ARGUMENT},
      {"null stops", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 2, nullptr}, 3, PS_ERR_ARGUMENT},
      {"space", {0, 2, 0, 0, 0, 1, 0, 0, 2, kTwo}, 3, PS_ERR_ARGUMENT},
      {"backwards", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 2, backwards}, 3, PS_ERR_ARGUMENT},
      {"beyond 1", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 2, beyond}, 3, PS_ERR_ARGUMENT},
      {"nan color", {0, PS_COLOR_RGB, 0, 0, 0, 1, 0, 0, 1, nan}, 3, PS_ERR_ARGUMENT},
      {"negative radius", {1, PS_COLOR_RGB, 0, 0, -1, 1, 0, 5, 2, kTwo}, 3, PS_ERR_ARGUMENT},
      {"infinite point", {0, PS_COLOR_RGB, HUGE_VAL, 0, 0, 1, 0, 0, 2, kTwo}, 3, PS_ERR_ARGUMENT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::reset_library();
    ps_set_language_level(c.level);
    ps_set_writer(test::capture_writer);
    ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    test::captured.clear();
    EXPECT_EQ(ps_set_gradient(&c.g), 0);
    EXPECT_EQ(ps_error, c.error);
    EXPECT_EQ(ps_shfill(&c.g), 0);
    EXPECT_EQ(test::captured, "");
  }
  test::reset_library();
  EXPECT_EQ(ps_shfill(&cases[0].g), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
}

namespace {

const ps_color_stop kAxialStops[] = {
    {0, {1, 0, 0}}, {0.3, {0, 1, 0}}, {0.7, {0, 0.5, 1}}, {1, {1, 1, 0}}};
const ps_color_stop kRadialStops[] = {{0, {1, 1, 1}}, {0.5, {0.2, 0.2, 0.2}}, {1, {0, 0, 0.6}}};

// The color of stops at t, as the interpolation of its two neighbours.
std::vector<double> color_at(const ps_color_stop *stops, int count, double t) {
  for (int i = 0; i + 1 < count; ++i)
    if (t <= stops[i + 1].offset) {
      double u = (t - stops[i].offset) / (stops[i + 1].offset - stops[i].offset);
      std::vector<double> c(3);
      for (int k = 0; k < 3; ++k)
        c[k] = stops[i].color[k] + u * (stops[i + 1].color[k] - stops[i].color[k]);
      return c;
    }
  return {stops[count - 1].color[0], stops[count - 1].color[1], stops[count - 1].color[2]};
}

// An axial gradient as the paint of a rectangle and of text; a radial one
// through a clip.
void gradient_page() {
  ps_page_comment(nullptr);
  ps_set_fill(1);
  ps_gradient axial = {0, PS_COLOR_RGB, 72, 0, 0, 540, 0, 0, 4, kAxialStops};
  ps_set_gradient(&axial);
  ps_rectangle(72, 650, 540, 750);
  ps_font("Helvetica-Bold", 100, 0);
  ps_text(72, 500, 'l', "IIIIIIII");
  ps_gradient radial = {1, PS_COLOR_RGB, 300, 250, 0, 300, 250, 200, 3, kRadialStops};
  ps_gsave();
  ps_set_draw_mode(0);
  ps_rectangle(100, 50, 500, 450);
  ps_clip();
  ps_shfill(&radial);
  ps_grestore();
}

}  // namespace

TEST(GradientRender, PixelsFollowTheStops) {
  test::TempDir dir;
  std::string path = dir.file("gradient.ps");
  test::reset_library();
  ps_set_language_level(3);
  test::write_file(path, [] {
    ps_set_writer(test::capture_writer);
    test::captured.clear();
    ps_init(1, 1, "Gradients", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    gradient_page();
    ps_end(1);
    std::string text = test::captured;
    test::reset_library();
    return text;
  }());
  ASSERT_EQ(test::render_errors(path), "");
  test::Pixels page = test::pixels(path, 72);
  struct Probe {
    const char *what;
    double x, y, t;
    const ps_color_stop *stops;
    int count;
  } probes[] = {
      {"axial start", 72.5, 700, 0.5 / 468, kAxialStops, 4},
      {"axial in piece 1", 150.5, 700, 78.5 / 468, kAxialStops, 4},
      {"axial at a stop", 72 + 0.3 * 468 + 0.5, 700, (0.3 * 468 + 0.5) / 468, kAxialStops, 4},
      {"axial in piece 3", 480.5, 700, 408.5 / 468, kAxialStops, 4},
      {"text", 80.5, 530, 8.5 / 468, kAxialStops, 4},
      {"before the start", 60.5, 530, 0, kAxialStops, 4},  // outside the text: white
      {"radial centre", 300.5, 250.5, 0.7 / 200, kRadialStops, 3},
      {"radial middle", 360.5, 250.5, 60.5 / 200, kRadialStops, 3},
      {"radial outer", 450.5, 250.5, 150.5 / 200, kRadialStops, 3},
      {"radial extended", 490.5, 430.5, 1, kRadialStops, 3},
  };
  for (const Probe &p : probes) {
    SCOPED_TRACE(p.what);
    std::vector<int> got = page.at(p.x, p.y);
    ASSERT_EQ(got.size(), 3u);
    std::vector<double> want = color_at(p.stops, p.count, p.t);
    if (std::string(p.what) == "before the start") want = {1, 1, 1};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k] * 255, 2) << k;
  }
  // Through ps2pdf the gradient is still a shading, and no image.
  std::string pdf = dir.file("gradient.pdf");
  test::Outcome made = test::run({"ps2pdf", path, pdf});
  ASSERT_EQ(made.status, 0) << made.err;
  std::string bytes = test::read_file(pdf);
  EXPECT_NE(bytes.find("/ShadingType 2"), std::string::npos);
  EXPECT_NE(bytes.find("/ShadingType 3"), std::string::npos);
  EXPECT_EQ(bytes.find("/Image"), std::string::npos);
}
