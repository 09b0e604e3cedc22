// Each page of the demonstration program, taken from the document it
// writes and checked in Ghostscript against what the page must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"
#include "process.h"

namespace {

// The document that a menu choice writes to DEFAULT.PS.
struct Page {
  explicit Page(int choice) {
    test::run({VELDRIS_DEMO}, std::to_string(choice) + "\n1\nQ\n", dir.path());
    path = dir.file("DEFAULT.PS");
    text = test::read_file(path);
    lines = test::split_lines(text);
  }
  // The lines written after the small logo, up to the page end.  The logo
  // ends with its telephone line and "gr".
  std::vector<std::string> content() const {
    auto logo_end = std::find_if(lines.begin(), lines.end(), [](const std::string &line) {
      return line.find(" 0.000 -76.000 c ") != std::string::npos;
    });
    if (logo_end != lines.end()) logo_end += 2;
    auto page_end = std::find(logo_end, lines.end(), "/#copies 1 def");
    return {logo_end, page_end};
  }
  int count(const std::string &line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::vector<test::TextRun> runs() const { return test::text_runs(path); }
  test::TextRun run(const std::string &text) const {
    for (const test::TextRun &r : runs())
      if (r.text == text) return r;
    ADD_FAILURE() << "no text run \"" << text << "\"";
    return {};
  }

  test::TempDir dir;
  std::string path, text;
  std::vector<std::string> lines;
};

std::vector<std::string> matching(const std::vector<std::string> &lines, const std::string &end) {
  std::vector<std::string> found;
  for (const std::string &line : lines)
    if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
      found.push_back(line);
  return found;
}

// The text of a text placement line "(text)  x y l ".
std::string literal_text(const std::string &line) {
  std::string text;
  for (std::size_t i = line.find('(') + 1; i < line.size() && line[i] != ')'; ++i) {
    if (line[i] == '\\') ++i;
    text += line[i];
  }
  return text;
}

}  // namespace

TEST(DemoPages, EveryPageCarriesTheSmallLogoFirst) {
  for (int choice = 1; choice <= 9; ++choice) {
    Page page(choice);
    EXPECT_EQ(test::render_errors(page.path), "") << choice;
    auto at = std::find(page.lines.begin(), page.lines.end(), "%%Page: 1 1");
    ASSERT_NE(at, page.lines.end()) << choice;
    const std::vector<std::string> logo = {
        "gs", "0.800 sg", "540.000 720.000 tr", "0.500 0.500 sc",
        "[ 14.000 0.000 0.000 14.000 0.000 0.000 ]  /AvantGarde-Demi ssf", "gs",
        "0.000 0.000 tr", "24 { % loop depth 1", "0.000 0.000 m",
        "(veldris.lib)  0.000 0.000 l ", "15.000 rot", "} repeat % end loop depth 1"};
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + logo.size()), logo) << choice;
    EXPECT_NE(page.text.find("%%DocumentFonts: Courier AvantGarde-Demi Times-Roman "),
              std::string::npos)
        << choice;
  }
}

TEST(DemoPages, Graphics) {
  Page page(1);
  std::vector<std::string> content = page.content();
  ASSERT_FALSE(content.empty());
  EXPECT_EQ(content[0], "1 sp");  // the solid pattern, before any shape
  // The bars carry patterns 0 and 2 to 15 in their own painting; the last
  // one's pattern fills the zigzag.
  std::vector<std::string> patterns = matching(content, " sp");
  const std::vector<std::string> expected = {"1 sp", "0 sp", "1 sp", "2 sp", "3 sp", "4 sp",
                                             "5 sp", "6 sp", "7 sp", "8 sp", "9 sp", "10 sp",
                                             "11 sp", "12 sp", "13 sp", "14 sp", "15 sp",
                                             "15 sp"};
  EXPECT_EQ(patterns, expected);
  EXPECT_EQ(page.count("np"), 1 + 2 + 1 + 3 + 16);  // one for each ellipse
  EXPECT_EQ(matching(content, " arc").size(), 6u);  // two arcs, a disc, three ellipses
  // The bars grow to the right along the bottom: bar i reaches 36 (i + 1).
  std::vector<std::vector<double>> ink = test::ink_boxes(page.path);
  ASSERT_EQ(ink.size(), 1u);
  EXPECT_NEAR(ink[0][1], 35.5, 1);
}

