// Orientation, the line-printer mode, loops and paragraphs in a real
// interpreter: where the lines land, page after page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"

namespace {

struct Layout {
  const char *name;
  double width, height;
  int orientation;
  bool inverted;
  double leading;  // inches, before the margins; 0 keeps the default
  int lines_per_page;
};

const Layout kSetups[] = {
    {"portrait", 8.5, 11, 1, false, 0, 53},
    {"landscape", 11, 8.5, 2, false, 0, 38},
    {"portrait inverted", 8.5, 11, 1, true, 0, 52},
    {"landscape inverted", 11, 8.5, 2, true, 0.3, 20},
};

// A structured listing of n identical lines in the given set-up, as a
// program writes one that starts the mode on a document of its own.
std::string listing(const Layout &s, int n, bool compact = false) {
  return test::whole_document(1, [&] {
    ps_lp_set_compact(compact);
    ps_page_comment(nullptr);
    ps_lp_init(s.width, s.height, s.orientation);
    if (s.inverted) ps_invert_y(s.orientation == 2 ? 612 : 792);
    if (s.leading) ps_lp_set_leading(s.leading);
    ps_lp_set_margins(1, 1, 1, 1);
    ps_font("Courier", 10, 0);
    for (int i = 0; i < n; ++i) ps_lp_print('l', "The same line on every page");
    ps_lp_end(1);
  });
}

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  test::write_file(dir.file(name), text);
  return dir.file(name);
}

std::map<int, std::vector<test::TextRun>> by_page(const std::vector<test::TextRun> &runs) {
  std::map<int, std::vector<test::TextRun>> pages;
  for (const test::TextRun &run : runs) pages[run.page].push_back(run);
  return pages;
}

}  // namespace

TEST(GeometryRender, EveryPageOfAListingLooksLikeTheFirst) {
  for (const Layout &s : kSetups) {
    test::TempDir dir;
    std::string path = saved(dir, "listing.ps", listing(s, 200));
    ASSERT_EQ(test::render_errors(path), "") << s.name;
    auto pages = by_page(test::text_runs(path));
    int full = 200 / s.lines_per_page;
    int with_text = (200 + s.lines_per_page - 1) / s.lines_per_page;
    ASSERT_EQ(static_cast<int>(pages.size()), with_text) << s.name;
    const std::vector<test::TextRun> &first = pages[1];
    ASSERT_EQ(static_cast<int>(first.size()), s.lines_per_page) << s.name;
    // Lines run along the page's width from its left margin, the first one
    // a margin and a leading below the top edge.
    bool upward = s.orientation == 2;
    double first_baseline = 72 + 72 * (s.leading ? s.leading : 1.0 / 6);
    EXPECT_NEAR(upward ? first[0].x0 : first[0].y0, upward ? first_baseline : 792 - first_baseline,
                1)
        << s.name;
    for (const test::TextRun &run : first) {
      if (upward) {
        EXPECT_GT(run.y1, run.y0 + 100) << s.name;
        EXPECT_NEAR(run.y0, 72, 1) << s.name;
      } else {
        EXPECT_GT(run.x1, run.x0 + 100) << s.name;
        EXPECT_NEAR(run.x0, 72, 1) << s.name;
      }
    }
    for (auto &[page, runs] : pages) {
      std::size_t expected = page <= full ? first.size() : 200 - full * s.lines_per_page;
      ASSERT_EQ(runs.size(), expected) << s.name << " page " << page;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].x0, first[i].x0) << s.name << " page " << page << " line " << i;
        EXPECT_EQ(runs[i].y0, first[i].y0) << s.name << " page " << page << " line " << i;
        EXPECT_EQ(runs[i].x1, first[i].x1) << s.name << " page " << page << " line " << i;
        EXPECT_EQ(runs[i].y1, first[i].y1) << s.name << " page " << page << " line " << i;
      }
    }
    // Compact lines land where the lines that name their place do.
    std::string compact = saved(dir, "compact.ps", listing(s, 200, true));
    ASSERT_EQ(test::render_errors(compact), "") << s.name;
    std::vector<test::TextRun> plain_runs = test::text_runs(path),
                               compact_runs = test::text_runs(compact);
    ASSERT_EQ(compact_runs.size(), plain_runs.size()) << s.name;
    for (std::size_t i = 0; i < plain_runs.size(); ++i) {
      EXPECT_EQ(compact_runs[i].page, plain_runs[i].page) << s.name << " line " << i;
      EXPECT_EQ(compact_runs[i].x0, plain_runs[i].x0) << s.name << " line " << i;
      EXPECT_EQ(compact_runs[i].y0, plain_runs[i].y0) << s.name << " line " << i;
    }
    // The ink of every full page covers the same area: no page is mirrored
    // or upside down.
    std::vector<std::vector<double>> boxes = test::ink_boxes(path);
    ASSERT_GE(static_cast<int>(boxes.size()), full) << s.name;
    for (int page = 1; page < full; ++page)
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(boxes[page][i], boxes[0][i], 0.01) << s.name << " page " << page + 1;
  }
}

