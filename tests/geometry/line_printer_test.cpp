#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "process.h"

namespace {

// Lines printed until the mode ends its first page.
int lines_per_page() {
  test::captured.clear();
  for (int n = 1; n <= 200; ++n) {
    ps_lp_print('l', "line");
    if (test::captured.find("showpage") != std::string::npos) return n;
  }
  return -1;
}

}  // namespace

TEST(LinePrinter, TextAreaOfTheDefaultPage) {
  test::Document doc;
  ASSERT_EQ(ps_lp_init(8.5, 11, 1), 1);
  EXPECT_EQ(ps_error, PS_OK);  // the page is portrait already: nothing to turn
  EXPECT_EQ(doc.take(), "");
  const ps_lp_state_t &lp = ps_lp_state;
  EXPECT_DOUBLE_EQ(lp.left, 72);
  EXPECT_NEAR(lp.top, 708, 1e-9);
  EXPECT_DOUBLE_EQ(lp.right, 540);
  EXPECT_DOUBLE_EQ(lp.bottom, 72);
  EXPECT_DOUBLE_EQ(lp.leading, 72 * 0.166666666666667);
  EXPECT_DOUBLE_EQ(lp.x, 72);
  EXPECT_DOUBLE_EQ(lp.y, lp.top);
  ps_lp_print('l', "First line");
  EXPECT_EQ(doc.take(), "(First line)  72.000 708.000 l \n");
}

TEST(LinePrinter, LinesPerPage) {
  struct Case {
    const char *name;
    double width, height;
    int orientation;
    bool inverted;
    double leading;  // inches, set before the margins; 0 keeps the default
    int lines;
  };
  const Case cases[] = {
      {"portrait", 8.5, 11, 1, false, 0, 53},
      {"landscape", 11, 8.5, 2, false, 0, 38},
      {"portrait inverted", 8.5, 11, 1, true, 0, 52},
      {"landscape inverted", 11, 8.5, 2, true, 0.3, 20},
  };
  for (const Case &c : cases) {
    test::Document doc;
    if (c.inverted) ps_invert_y(c.orientation == 2 ? 612 : 792);
    ps_lp_init(c.width, c.height, c.orientation);
    if (c.leading) {
      ps_lp_set_leading(c.leading);
      ps_lp_set_margins(1, 1, 1, 1);
    }
    if (c.name == std::string("landscape inverted")) {
      EXPECT_NEAR(ps_lp_state.top, 93.6, 1e-9);
      EXPECT_NEAR(ps_lp_state.bottom, 518.4, 1e-9);
    }
    EXPECT_EQ(lines_per_page(), c.lines) << c.name;
    EXPECT_DOUBLE_EQ(ps_lp_state.y, ps_lp_state.top) << c.name;
  }
}

TEST(LinePrinter, InvertedAxisCountsDownThePage) {
  test::Document doc;
  ps_invert_y(792);
  ps_lp_init(8.5, 11, 1);
  EXPECT_NEAR(ps_lp_state.top, 84, 1e-9);
  EXPECT_NEAR(ps_lp_state.bottom, 708, 1e-9);
  doc.take();
  ps_lp_print('l', "a");
  ps_lp_print('r', "b");
  ps_lp_print('c', "c");
  EXPECT_EQ(doc.take(), "(a)  72.000 84.000 l \n(b)  72.000 96.000 r \n(c)  72.000 108.000 c \n");
}

TEST(LinePrinter, PageSizeOrientationAndLeading) {
  test::Document doc;
  ps_lp_init_default();
  doc.take();
  EXPECT_EQ(ps_lp_set_page_size(11, 8.5, 2), 1);
  EXPECT_EQ(doc.take(), "612.000 0.000 tr\n90.000 rot\n");
  EXPECT_NEAR(ps_lp_state.top, 612 - 72 - 12, 1e-9);
  EXPECT_DOUBLE_EQ(ps_lp_state.right, 792 - 72);
  EXPECT_EQ(ps_lp_set_page_size(8.5, 11, 7), 1);  // taken as portrait
  EXPECT_EQ(ps_lp_state.orientation, 1);
  EXPECT_EQ(ps_state.orientation, 1);
  EXPECT_EQ(ps_lp_set_page_size(8.5, 11, 1), 1);
  EXPECT_EQ(ps_error, PS_OK);
  // A new leading spaces the next lines but moves no page top.
  doc.take();
  double top = ps_lp_state.top;
  ps_lp_print('l', "x");
  ps_lp_set_leading(0.5);
  ps_lp_print('l', "y");
  ps_lp_print('l', "z");
  EXPECT_EQ(doc.take(), "(x)  72.000 708.000 l \n(y)  72.000 696.000 l \n(z)  72.000 660.000 l \n");
  ps_lp_form_feed();
  EXPECT_DOUBLE_EQ(ps_lp_state.top, top);
  EXPECT_DOUBLE_EQ(ps_lp_state.y, top);
}

