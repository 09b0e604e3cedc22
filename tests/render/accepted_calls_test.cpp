// Call sequences that once wrote documents the interpreter stopped on, or
// pages that were plainly wrong: each runs in a document that Ghostscript
// must print without an error, and each says where its page shows that the
// calls did what they ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// A document written by a row's calls, saved for Ghostscript.
struct Rendered {
  std::string text;
  std::string path;
};

// Whether call wrote nothing and set the error word to error.
bool refused(int error, const std::function<void()> &call) {
  std::size_t before = test::captured.size();
  ps_error = PS_OK;
  call();
  return test::captured.size() == before && ps_error == error;
}

std::vector<test::TextRun> runs_of(const Rendered &r, const std::string &text) {
  std::vector<test::TextRun> found;
  for (const test::TextRun &run : test::text_runs(r.path))
    if (run.text == text) found.push_back(run);
  return found;
}

struct Row {
  int number;
  const char *calls;
  std::function<void()> body;                   // checks the error word itself
  std::function<void(const Rendered &)> check;  // what the page shows
};

const ps_point kTriangle[] = {{300, 300}, {400, 300}, {350, 400}};

const Row kRows[] = {
    {1, "landscape on page 1, drawn on pages 2 and 3",
     [] {
       ps_page_comment(nullptr);
       ps_set_orientation(792, 612, 2);
       ps_text(72, 72, 'l', "one");
       ps_end_page();
       ps_page_comment(nullptr);
       ps_text(72, 72, 'l', "two");
       EXPECT_TRUE(refused(PS_ERR_SAME_ORIENTATION, [] { ps_set_orientation(792, 612, 2); }));
       ps_end_page();
       ps_page_comment(nullptr);
       ps_set_orientation(612, 792, 1);
       EXPECT_EQ(ps_error, PS_OK);
       ps_text(72, 72, 'l', "three");
     },
     [](const Rendered &r) {
       std::vector<test::TextRun> one = runs_of(r, "one"), two = runs_of(r, "two"),
                                  three = runs_of(r, "three");
       ASSERT_EQ(one.size(), 1u);
       ASSERT_EQ(two.size(), 1u);
       ASSERT_EQ(three.size(), 1u);
       EXPECT_EQ(two[0].page, 2);
       EXPECT_NEAR(two[0].x0, one[0].x0, 1);  // landscape on both pages
       EXPECT_NEAR(two[0].y0, one[0].y0, 1);
       EXPECT_NEAR(one[0].x0, 540, 1);
       EXPECT_NEAR(three[0].x0, 72, 1);  // portrait again, on the sheet
       EXPECT_NEAR(three[0].y0, 72, 1);
       // The page's own comment comes before its set-up.
       EXPECT_NE(r.text.find("showpage\n%%Page: 2 2\n612.000 0.000 tr\n90.000 rot\n"),
                 std::string::npos);
     }},
    {2, "inverted axis, a shape, page end, the same shape",
     [] {
       ps_invert_y(792);
       ps_rectangle(100, 100, 200, 150);
       ps_end_page();
       ps_rectangle(100, 100, 200, 150);
     },
     [](const Rendered &r) {
       std::vector<std::vector<double>> boxes = test::ink_boxes(r.path);
       ASSERT_EQ(boxes.size(), 2u);
       EXPECT_NEAR(boxes[0][3], 792 - 100 + 0.5, 1);  // y counted from the top
       for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[1][i], boxes[0][i], 0.5);
     }},
    {3, "Helvetica-Bold, then Helvetica",
     [] {
       ps_font("Helvetica-Bold", 12, 0);
       ps_font("Helvetica", 12, 0);
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("%%DocumentFonts: Courier Helvetica-Bold Helvetica \n"),
                 std::string::npos);
     }},
    {4, "ps_repeat with a negative count",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] {
         EXPECT_EQ(ps_repeat(0, 0, -1, 0, 0, 0, 0, 0), 0);
       }));
       EXPECT_EQ(ps_state.loop_depth, 0);
     },
     [](const Rendered &) {}},
    {5, "ps_repeat scaling x only",
     [] {
       ps_repeat(100, 100, 3, 0, 0, 0, 1.5, 0);
       ps_rectangle(0, 0, 10, 10);
       ps_end_repeat();
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("\n1.500 1.000 sc\n"), std::string::npos);
       std::vector<std::vector<double>> boxes = test::ink_boxes(r.path);
       ASSERT_EQ(boxes.size(), 1u);
       EXPECT_NEAR(boxes[0][2], 100 + 10 * 2.25, 1.5);  // the third pass, x scaled twice
       EXPECT_NEAR(boxes[0][3], 110, 1.5);              // y never scaled
     }},
    {6, "a bounding box of NaN and 1e39",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_bbox(0, 0, kNaN, 1e39); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_bbox(0, 0, 1, 1e39); }));
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("%%BoundingBox: 0 0 612 792\n"), std::string::npos);
     }},
    {7, "ps_dsc_comment without keyword, then a gray",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_dsc_comment(nullptr, nullptr); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_dsc_comment(nullptr, "value"); }));
       ps_setgray(0.5);
       ps_filled_rectangle(100, 100, 200, 200);
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("\n0.500 sg\n"), std::string::npos);
       EXPECT_EQ(test::ink_boxes(r.path).size(), 1u);
     }},
    {8, "patterns 16, -1 and 20, then a fill",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_pattern(16); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_pattern(-1); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { EXPECT_EQ(ps_setpattern(20), 0); }));
       EXPECT_EQ(ps_state.pattern, 1);
       ps_set_fill(1);
       ps_rectangle(100, 100, 200, 200);
     },
     [](const Rendered &r) { EXPECT_TRUE(test::raster(r.path, 72).black(150, 150)); }},
    {9, "a paragraph of height 0 and leading 0",
     [] {
       ps_paragraph("Times-Roman", 10, 0, 72, 700, 0, 200, 'l',
                    "Lines of a paragraph whose leading is the height of its font, "
                    "which is its size, stand ten points apart from each other.");
     },
     [](const Rendered &r) {
       std::set<double> baselines;
       for (const test::TextRun &run : test::text_runs(r.path)) baselines.insert(run.y0);
       ASSERT_GE(baselines.size(), 3u);
       for (auto at = std::next(baselines.begin()); at != baselines.end(); ++at)
         EXPECT_NEAR(*at - *std::prev(at), 10, 1);
     }},
    {10, "an ellipse whose radii's ratio is not finite, then a shape",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_ellipse(300, 400, 0, 360, 1e-320, 50, 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_ellipse(300, 400, 0, 360, 1e-300, 1e10, 0); }));
       ps_rectangle(100, 100, 200, 200);
     },
     [](const Rendered &r) { EXPECT_EQ(test::ink_boxes(r.path).size(), 1u); }},
    {11, "an ellipse of radii 300 and 0.1 (a third of a thousandth)",
     [] { ps_ellipse(306, 400, 0, 360, 300, 0.1, 0); },
     [](const Rendered &r) {
       std::vector<std::vector<double>> boxes = test::ink_boxes(r.path);
       ASSERT_EQ(boxes.size(), 1u);
       EXPECT_NEAR(boxes[0][0], 6, 1.5);
       EXPECT_NEAR(boxes[0][2], 606, 1.5);
       EXPECT_NEAR(boxes[0][1], 400, 1.5);
     }},
    {12, "fifty ellipses, then a rectangle",
     [] {
       for (int i = 0; i < 50; ++i) ps_ellipse(150, 300, 0, 360, 30, 10, 0);
       ps_rectangle(400, 700, 500, 750);
     },
     [](const Rendered &r) {
       std::vector<std::vector<double>> boxes = test::ink_boxes(r.path);
       ASSERT_EQ(boxes.size(), 1u);
       EXPECT_NEAR(boxes[0][3], 750.5, 1);
       EXPECT_NEAR(boxes[0][2], 500.5, 1);
     }},
    {13, "a stroked ellipse with a line 10 wide",
     [] {
       ps_setlinewidth(10);
       ps_ellipse(306, 400, 0, 360, 200, 20, 0);
     },
     [](const Rendered &r) {
       std::vector<std::vector<double>> boxes = test::ink_boxes(r.path);
       ASSERT_EQ(boxes.size(), 1u);
       EXPECT_NEAR(boxes[0][3] - boxes[0][1], 40 + 10, 1.5);
       EXPECT_NEAR(boxes[0][2] - boxes[0][0], 400 + 10, 1.5);
     }},
    {14, "a kept rectangle, then a filled polyline",
     [] {
       ps_set_keep_path(1);
       ps_rectangle(100, 100, 200, 200);
       ps_set_fill(1);
       ps_polyline(3, kTriangle, 1);
     },
     [](const Rendered &r) {
       test::Raster page = test::raster(r.path, 72);
       EXPECT_FALSE(page.black(150, 150));  // the rectangle stays an outline
       EXPECT_TRUE(page.black(350, 330));
     }},
    {15, "draw mode switched with and without a current point",
     [] {
       ps_set_draw_mode(1);  // at the start of the page
       ps_set_draw_mode(0);
       ps_rectangle(100, 100, 200, 200);
       ps_stroke();
       ps_set_draw_mode(1);
       ps_set_draw_mode(0);
       ps_rectangle(300, 300, 400, 400);
       ps_set_draw_mode(1);  // paints the pending rectangle
     },
     [](const Rendered &r) {
       test::Raster page = test::raster(r.path, 72);
       EXPECT_TRUE(page.black(100, 150));
       EXPECT_TRUE(page.black(300, 350));
     }},
    {16, "nine loops opened, two closed, the document ended",
     [] {
       for (int i = 0; i < 9; ++i) ps_repeat(10, 10, 1, 0, 0, 0, 0, 0);
       ps_end_repeat();
       ps_end_repeat();
       ps_line(0, 0, 100, 100);
       ps_end(1);
       EXPECT_EQ(ps_error, PS_ERR_LOOPS_LEFT_OPEN);
       EXPECT_EQ(ps_state.loop_depth, 0);
     },
     [](const Rendered &r) { EXPECT_EQ(test::ink_boxes(r.path).size(), 1u); }},
    {17, "page labels a page tool cannot read as they stand",
     [] {
       ps_page_comment("(");
       ps_text(72, 72, 'l', "first");
       ps_end_page();
       ps_page_comment(" leading blank");
       ps_text(72, 72, 'l', "second");
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("%%Page: (\\() 1\n"), std::string::npos);
       EXPECT_NE(r.text.find("%%Page: ( leading blank) 2\n"), std::string::npos);
       test::Outcome picked = test::run({"psselect", "-p2", r.path, r.path + ".2"});
       ASSERT_EQ(picked.status, 0) << "psselect (package psutils): " << picked.err;
       EXPECT_EQ(picked.err.find("Bad page label"), std::string::npos) << picked.err;
       std::vector<test::TextRun> runs = test::text_runs(r.path + ".2");
       ASSERT_EQ(runs.size(), 1u);
       EXPECT_EQ(runs[0].text, "second");
     }},
    {18, "copies 40000, a font of infinite height, the default listing",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_copies(40000); }));
       EXPECT_EQ(ps_state.copies, 1);
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_font("Courier", 12, kInfinity); }));
       EXPECT_EQ(ps_lp_init(8.5, 11, 1), 1);
       EXPECT_EQ(ps_error, PS_OK);
       ps_lp_print('l', "listed");
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("\n/#copies 1 def\n"), std::string::npos);
       EXPECT_EQ(runs_of(r, "listed").size(), 1u);
     }},
    {19, "a line to x 1e39, and one to the largest real",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_line(0, 0, 1e39, 10); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_moveto(-1e39, 10); }));
       // The interpreter reads the largest real; the pixel lock would turn
       // it into device coordinates beyond the reals.
       ps_set_pixel_lock(0);
       ps_line(0, 0, 3.4e38, 10);
       EXPECT_EQ(ps_error, PS_OK);
     },
     [](const Rendered &) {}},
    {20, "fonts and paragraphs of size 0",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_font("Helvetica", 0, 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_font("Helvetica", 0.0001, 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_font("Helvetica", kNaN, 0); }));
       ps_text(72, 72, 'l', "text");
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] {
         ps_paragraph("Times-Roman", 0, 0, 72, 600, 0, 300, 'l', "a paragraph");
       }));
     },
     [](const Rendered &r) { EXPECT_EQ(runs_of(r, "text").size(), 1u); }},
    {21, "dashes of negative scale, of lengths all 0, of a negative length",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_dash(2, -2, 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_dash(2, 0, 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_dash(2, kInfinity, 0); }));
       const double zeros[] = {0, 0}, negative[] = {3, -1};
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [&] { EXPECT_EQ(ps_setdash(zeros, 2, 0), 0); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [&] { ps_setdash(negative, 2, 0); }));
       ps_define_dash(8, zeros, 2);
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_dash(8, 1, 0); }));
       ps_define_dash(8, zeros, 0);
       ps_set_dash(2, 2, 0);
       ps_line(100, 100, 300, 100);
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("\n[ 6.000 2.000 ] 0.000 setdash\n"), std::string::npos);
       EXPECT_EQ(test::ink_boxes(r.path).size(), 1u);
     }},
};