TEST(DemoPages, Text) {
  Page page(2);
  test::TextRun left = page.run("LEFT"), right = page.run("RIGHT"), centre = page.run("CENTER");
  EXPECT_NEAR(left.x0, 100, 1);
  EXPECT_NEAR(left.y0, 510, 1);
  EXPECT_NEAR(right.x1, 100, 1);
  EXPECT_NEAR(right.y0, 530, 1);
  EXPECT_NEAR((centre.x0 + centre.x1) / 2, 100, 1);
  EXPECT_NEAR(centre.y0, 550, 1);

  // The paragraph: three sentences, 61 words, 372 characters.
  std::string paragraph;
  for (const std::string &line : matching(page.lines, "  lp"))
    if (line[0] == '(') paragraph += literal_text(line);
  EXPECT_EQ(paragraph.size(), 372u);
  int words = 0, doubles = 0;
  for (std::size_t i = 0; i < paragraph.size(); ++i) {
    if (paragraph[i] != ' ' && (i == 0 || paragraph[i - 1] == ' ')) ++words;
    if (i > 0 && paragraph[i] == ' ' && paragraph[i - 1] == ' ') ++doubles;
  }
  EXPECT_EQ(words, 61);
  EXPECT_EQ(doubles, 2);
  EXPECT_EQ(std::count(paragraph.begin(), paragraph.end(), '.'), 3);
  EXPECT_EQ(paragraph.back(), '.');
  EXPECT_EQ(paragraph.find("   "), std::string::npos);
  EXPECT_EQ(paragraph.find_first_of("()\\"), std::string::npos);
  for (std::size_t end = paragraph.find(". "); end != std::string::npos;
       end = paragraph.find(". ", end + 1))
    EXPECT_EQ(paragraph.substr(end, 3), ".  ");

  // Attribution and source end at 310.
  std::vector<std::string> placed = matching(page.lines, " 310.000 60.000 r ");
  ASSERT_EQ(placed.size(), 1u);
  std::string attribution = literal_text(placed[0]);
  EXPECT_EQ(attribution.size(), 34u);
  EXPECT_NE(attribution.find(", "), std::string::npos);
  placed = matching(page.lines, " 310.000 48.000 r ");
  ASSERT_EQ(placed.size(), 1u);
  std::string source = literal_text(placed[0]);
  EXPECT_EQ(source.size(), 53u);
  EXPECT_EQ(std::count(source.begin(), source.end(), ','), 1);
  EXPECT_NEAR(page.run(attribution).x1, 310, 1);
  EXPECT_NEAR(page.run(source).x1, 310, 1);

  // The paragraph is flush between 100 and 310: its lines start at 100,
  // and every justified line but the last ends at 310.  Its shows are the
  // ones before the attribution's and the source's, the page's last two.
  std::vector<test::TextRun> runs = page.runs();
  int lines = 0;
  for (const test::TextRun &run : runs)
    if (std::fabs(run.size - 10) < 0.01 && run.y0 < 175 && run.y0 > 60) {
      EXPECT_NEAR(run.x0, 100, 1) << run.text;
      ++lines;
    }
  EXPECT_GE(lines, 6);
  std::vector<double> ends = test::shown_line_ends(page.path);
  ASSERT_GE(ends.size(), static_cast<std::size_t>(lines + 2));
  std::vector<double> paragraph_ends(ends.end() - 2 - lines, ends.end() - 2);
  for (int i = 0; i + 1 < lines; ++i) EXPECT_NEAR(paragraph_ends[i], 310, 0.5) << "line " << i + 1;
  EXPECT_LT(paragraph_ends.back(), 305);
}

TEST(DemoPages, LinePrinterLinesOnOnePage) {
  Page page(3);
  EXPECT_EQ(page.count("showpage"), 1);
  EXPECT_EQ(page.count("%%Page: 1 1"), 1);
  EXPECT_EQ(page.text.find("%%Page: 2"), std::string::npos);
  EXPECT_EQ(matching(page.lines, "()  72.000 ").size(), 0u);
  std::vector<test::TextRun> lines;
  for (const test::TextRun &run : page.runs())
    if (run.text.rfind("Hello", 0) == 0 || run.text.rfind("Now", 0) == 0) lines.push_back(run);
  ASSERT_EQ(lines.size(), 30u);  // and ten blank lines
  for (int i = 0; i < 10; ++i) {
    // Landscape: the baseline y = 528 - 12 i runs up the sheet at x = 612 - y.
    EXPECT_EQ(lines[i].text, "Hello, Landscape ASCII Mode");
    EXPECT_NEAR(lines[i].x0, 84 + 12 * i, 1) << i;
    EXPECT_NEAR(lines[i].y0, 72, 1);
    EXPECT_GT(lines[i].y1, lines[i].y0);
    // Portrait, inverted: 84 + 21.6 i from the top, left to right.
    const test::TextRun &p = lines[10 + i];
    EXPECT_EQ(p.text, "Now Portrait ASCII Mode With an Inverted Y Axis");
    EXPECT_NEAR(p.y0, 792 - (84 + 21.6 * i), 1) << i;
    EXPECT_NEAR(p.x0, 72, 1);
    EXPECT_GT(p.x1, p.x0);
    EXPECT_NEAR(p.size, 20, 0.01);
    // Landscape, inverted: lines 11 to 20 at 93.6 + 21.6 k from the top.
    const test::TextRun &l = lines[20 + i];
    EXPECT_EQ(l.text, "Now Landscape Again in ASCII Mode");
    EXPECT_NEAR(l.x0, 93.6 + 21.6 * (10 + i), 1) << i;
    EXPECT_NEAR(l.y0, 72, 1);
    EXPECT_GT(l.y1, l.y0);
  }
  EXPECT_NEAR(lines[29].x0, 504, 1);
}