TEST(GeometryRender, ListingPagesStandAlone) {
  for (bool compact : {false, true}) {
  SCOPED_TRACE(compact ? "compact lines" : "positioned lines");
  test::TempDir dir;
  std::string path = saved(dir, "listing.ps", listing(kSetups[3], 90, compact));
  test::Outcome dump = test::run({"epstool", "--dump", path});
  EXPECT_EQ(dump.out.find("doesn't match"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("pages 5\n"), std::string::npos) << dump.out;

  // Page 3 picked out of the document prints as it does inside it.
  test::Outcome picked = test::run({"psselect", "-p3", path, dir.file("page3.ps")});
  ASSERT_EQ(picked.status, 0) << "psselect (package psutils) is needed: " << picked.err;
  ASSERT_EQ(test::render_errors(dir.file("page3.ps")), "");
  auto whole = by_page(test::text_runs(path));
  auto alone = by_page(test::text_runs(dir.file("page3.ps")));
  ASSERT_EQ(alone.size(), 1u);
  const std::vector<test::TextRun> &a = alone.begin()->second, &w = whole[3];
  ASSERT_EQ(a.size(), w.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x0, w[i].x0);
    EXPECT_EQ(a[i].y0, w[i].y0);
    EXPECT_EQ(a[i].y1, w[i].y1);
    EXPECT_EQ(a[i].size, w[i].size);
  }
  }
}

namespace {

// Where each line of a paragraph ends.
std::vector<double> line_ends(const std::string &document) {
  test::TempDir dir;
  return test::shown_line_ends(saved(dir, "paragraph.ps", document));
}

const char kProse[] =
    "Paragraphs are set by the printer itself.  The library cuts the text into words and "
    "hands them over one by one, with the blanks that follow them.  Each line is shown when "
    "the next word would pass the right edge, and a justified line is stretched at its "
    "blanks until it reaches that edge exactly.  The last line stays as it is.";

}  // namespace

TEST(GeometryRender, AlignedParagraphLinesEndAtTheirEdge) {
  for (int alignment : {int('j'), int('r'), int('c')}) {
    std::vector<double> ends = line_ends(test::whole_document(0, [&] {
      ps_paragraph("Times-Roman", 10, 10, 100, 500, 12, 310, alignment, kProse);
    }));
    ASSERT_GE(ends.size(), 4u);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
      if (alignment == 'c') continue;
      EXPECT_NEAR(ends[i], 310, 0.5) << char(alignment) << " line " << i + 1;
    }
    if (alignment == 'r') EXPECT_NEAR(ends.back(), 310, 0.5);
    if (alignment == 'j') EXPECT_LT(ends.back(), 305);  // the last line is not stretched
  }
  // Centred lines are centred on their visible text.
  std::string document = test::whole_document(0, [] {
    ps_paragraph("Times-Roman", 10, 10, 100, 500, 12, 310, 'c', "Centred.  ");
  });
  test::TempDir dir;
  std::vector<test::TextRun> runs = test::text_runs(saved(dir, "c.ps", document));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR((runs[0].x0 + runs[0].x1) / 2, 205, 1);
}

TEST(GeometryRender, UnbreakableWordsPrint) {
  std::string huge(5000, 'w');
  const std::string texts[] = {
      "Supercalifragilisticexpialidocious-and-more-and-more-and-more and a tail",
      "a " + huge + " b",
      huge,
      "",
      "   ",
  };
  for (const std::string &text : texts)
    for (int alignment : {int('j'), int('l'), int('r'), int('c')}) {
      std::string document = test::whole_document(0, [&] {
        ps_paragraph("Times-Roman", 10, 10, 100, 500, 12, 200, alignment, text.c_str());
      });
      EXPECT_EQ(test::render_errors_of_text(document), "")
          << char(alignment) << " " << text.substr(0, 20);
    }
  // The long word stands on a line of its own.
  std::vector<double> ends = line_ends(test::whole_document(0, [&] {
    ps_paragraph("Times-Roman", 10, 10, 100, 500, 12, 200, 'j', ("a " + huge + " b").c_str());
  }));
  EXPECT_EQ(ends.size(), 3u);
}

TEST(GeometryRender, NestedLoopsDrawTheirBlocks) {
  std::string document = test::whole_document(0, [] {
    ps_set_pixel_lock(1);
    ps_setlinewidth(0.001);
    ps_repeat(0, 0, 6, 0, 60, 0, 0, 0);
    ps_repeat(0, 0, 3, 0, 0, 225, 0, 0);
    ps_repeat(0, 0, 100, 0, 0, 2, 0, 0);
    ps_moveto(50, 50);
    ps_lineto(100, 50);
    ps_end_repeat();
    ps_end_repeat();
    ps_end_repeat();
  });
  if (const char *keep = std::getenv("VELDRIS_KEEP_RENDERS"))
    test::write_file(std::string(keep) + "/loops.ps", document);
  test::TempDir dir;
  std::vector<std::vector<double>> boxes = test::ink_boxes(saved(dir, "loops.ps", document));
  ASSERT_EQ(boxes.size(), 1u);
  const double expected[] = {50, 50, 400, 698};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(boxes[0][i], expected[i], 1.0) << i;
}

TEST(GeometryRender, OrientationRoundTripsReturnToThePage) {
  // Every switch and flip undone: a label lands where the untouched page
  // would put it.
  std::string document = test::whole_document(0, [] {
    ps_invert_y(792);
    ps_set_orientation(792, 612, 2);
    ps_set_orientation(612, 792, 1);
    ps_invert_y(792);
    ps_set_orientation(792, 612, 2);
    ps_invert_y(612);
    ps_invert_y(612);
    ps_set_orientation(612, 792, 1);
    ps_font("Helvetica", 14, 0);
    ps_text(306, 36, 'c', "Back home");
  });
  test::TempDir dir;
  std::vector<test::TextRun> runs = test::text_runs(saved(dir, "o.ps", document));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR((runs[0].x0 + runs[0].x1) / 2, 306, 1);
  EXPECT_NEAR(runs[0].y0, 36, 1);
  EXPECT_EQ(runs[0].y0, runs[0].y1);
}