TEST(LinePrinter, FormFeedHomeAndEnd) {
  test::Document doc(1);
  ps_lp_init_default();
  doc.take();
  ps_lp_form_feed();  // an empty page is still ended
  EXPECT_EQ(doc.take(), "/#copies 1 def\n%%PageFonts: Courier \nshowpage\n");
  ps_lp_set_position(300, 400);
  ps_lp_home();
  EXPECT_DOUBLE_EQ(ps_lp_state.x, 72);
  EXPECT_DOUBLE_EQ(ps_lp_state.y, ps_lp_state.top);
  ps_lp_print('l', "unshown");
  ps_lp_end(0);
  std::string end = doc.take();
  EXPECT_EQ(end.find("showpage"), std::string::npos);
  EXPECT_NE(end.find("%%Trailer\n%%Pages: 1\n"), std::string::npos);
  EXPECT_EQ(ps_state.is_open, 0);
}

TEST(LinePrinter, WithoutADocument) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  EXPECT_EQ(ps_lp_set_page_size(8.5, 11, 1), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  test::TempDir dir;
  ps_set_output(dir.file("missing/x.ps").c_str());
  EXPECT_EQ(ps_lp_init_default(), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_TRUE(test::writes.empty());
  test::reset_library();
}

TEST(LinePrinter, OpensItsOwnDocumentWithAPageComment) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  test::TempDir dir;
  ps_set_output(dir.file("listing.ps").c_str());
  ASSERT_EQ(ps_lp_init_default(), 1);
  ps_lp_print('l', "first");
  ps_lp_end(1);
  std::string doc = test::captured;
  test::reset_library();
  EXPECT_NE(doc.find("/Courier ssf\n%%Page: 1 1\n(first)  72.000 708.000 l \n"),
            std::string::npos);
  EXPECT_NE(doc.find("%%Pages: 1\n"), std::string::npos);
}

TEST(LinePrinter, EveryPageItBeginsSetsItselfUp) {
  struct Case {
    const char *name;
    bool inverted;
    int orientation;
    const char *setup;  // between the page comment and the font line
  };
  const Case cases[] = {
      {"portrait", false, 1, ""},
      {"landscape", false, 2, "612.000 0.000 tr\n90.000 rot\n"},
      {"portrait inverted", true, 1, "0.000 792.000 tr\n1.000 -1.000 sc\n"},
      {"landscape inverted", true, 2,
       "612.000 0.000 tr\n90.000 rot\n0.000 612.000 tr\n1.000 -1.000 sc\n"},
  };
  for (const Case &c : cases) {
    test::Document doc(1);
    ps_page_comment(nullptr);
    if (c.inverted) ps_invert_y(792);
    ps_lp_init(c.orientation == 2 ? 11 : 8.5, c.orientation == 2 ? 8.5 : 11, c.orientation);
    ps_font("Helvetica", 10, 0);
    ps_lp_form_feed();
    std::string font = c.inverted ? "[ 10.000 0.000 0.000 -10.000 0.000 0.000 ]  /Helvetica ssf\n"
                                  : "[ 10.000 0.000 0.000 10.000 0.000 0.000 ]  /Helvetica ssf\n";
    doc.take();
    ps_lp_print('l', "next page");
    std::string written = doc.take();
    EXPECT_EQ(written.substr(0, written.find("(next page)")),
              "%%Page: 2 2\n" + std::string(c.setup) + font)
        << c.name;
    // Nothing is owed when the document ends on the page break.
    ps_lp_form_feed();
    ps_lp_end(0);
    std::string end = doc.take();
    EXPECT_EQ(end.find("%%Page:"), std::string::npos) << c.name;
    EXPECT_NE(end.find("showpage\n%%Trailer\n%%Pages: 2\n"), std::string::npos) << c.name;
  }
}