TEST(DemoPages, Looping) {
  Page page(4);
  std::vector<std::string> content = page.content();
  const std::vector<std::string> loops = {"6 { % loop depth 1", "3 { % loop depth 2",
                                          "100 { % loop depth 3"};
  auto at = content.begin();
  for (const std::string &loop : loops) {
    at = std::find(at, content.end(), loop);
    ASSERT_NE(at, content.end()) << loop;
  }
  EXPECT_EQ(*(at + 2), "50.000 50.000 m");
  EXPECT_EQ(*(at + 3), "100.000 50.000 lto");
  EXPECT_EQ(matching(content, " lto").size(), 1u);
  // The body's move, and one on opening and one after closing each loop.
  EXPECT_EQ(matching(content, " m").size(), 7u);
  test::TextRun caption = page.run("of ps_moveto(50,50) and ps_lineto(100,50)");
  EXPECT_NEAR((caption.y0 + caption.y1) / 2, 396, 1);
  EXPECT_NEAR(caption.x0, 486, 1);
}

TEST(DemoPages, PixelLock) {
  Page page(5);
  std::vector<std::string> content = page.content();
  auto off = std::find(content.begin(), content.end(), "/pxlk 0 def");
  auto on = std::find(content.begin(), content.end(), "/pxlk 1 def");
  ASSERT_TRUE(off < on && on < content.end());
  EXPECT_EQ(matching({off, on}, " lto").size(), 50u);
  EXPECT_EQ(matching({on, content.end()}, " lto").size(), 50u);
  EXPECT_NEAR(page.run(".001 linewidth WITH pixel lock").y0, 596, 1);
  EXPECT_NEAR(page.run("Notice the uneven linewidths").y0, 376, 1);
}

TEST(DemoPages, DashPatterns) {
  Page page(6);
  const std::vector<std::string> expected = {
      "[ ] 0.000 setdash",
      "[ 1.000 ] 0.000 setdash",
      "[ 3.000 1.000 ] 0.000 setdash",
      "[ 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 1.000 1.000 1.000 ] 0.000 setdash",
      "[ 3.000 3.000 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 3.000 3.000 3.000 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 3.000 1.000 3.000 1.000 3.000 ] 0.000 setdash"};
  EXPECT_EQ(matching(page.lines, " setdash"), expected);
  for (int n = 0; n < 8; ++n) {
    test::TextRun number = page.run(std::to_string(n));
    EXPECT_NEAR((number.x0 + number.x1) / 2, 236 + 144 * (n % 2), 1) << n;
    EXPECT_NEAR(number.y0, 256 + 72 * (n / 2), 1) << n;
  }
}

TEST(DemoPages, LogoAtTheCentre) {
  Page page(7);
  EXPECT_EQ(page.count("24 { % loop depth 1"), 2);
  EXPECT_NE(page.text.find("306.000 396.000 tr\n4.000 4.000 sc\n"), std::string::npos);
  std::vector<test::TextRun> credits;
  for (const test::TextRun &run : page.runs())
    if (run.text == "Quillmark Press Ltd." || run.text == "(555) 014-2290") credits.push_back(run);
  ASSERT_EQ(credits.size(), 4u);  // small and large
  EXPECT_NEAR(credits[2].y0, 396 - 264, 1);
  EXPECT_NEAR(credits[3].y0, 396 - 304, 1);
  EXPECT_NEAR((credits[2].x0 + credits[2].x1) / 2, 306, 1);
  EXPECT_NEAR(credits[0].y0, 720 - 33, 1);
  EXPECT_NEAR((credits[0].x0 + credits[0].x1) / 2, 540, 1);
}

