// Shapes, painting, dashes and placed text in a real interpreter.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"

namespace {

// Captures PostScript documents by running drawing calls inside test::whole_document, then checks
// them in four ways: a crowded page raises no errors, matrices printed from the operand stack have
// the expected values, filled shapes have the expected bounding box, and text runs start, end or
// centre where they were placed. The first check says nothing about appearance; the last two
// compare positions within about a point. Fill, pattern, dash and draw mode stay set for the calls
// that follow, so the order of calls within a page matters.
const ps_point kZigzag[] = {{72, 72}, {-72, 72}, {72, 72}};
const ps_point kStar[] = {{300, 100}, {330, 190}, {240, 135}, {360, 135}, {270, 190}};
// Two cubic segments of three points each, after the start point given to ps_bezier. The first
// ends at (156, 300); the control points on either side of it lie 40 across and 60 down or up, so
// the curve passes through without a corner.
const ps_point kWave[] = {{76, 360}, {116, 240}, {156, 300}, {196, 360}, {236, 240}, {276, 300}};
const double kIdentity[] = {1, 0, 0, 1, 0, 0};

// A page that uses every drawing call, in automatic and manual draw mode.
void drawing_page() {
  ps_page_comment("Drawing");
  ps_set_pattern(3);
  ps_set_pattern(1);
  ps_set_fill(0);
  ps_line(36, 756, 576, 756);
  ps_lineto(576, 700);
  ps_rlineto(-20, 0);
  ps_arc(80, 660, 0, 270, 30);
  ps_set_fill(1);
  ps_arc(160, 660, 0, 360, 30);
  ps_curve(220, 630, 240, 700, 300, 620, 320, 690);
  ps_set_fill(0);
  ps_rectangle(340, 630, 410, 700);
  for (double rot : {0.0, 45.0, 135.0}) ps_ellipse(490, 660, 0, 360, 20, 40, rot);
  ps_set_keep_path(1);
  ps_ellipse(490, 660, 0, 360, 8, 8, 0);
  ps_set_keep_path(0);

  // The sixteen fill patterns as squares, and with the pattern on strokes.
  for (int i = 0; i < 16; ++i) {
    // Squares are 30 wide and start 34 apart: i = 0 spans x 36 to 66 and i = 15 spans 546 to 576,
    // which keeps the row within the width of the line at the top.
    ps_set_pattern(i);
    ps_filled_rectangle(36 + 34 * i, 520, 66 + 34 * i, 580);
  }
  ps_set_pattern_use(1, 1);
  ps_set_pattern(9);
  ps_setlinewidth(6);
  ps_rectangle(40, 470, 200, 500);
  ps_set_pattern_use(0, 1);
  ps_set_pattern(1);
  ps_setlinewidth(1);

  // Polylines, a Bezier chain, a zigzag from the current point.
  ps_set_fill(1);
  ps_set_pattern(8);
  ps_polyline(5, kStar, 1);
  ps_set_fill(0);
  ps_moveto(400, 100);
  // The points are steps, not positions: from (400, 100) the path goes to (472, 172), (400, 244)
  // and (472, 316).
  ps_rpolyline(3, kZigzag, 1);
  ps_bezier(36, 300, 6, kWave, 0);
  ps_set_pattern(1);

  // Manual mode: the caller builds and paints.
  ps_set_draw_mode(0);
  ps_rectangle(36, 200, 100, 260);
  ps_fill();
  ps_moveto(120, 200);
  ps_lto(180, 260);
  ps_rlt(0, -60);
  ps_curveto(200, 220, 220, 240, 240, 200);
  ps_arc_op(280, 230, 20, 0, 180);
  ps_arcn_op(280, 230, 10, 180, 0);
  ps_stroke();
  ps_moveto(300, 200);
  ps_arcto_op(340, 200, 340, 260, 10);
  // PostScript's arcto leaves its two tangent points on the operand stack, here 330 200 and 340
  // 210 for a radius of 10 at the corner (340, 200). Four pops remove them.
  ps_emit_line("pop pop pop pop");
  ps_stroke();
  // This ellipse and the line after it are neither filled nor stroked here before automatic mode
  // returns.
  ps_ellipse(400, 230, 0, 360, 30, 15, 30);
  ps_moveto(450, 200);
  ps_lto(500, 250);
  ps_set_draw_mode(1);

  // Every dash pattern, scaled.
  for (int i = 0; i < 10; ++i) {
    ps_set_dash(i, 2, 0);
    ps_line(36 + 54 * i, 420, 80 + 54 * i, 420);
  }
  const double custom[] = {6, 2, 1, 2};
  // Entry 9 is redefined only after the loop above has drawn with it.
  ps_define_dash(9, custom, 4);
  ps_set_dash(9, 1, 0);
  ps_line(36, 400, 576, 400);
  ps_setdash(custom, 0, 0);

  // Texts: on a point, squeezed, rotated.
  ps_font("Helvetica", 14, 0);
  ps_line(306, 330, 306, 390);
  ps_text(306, 375, 'l', "LEFT");
  ps_text(306, 360, 'r', "RIGHT");
  ps_text(306, 345, 'c', "CENTER (c)");
  ps_text_fit(36, 340, 'l', 60, "Squeezed to sixty points");
  ps_text_fit(576, 340, 'r', 0, "Not squeezed");
  ps_text_fit(500, 320, 'c', 400, "short");
  ps_text_rot(450, 150, 'l', 30, "Turned by 30");
  ps_text_rot(450, 150, 'c', 90, "Up");
  ps_text_rot(450, 150, 'r', 200, "Backslash \\ turned");
  ps_text_rotfit(560, 200, 'l', 80, 90, "Turned and squeezed");
  ps_text_rotfit(560, 200, 'c', 80, 270, "Down");
  ps_text_rotfit(560, 200, 'r', 80, 180, "Upside down");

  // Clipping to a polygon, then painting inside it.
  ps_gsave();
  // A PostScript clip can only shrink, so the surrounding gsave and grestore are what end it; they
  // also undo the gray.
  ps_clip_polygon(5, kStar);
  ps_setgray(0.7);
  ps_filled_rectangle(200, 80, 400, 200);
  ps_grestore();
  ps_scale(1, 1, kIdentity);
  ps_rotate(0, kIdentity);
  ps_translate(0, 0, kIdentity);
  // Given a matrix operand, scale, rotate and translate each leave a matrix on the stack, hence
  // three pops.
  ps_emit_line("pop pop pop");
}

void keep(const std::string &name, const std::string &document) {
  // Does nothing unless the environment variable is set; its value is used as the directory.
  if (const char *dir = std::getenv("VELDRIS_KEEP_RENDERS"))
    test::write_file(std::string(dir) + "/" + name, document);
}

}  // namespace