// Faults of the same kind found while the rows above were mended.
const ps_point kCurve[] = {{320, 300}, {380, 300}, {400, 350}};
const double kNoInverse[] = {1, 2, 2, 4, 0, 0};

const Row kFound[] = {
    {1, "an end-of-job character that starts a string",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_eoj_char('('); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_eoj_char('a'); }));
       EXPECT_EQ(ps_state.eoj_char, 4);
       ps_set_eoj_char('\n');
       ps_set_eoj_char(0x104);
       EXPECT_EQ(ps_state.eoj_char, 4);
     },
     [](const Rendered &r) { EXPECT_EQ(r.text.substr(r.text.size() - 2), "\x04 "); }},
    {2, "a precision of 400",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_precision(400); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_set_precision(21); }));
       EXPECT_EQ(ps_state.precision, 3);
       ps_line(0, 0, 100, 100);
     },
     [](const Rendered &r) {
       EXPECT_NE(r.text.find("\n100.000 100.000 lto\n"), std::string::npos);
     }},
    {3, "a font matrix without inverse, then text",
     [] {
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_font_matrix("Helvetica", kNoInverse); }));
       ps_text(72, 72, 'l', "text");
     },
     [](const Rendered &r) { EXPECT_EQ(runs_of(r, "text").size(), 1u); }},
    {4, "a listing's page break after the precision dropped below its font's size",
     [] {
       ps_lp_init(8.5, 11, 1);
       ps_set_precision(4);
       ps_font("Courier", 0.0004, 0);
       ps_set_precision(0);
       ps_lp_form_feed();
       ps_lp_print('l', "next");  // the page keeps the font in force
     },
     [](const Rendered &r) {
       EXPECT_EQ(r.text.find("[ 0 0 0 0 0 0 ]"), std::string::npos);
     }},
    {5, "a loop whose body turns the page",
     [] {
       ps_repeat(0, 0, 1, 0, 0, 0, 0, 0);
       ps_set_orientation(792, 612, 2);
       ps_end_repeat();
       EXPECT_EQ(ps_state.orientation, 1);  // as the loop's "gr" left the page
       ps_text(72, 72, 'l', "after");
     },
     [](const Rendered &r) {
       std::vector<test::TextRun> after = runs_of(r, "after");
       ASSERT_EQ(after.size(), 1u);
       EXPECT_NEAR(after[0].x0, 72, 1);
       EXPECT_NEAR(after[0].y0, 72, 1);
     }},
    {6, "a kept rectangle, then a filled Bezier chain",
     [] {
       ps_set_keep_path(1);
       ps_rectangle(100, 100, 200, 200);
       ps_set_fill(1);
       ps_bezier(300, 300, 3, kCurve, 1);
     },
     [](const Rendered &r) { EXPECT_FALSE(test::raster(r.path, 72).black(150, 150)); }},
    {7, "listing margins, leading and position that are not numbers",
     [] {
       ps_lp_init(8.5, 11, 1);
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_lp_set_margins(kNaN, 1, 1, 1); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_lp_set_leading(kInfinity); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { ps_lp_set_position(kNaN, 100); }));
       EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [] { EXPECT_EQ(ps_lp_init(kNaN, 11, 1), 0); }));
       ps_lp_print('l', "listed");
     },
     [](const Rendered &r) {
       std::vector<test::TextRun> listed = runs_of(r, "listed");
       ASSERT_EQ(listed.size(), 1u);
       EXPECT_NEAR(listed[0].x0, 72, 1);
     }},
    {8, "centred, right-aligned and squeezed texts whose width passes the reals",
     [] {
       const char *loaded = ps_font_load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
       for (const char *font : {"Helvetica", loaded}) {
         if (!font) continue;  // built without loaded fonts, or without DejaVu
         ps_font(font, 3e38, 0);
         for (const char *text : {"wide", "AVATAR"}) {  // plain, and kerned when shaped
           EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [&] { ps_text(300, 300, 'r', text); }));
           EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [&] { ps_text_rot(300, 300, 'c', 30, text); }));
           EXPECT_TRUE(refused(PS_ERR_ARGUMENT, [&] { ps_text_fit(300, 300, 'l', 200, text); }));
         }
         ps_font(font, 12, 0);
         ps_text(300, 300, 'r', "after");
       }
     },
     [](const Rendered &r) { EXPECT_GE(runs_of(r, "after").size(), 1u); }},
};

void run_row(const Row &row) {
  SCOPED_TRACE("row " + std::to_string(row.number) + ": " + row.calls);
  test::TempDir dir;
  Rendered r;
  r.text = test::whole_document(1, row.body);
  r.path = dir.file("row.ps");
  test::write_file(r.path, r.text);
  ASSERT_EQ(test::render_errors(r.path), "");
  row.check(r);
}

}  // namespace

TEST(AcceptedCalls, EveryRowPrintsAndShowsWhatItAsks) {
  for (const Row &row : kRows) run_row(row);  // a failure ends its row only
}

TEST(AcceptedCalls, FaultsOfTheSameKind) {
  for (const Row &row : kFound) run_row(row);
}

TEST(AcceptedCalls, RepeatWithoutADocumentOpensNoLoop) {
  test::reset_library();
  ps_error = PS_OK;
  EXPECT_EQ(ps_repeat(0, 0, 2, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_EQ(ps_state.loop_depth, 0);
  for (ps_loop_frame *frame : ps_state.loop_frames) EXPECT_EQ(frame, nullptr);
}