TEST(DemoPages, FillPatterns) {
  Page page(8);
  std::vector<std::string> patterns = matching(page.content(), " sp");
  std::vector<std::string> expected;
  for (int n = 2; n <= 15; ++n) expected.push_back(std::to_string(n) + " sp");
  EXPECT_EQ(patterns, expected);  // pattern 1 is solid and needs none
  EXPECT_EQ(matching(page.content(), " fill").size(), 0u);
  EXPECT_EQ(page.count("fill"), 15);
  for (int n = 1; n <= 15; ++n) {
    test::TextRun number = page.run(std::to_string(n));
    int row = (n - 1) / 3, column = (n - 1) % 3;
    EXPECT_NEAR((number.x0 + number.x1) / 2, 230 + 72 * column, 1) << n;
    EXPECT_NEAR(number.y0, 204 + 0.5 * (108 * (row + 1) - 18), 1) << n;
    EXPECT_NEAR(number.size, 12, 0.01);
  }
}

TEST(DemoPages, InvertedAxisLabelsReadTheRightWay) {
  struct Label {
    const char *text;
    double x, y;  // where the baseline starts on the sheet
    bool upward;
  };
  const Label labels[] = {
      {"A ( 72,  72) INVERTED  Portrait", 72, 720, false},
      {"B ( 96,  96) NO INVERT Portrait", 96, 96, false},
      {"C (120, 120) INVERTED  Portrait", 120, 672, false},
      {"D (144, 144) INVERTED  Landscape", 144, 144, true},
      {"E (168, 168) INVERTED  Portrait", 168, 624, false},
      {"F (192, 192) NO INVERT Landscape", 420, 192, true},
      {"G (216, 216) INVERTED  Portrait", 216, 576, false},
      {"H (240, 240) NO INVERT Portrait", 240, 240, false},
      {"I (264, 264) INVERTED Landscape", 264, 264, true},
      {"J (288, 288) NO INVERT Portrait", 288, 288, false},
      {"K (312, 312) NO INVERT Landscape", 300, 312, true},
      {"L (336, 336, NO INVERT Portrait", 336, 336, false},
      {"M (360, 360) NO INVERT Landscape", 252, 360, true},
      {"N (384, 384, INVERTED  Landscape", 384, 384, true},
      {"O (408, 408, NO INVERT Landscape", 204, 408, true},
  };
  Page page(9);
  for (const Label &label : labels) {
    test::TextRun run = page.run(label.text);
    EXPECT_NEAR(run.x0, label.x, 1) << label.text;
    EXPECT_NEAR(run.y0, label.y, 1) << label.text;
    if (label.upward) {
      EXPECT_NEAR(run.x1, run.x0, 1) << label.text;
      EXPECT_GT(run.y1, run.y0 + 150) << label.text;
    } else {
      EXPECT_NEAR(run.y1, run.y0, 1) << label.text;
      EXPECT_GT(run.x1, run.x0 + 150) << label.text;
    }
    // The label alone in a raster: the tops of its letters point away from
    // the baseline's right-hand side (up for text along the sheet, left for
    // text up the sheet), so it is neither mirrored nor upside down.
    std::string hex;
    for (unsigned char c : std::string(label.text)) {
      static const char digits[] = "0123456789abcdef";
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    test::Raster image = test::raster(
        page.path, 144,
        {"-c", "/show {dup <" + hex + "> eq {show} {pop} ifelse} bind def", "-f"});
    ASSERT_GT(image.width, 0);
    int over = 0, under = 0;
    double length = label.upward ? run.y1 - run.y0 : run.x1 - run.x0;
    for (double along = 0; along < length; along += 0.5)
      for (double off = 0.25; off < 12; off += 0.5) {
        double x = label.upward ? run.x0 : run.x0 + along;
        double y = label.upward ? run.y0 + along : run.y0;
        double ox = label.upward ? -off : 0, oy = label.upward ? 0 : off;
        over += image.black(x + ox, y + oy);
        under += image.black(x - ox, y - oy);
      }
    EXPECT_GT(over, 50) << label.text;
    EXPECT_GT(over, 4 * under) << label.text << ": ink " << over << " over the baseline, "
                               << under << " under it";
  }
  test::TextRun caption = page.run("Moving in and out of Portrait / Landscape with an Inverted Y axis");
  EXPECT_NEAR((caption.x0 + caption.x1) / 2, 306, 1);
  EXPECT_NEAR(caption.y0, 36, 1);
}