TEST(DrawingRender, EveryDrawingCallPrints) {
  std::string document = test::whole_document(1, drawing_page);
  keep("drawing.ps", document);
  EXPECT_EQ(test::render_errors_of_text(document), "");
}

// PostScript's translate with a matrix operand sets that matrix to the
// translation and returns it; the page's own system stays as it was.
TEST(DrawingRender, TranslateWithAMatrixReturnsTheMatrix) {
  for (int lock : {1, 0}) {
    // Starts away from the identity, so a translate that multiplied into the old values instead of
    // replacing them would print something else.
    const double matrix[] = {2, 0, 0, 2, 1, 1};
    std::string document = test::whole_document(0, [&] {
      ps_set_pixel_lock(lock);
      ps_emit_line("matrix currentmatrix ==");
      ps_translate(5, 7, matrix);
      // The first == consumes the matrix that translate left. With the line printed before, that
      // makes four: page matrix, returned matrix, page matrix again, and the operand count.
      ps_emit_line("== matrix currentmatrix == count ==");
    });
    test::TempDir dir;
    test::write_file(dir.file("t.ps"), document);
    test::Outcome outcome = test::ghostscript(dir.file("t.ps"));
    std::vector<std::string> printed = test::split_lines(outcome.out);
    ASSERT_EQ(printed.size(), 4u) << outcome.out << outcome.err;
    EXPECT_EQ(printed[1], "[1.0 0.0 0.0 1.0 5.0 7.0]") << "lock " << lock;
    EXPECT_EQ(printed[0], printed[2]) << "the page moved, lock " << lock;
    EXPECT_EQ(printed[3], "0") << "operands left behind, lock " << lock;
  }
}

namespace {

// The marks of a page as Ghostscript's bbox device measures them.
std::vector<double> marked_box(const std::string &document) {
  test::TempDir dir;
  test::write_file(dir.file("box.ps"), document);
  test::Outcome outcome = test::ghostscript(dir.file("box.ps"), "bbox");
  std::size_t at = outcome.err.find("%%HiResBoundingBox: ");
  // An empty result means no box was reported; callers must check the size before indexing. The
  // offset 20 is the length of the searched label.
  if (at == std::string::npos) return {};
  std::istringstream numbers(outcome.err.substr(at + 20));
  std::vector<double> box(4);
  numbers >> box[0] >> box[1] >> box[2] >> box[3];
  return box;
}

}  // namespace

