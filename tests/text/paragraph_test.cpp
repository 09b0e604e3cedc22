#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "capture.h"
#include "literals.h"

TEST(Paragraph, TheLinesOfAParagraph) {
  test::Document doc;
  ps_paragraph("Times-Roman", 10, 10, 100, 175, 12, 310, 'j', "Hello  big world");
  EXPECT_EQ(doc.take(),
            "[ 10.000 0.000 0.000 10.000 0.000 0.000 ]  /Times-Roman ssf\n"
            "12.000 100.000 175.000 310.000 0.000 (pj) pardef\n"
            "(Hello  )  lp\n(big )  lp\n(world)  lp\nparend\n");
}

TEST(Paragraph, WordsKeepTheBlanksThatFollowThem) {
  struct Case {
    const char *text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"Ends.  Next", {"Ends.  ", "Next"}},
      {"trailing   ", {"trailing   "}},
      {"  leading", {"  ", "leading"}},
      {"tab\tinside", {"tab\tinside"}},
      {"a(b) c\\d", {"a\\(b\\) ", "c\\\\d"}},
  };
  test::Document doc;
  for (const Case &c : cases) {
    ps_paragraph("Times-Roman", 10, 0, 0, 0, 0, 100, 'l', c.text);
    std::vector<std::string> lines = doc.take_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "parend");
    std::vector<std::string> words;
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      const std::string &line = lines[i];
      ASSERT_EQ(line.substr(line.size() - 5), ")  lp") << line;
      words.push_back(line.substr(1, line.size() - 6));
    }
    EXPECT_EQ(words, c.words) << c.text;
  }
}

TEST(Paragraph, LeadingAndAxis) {
  test::Document doc;
  ps_paragraph("Helvetica", 14, 14, 10, 20, 0, 300, 'c', "x");
  EXPECT_EQ(doc.take_lines()[1], "14.000 10.000 20.000 300.000 0.000 (pc) pardef");
  // Height 0 is the size, and leading 0 that height.
  ps_paragraph("Helvetica", 14, 0, 10, 20, 0, 300, 'r', "x");
  EXPECT_EQ(doc.take_lines()[1], "14.000 10.000 20.000 300.000 0.000 (pr) pardef");
  ps_invert_y(792);
  doc.take();
  ps_paragraph("Helvetica", 14, 14, 10, 20, 0, 300, 'l', "x");
  std::vector<std::string> lines = doc.take_lines();
  EXPECT_EQ(lines[0], "[ 14.000 0.000 0.000 -14.000 0.000 0.000 ]  /Helvetica ssf");
  EXPECT_EQ(lines[1], "-14.000 10.000 20.000 300.000 0.000 (pl) pardef");
}

TEST(Paragraph, RefusedWithoutWriting) {
  test::Document doc;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int alignment : {int('L'), int('x'), 0, int('J')}) {
    ps_error = PS_OK;
    ps_paragraph("Times-Roman", 10, 10, 0, 0, 12, 100, alignment, "text");
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  ps_paragraph("Times Roman", 10, 10, 0, 0, 12, 100, 'l', "text");
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  ps_paragraph("Times-Roman", 10, 10, 0, 0, 12, 100, 'l', nullptr);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  ps_paragraph("Times-Roman", 10, 10, nan, 0, 12, 100, 'l', "text");
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(doc.take(), "");
}

TEST(Paragraph, LongWordsAreWrittenWhole) {
  test::Document doc;
  std::string word(5000, 'w');
  ps_paragraph("Times-Roman", 10, 10, 0, 0, 12, 100, 'j', ("a " + word + " b").c_str());
  // Whole, in lines the conventions allow.
  std::string written = doc.take();
  EXPECT_TRUE(test::lines_within_limit(written));
  EXPECT_NE(test::unfolded(written).find(" (" + word + " )  lp "), std::string::npos);
}
