/*
 * Checks what the four text-placing calls write into a captured document. Accepted calls must
 * return 1 and give exactly one line: the escaped literal, its numbers and an operator whose first
 * letter is the alignment. Refused calls must return 0, set the error and write nothing. A last
 * test sends a text too long for one output line and compares it once unfolded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "capture.h"
#include "literals.h"

TEST(Placement, LinesOfTheFourForms) {
  struct Case {
    std::function<int()> call;
    const char *line;
    int precision = 3;
  };
  // The numbers are not written in argument order: ps_text_rotfit(150, 300, 'c', 196, 90, ...)
  // puts 90 before the literal, then 196, 150 and 300 after it.
  const Case cases[] = {
      {[] { return ps_text(72, 72, 'l', "A ( 72,  72) INVERTED  Portrait"); },
       "(A \\( 72,  72\\) INVERTED  Portrait)  72.000 72.000 l "},
      {[] { return ps_text(100, 430, 'r', "RIGHT"); }, "(RIGHT)  100.000 430.000 r "},
      {[] { return ps_text(100, 450, 'c', ""); }, "()  100.000 450.000 c "},
      {[] { return ps_text(1, 2, 'l', "back\\slash\r"); }, "(back\\\\slash\\r)  1.000 2.000 l "},
      {[] { return ps_text_fit(100, 204, 'l', 40, "Squeeze to"); },
       "(Squeeze to)  40.000 100.000 204.000 lf"},
      {[] { return ps_text_fit(100, 204, 'l', 40, "Squeeze to"); },
       "(Squeeze to)  40 100 204 lf", 0},
      {[] { return ps_text_fit(200, 204, 'r', 50, "Fit"); }, "(Fit)  50.000 200.000 204.000 rf"},
      {[] { return ps_text_fit(1, 2, 'c', 0, "x"); }, "(x)  0.000 1.000 2.000 cf"},
      {[] { return ps_text_rot(105, 600, 'r', 160, "the text"); },
       "160.000 (the text)  105.000 600.000 rrot"},
      {[] { return ps_text_rot(468, 396, 'c', 90, "of ps_moveto(50,50)"); },
       "90.000 (of ps_moveto\\(50,50\\))  468.000 396.000 crot"},
      {[] { return ps_text_rot(0, 0, 'l', -30, "x"); }, "-30.000 (x)  0.000 0.000 lrot"},
      {[] { return ps_text_rotfit(150, 300, 'c', 196, 90, "the text"); },
       "90.000 (the text)  196.000 150.000 300.000 crotf"},
      {[] { return ps_text_rotfit(1, 2, 'l', 3, 4, "t"); }, "4.000 (t)  3.000 1.000 2.000 lrotf"},
      {[] { return ps_text_rotfit(1, 2, 'r', 3, 4, "t"); }, "4.000 (t)  3.000 1.000 2.000 rrotf"},
  };
  test::Document doc;
  for (const Case &c : cases) {
    // Set for each case because the precision outlasts a call: the row with 0 writes 40, and the
    // next must write 50.000 again.
    ps_set_precision(c.precision);
    EXPECT_EQ(c.call(), 1) << c.line;
    // Taking the output also empties it, so each comparison sees one case's line alone.
    EXPECT_EQ(doc.take(), std::string(c.line) + "\n");
  }
}

TEST(Placement, RefusedWithoutWriting) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::function<int()> calls[] = {
      [] { return ps_text(0, 0, 'L', "x"); },
      [] { return ps_text(0, 0, 'j', "x"); },
      [] { return ps_text(0, 0, 0, "x"); },
      [] { return ps_text_fit(0, 0, 'x', 10, "x"); },
      [] { return ps_text_rot(0, 0, 'C', 10, "x"); },
      [] { return ps_text_rotfit(0, 0, 'R', 10, 10, "x"); },
      [] { return ps_text(0, 0, 'l', nullptr); },
      [] { return ps_text_rotfit(0, 0, 'l', 10, 10, nullptr); },
      [=] { return ps_text(nan, 0, 'l', "x"); },
      [=] { return ps_text_fit(0, 0, 'l', nan, "x"); },
      [=] { return ps_text_rot(0, 0, 'l', nan, "x"); },
      [=] { return ps_text_rotfit(0, nan, 'l', 1, 1, "x"); },
  };
  test::Document doc;
  for (const auto &call : calls) {
    // Cleared first, or the error left by the previous call would pass for this one's.
    ps_error = PS_OK;
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  // Read once after the loop, so a byte written by any of the refused calls fails here.
  EXPECT_EQ(doc.take(), "");
}

TEST(Placement, LongTextsAreWrittenWhole) {
  test::Document doc;
  std::string text(100000, 'a');
  ps_text_rotfit(1, 2, 'c', 3, 4, text.c_str());
  // Kept in a string because both checks need it: the content unfolded, the line lengths as
  // written.
  std::string written = doc.take();
  EXPECT_EQ(test::unfolded(written), "4.000 (" + text + ")  3.000 1.000 2.000 crotf\n");
  EXPECT_TRUE(test::lines_within_limit(written));
}