// Compact lines: "n" only where the interpreter's kept position, moved by
// its step, is the line's; any other line names its place.
TEST(LinePrinter, CompactLinesNameTheirPlaceOnlyWhenTheyMust) {
  const std::string procedures =
      "/N {/lpd exch def /lpy exch def /lpx exch def gs lpx lpy m show gr} bind def\n"
      "/n {/lpy lpy lpd add def gs lpx lpy m show gr} bind def\n";
  struct Case {
    const char *name;
    void (*steps)();
    std::string written;                // exactly, or else
    std::vector<std::string> contains;  // these, in this order
  };
  const Case cases[] = {
      {"a run of lines", [] {
         ps_lp_print('l', "a");
         ps_lp_print('l', "b(c)");
         ps_lp_print('l', "");
       },
       procedures + "(a) 72 708 -12 N\n(b\\(c\\)) n\n() n\n"},
      {"another alignment, a move, a new leading", [] {
         ps_lp_print('l', "a");
         ps_lp_print('r', "b");
         ps_lp_print('l', "c");
         ps_lp_set_position(100, 500);
         ps_lp_print('l', "d");
         ps_lp_set_leading(0.25);
         ps_lp_print('l', "e");
         ps_lp_print('l', "f");
       },
       procedures + "(a) 72 708 -12 N\n(b)  72.000 696.000 r \n(c) 72 684 -12 N\n"
                    "(d) 100 500 -12 N\n(e) 100 488 -18 N\n(f) n\n"},
      {"a leading of no whole points, at precision 1", [] {
         ps_set_precision(1);
         ps_lp_set_leading(0.15);
         ps_lp_print('l', "a");
         ps_lp_print('l', "b");
         ps_set_precision(3);
       },
       procedures + "(a) 72 708 -10.800000 N\n(b) n\n"},
      {"a text beyond ASCII keeps the run", [] {
         ps_lp_print('l', "a");
         ps_lp_print('l', "\xc3\xa9");
         ps_lp_print('l', "b");
       },
       "",
       // The text goes in the font that shows it, and the run goes on.
       {"(a) 72 708 -12 N\n", ") n setfont\n(b) n\n"}},
      {"a save and restore", [] {
         ps_lp_print('l', "a");
         ps_save();
         ps_lp_print('l', "b");
         ps_restore();
         ps_lp_print('l', "c");
       },
       procedures + "(a) 72 708 -12 N\nsave\n(b) n\nrestore\n(c) 72 684 -12 N\n"},
      {"a repeat loop", [] {
         ps_lp_print('l', "a");
         ps_repeat(0, 0, 2, 0, 0, 0, 1, 1);
         ps_lp_print('l', "b");
         ps_end_repeat();
         ps_lp_print('l', "c");
       },
       "",
       // The loop's line names its place; the next line cannot follow it.
       {"(a) 72 708 -12 N\n", "(b)  72.000 696.000 l \n", "(c) 72 684 -12 N\n"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::Document doc(1);
    ps_page_comment(nullptr);
    ps_lp_init_default();
    ps_lp_set_compact(1);
    doc.take();
    c.steps();
    std::string written = doc.take();
    if (!c.written.empty()) EXPECT_EQ(written, c.written);
    size_t at = 0;
    for (const std::string &part : c.contains) {
      at = written.find(part, at);
      ASSERT_NE(at, std::string::npos) << part << " in\n" << written;
    }
  }
}

// Set before the first page but inside a save, the procedures would be
// undone by its restore: the page that uses them defines them.
TEST(LinePrinter, CompactLinesSetInsideASaveBeforeThePages) {
  std::string written = test::whole_document(1, [] {
    ps_save();
    ps_lp_set_compact(1);
    ps_restore();
    ps_page_comment(nullptr);
    ps_lp_init_default();
    ps_lp_print('l', "a");
    ps_lp_print('l', "b");
  });
  size_t page = written.find("%%Page: 1 1\n");
  ASSERT_NE(page, std::string::npos);
  size_t defined = written.find("/N {", page);
  ASSERT_NE(defined, std::string::npos) << written;
  EXPECT_LT(defined, written.find("(a) 72 708 -12 N\n", page));
}

// Every page that uses them defines the procedures, and its first line
// names its place: a page taken out alone prints.
TEST(LinePrinter, CompactLinesAfterAPageBreak) {
  test::Document doc(1);
  ps_page_comment(nullptr);
  ps_lp_init_default();
  ps_lp_set_compact(1);
  for (int i = 0; i < 54; ++i) ps_lp_print('l', "x");
  std::string written = doc.take();
  size_t second = written.find("%%Page: 2 2\n");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(written.find("/N {", second), std::string::npos);
  EXPECT_NE(written.find("(x) 72 708 -12 N\n", second), std::string::npos);
  EXPECT_EQ(written.find(" n\n", second), std::string::npos);
  ps_lp_set_compact(0);
  ps_lp_print('l', "y");
  EXPECT_EQ(doc.take(), "(y)  72.000 696.000 l \n");
}