TEST(DrawingRender, ShapesLandWhereTheirNumbersSay) {
  // The box is left, bottom, right, top in points. An ellipse at (300, 400) with radii 36 and 72
  // gives 264, 328, 336, 472; turned by 90 the radii swap sides.
  struct Case {
    const char *name;
    std::function<void()> draw;
    double box[4];
  };
  const ps_point triangle[] = {{100, 100}, {300, 100}, {200, 250}};
  const Case cases[] = {
      {"filled square", [] { ps_filled_rectangle(100, 200, 172, 272); }, {100, 200, 172, 272}},
      {"filled disc", [] { ps_set_fill(1), ps_arc(300, 400, 0, 360, 50); }, {250, 350, 350, 450}},
      {"filled ellipse", [] { ps_set_fill(1), ps_ellipse(300, 400, 0, 360, 36, 72, 0); },
       {264, 328, 336, 472}},
      {"ellipse turned", [] { ps_set_fill(1), ps_ellipse(300, 400, 0, 360, 36, 72, 90); },
       {228, 364, 372, 436}},
      {"filled triangle", [&] { ps_set_fill(1), ps_polyline(3, triangle, 1); },
       {100, 100, 300, 250}},
      {"clipped square", [&] {
         ps_clip_polygon(3, triangle);
         // The rectangle exceeds the triangle on the left, right and bottom, so those edges come
         // from the clip, while the top at 175 comes from the rectangle.
         ps_filled_rectangle(0, 0, 612, 175);
       },
       {100, 100, 300, 175}},
  };
  for (const Case &c : cases) {
    std::vector<double> box = marked_box(test::whole_document(0, [&] {
      ps_set_pixel_lock(0);
      c.draw();
    }));
    ASSERT_EQ(box.size(), 4u) << c.name;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 1.0) << c.name << " " << i;
  }
}

TEST(DrawingRender, TextsStandWhereTheyArePlaced) {
  std::string document = test::whole_document(0, [] {
    ps_font("Helvetica", 14, 0);
    ps_text(306, 500, 'l', "LEFT");
    ps_text(306, 480, 'r', "RIGHT");
    ps_text(306, 460, 'c', "CENTERED");
    ps_text_fit(100, 400, 'l', 60, "Squeezed to sixty points wide");
    ps_text_fit(500, 380, 'r', 0, "Not squeezed");
    ps_text_fit(306, 360, 'c', 400, "Fits already");
    ps_text_rot(100, 200, 'l', 90, "Upward");
    ps_text_rotfit(300, 200, 'c', 50, 90, "Upward and squeezed");
  });
  test::TempDir dir;
  test::write_file(dir.file("text.ps"), document);
  std::vector<test::TextRun> runs = test::text_runs(dir.file("text.ps"));
  // Matches the whole text, so "Upward" does not find "Upward and squeezed". A missing text is
  // recorded as a failure and yields a default run, letting the other checks continue.
  auto find = [&](const std::string &text) {
    for (const test::TextRun &run : runs)
      if (run.text == text) return run;
    ADD_FAILURE() << text << " not found";
    return test::TextRun{};
  };
  test::TextRun left = find("LEFT"), right = find("RIGHT"), centred = find("CENTERED");
  EXPECT_NEAR(left.x0, 306, 1);
  EXPECT_NEAR(left.y0, 500, 1);
  EXPECT_NEAR(right.x1, 306, 1);
  EXPECT_NEAR((centred.x0 + centred.x1) / 2, 306, 1);
  test::TextRun squeezed = find("Squeezed to sixty points wide");
  EXPECT_NEAR(squeezed.x0, 100, 1);
  EXPECT_LE(squeezed.x1 - squeezed.x0, 61);
  EXPECT_GE(squeezed.x1 - squeezed.x0, 57);  // as wide as fits, not narrower
  test::TextRun plain = find("Not squeezed");
  // A width of 0 sets no limit, so the size stays 14.
  EXPECT_NEAR(plain.size, 14, 0.01);
  EXPECT_NEAR(plain.x1, 500, 1);
  test::TextRun fits = find("Fits already");
  EXPECT_NEAR(fits.size, 14, 0.01);  // never enlarged
  EXPECT_NEAR((fits.x0 + fits.x1) / 2, 306, 1);
  test::TextRun up = find("Upward");
  EXPECT_NEAR(up.x0, 100, 1);
  EXPECT_NEAR(up.y0, 200, 1);
  EXPECT_GT(up.y1, 230);  // runs up the page
  test::TextRun up_squeezed = find("Upward and squeezed");
  // Turned by 90, the text runs along y, so its centring and its 50 point limit are measured
  // there.
  EXPECT_NEAR((up_squeezed.y0 + up_squeezed.y1) / 2, 200, 1);
  EXPECT_LE(up_squeezed.y1 - up_squeezed.y0, 51);
}
