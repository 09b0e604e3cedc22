#include <gtest/gtest.h>

#include <string>

#include "capture.h"

TEST(Loops, TheNineLinesOfALoop) {
  test::Document doc;
  EXPECT_EQ(ps_repeat(0, 0, 24, 15, 0, 0, 0, 0), 1);
  ps_emit_line("(body) show");
  ps_end_repeat();
  EXPECT_EQ(doc.take(),
            "gs\n0.000 0.000 tr\n24 { % loop depth 1\n0.000 0.000 m\n(body) show\n"
            "15.000 rot\n} repeat % end loop depth 1\ngr\n0.000 0.000 m\n");
  EXPECT_EQ(ps_state.loop_depth, 0);
}

TEST(Loops, TransformationsAboveTheThreshold) {
  struct Case {
    double angle, dx, dy, sx, sy;
    const char *lines;  // between the body and the closing line
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, ""},
      {0.01, 0, 0, 0, 0, ""},
      {0, 0.01, 0, 0, 0, ""},
      {0, 0, 0.01, 0, 0, ""},
      {0, 0, 0, 0.01, 0, ""},
      {0, 0, 0, 0, 0.01, ""},
      {0.011, 0, 0, 0, 0, "0.011 rot\n"},
      {0, 0.011, 0, 0, 0, "0.011 0.000 tr\n"},
      {0, 0, 0.011, 0, 0, "0.000 0.011 tr\n"},
      // An axis whose factor does not matter is left unscaled: never a
      // singular matrix.
      {0, 0, 0, 0.011, 0, "0.011 1.000 sc\n"},
      {0, 0, 0, 0, 0.011, "1.000 0.011 sc\n"},
      {0, 0, 0, 1.5, 0.005, "1.500 1.000 sc\n"},
      {0, 0, -5, 0, 0, "0.000 -5.000 tr\n"},
      {-30, 0, 0, 0, 0, "-30.000 rot\n"},
      {0, 0, 0, 0, -1, "1.000 -1.000 sc\n"},
      {0, 0, 0, 0.5, 0, "0.500 1.000 sc\n"},
      {0, 0, 0, 1, 1, "1.000 1.000 sc\n"},
      {10, 60, 0, 2, 2, "60.000 0.000 tr\n10.000 rot\n2.000 2.000 sc\n"},
  };
  test::Document doc;
  for (const Case &c : cases) {
    ps_repeat(5, 7, 3, c.angle, c.dx, c.dy, c.sx, c.sy);
    doc.take();
    ps_end_repeat();
    EXPECT_EQ(doc.take(), std::string(c.lines) + "} repeat % end loop depth 1\ngr\n5.000 7.000 m\n")
        << c.angle << " " << c.dx << " " << c.dy << " " << c.sx << " " << c.sy;
  }
}

TEST(Loops, NineDeepAndNoDeeper) {
  test::Document doc;
  for (int depth = 1; depth <= 9; ++depth) {
    EXPECT_EQ(ps_repeat(0, 0, 2, 0, 1, 0, 0, 0), 1);
    EXPECT_NE(doc.take().find("2 { % loop depth " + std::to_string(depth) + "\n"),
              std::string::npos);
  }
  ps_error = 77;
  EXPECT_EQ(ps_repeat(0, 0, 2, 0, 1, 0, 0, 0), 0);
  EXPECT_EQ(ps_error, 77);
  EXPECT_EQ(doc.take(), "");
  for (int depth = 9; depth >= 1; --depth) {
    ps_end_repeat();
    EXPECT_NE(doc.take().find("} repeat % end loop depth " + std::to_string(depth) + "\n"),
              std::string::npos);
  }
  ps_end_repeat();
  EXPECT_EQ(doc.take(), "");
  EXPECT_EQ(ps_state.loop_depth, 0);
  for (ps_loop_frame *frame : ps_state.loop_frames) EXPECT_EQ(frame, nullptr);
}

TEST(Loops, FramesLeftOpenAreReleasedByTheNextDocument) {
  test::Document doc;
  ps_repeat(0, 0, 2, 0, 0, 0, 0, 0);
  ps_repeat(0, 0, 2, 0, 0, 0, 0, 0);
  ps_end(1);
  ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(ps_state.loop_depth, 0);
  for (ps_loop_frame *frame : ps_state.loop_frames) EXPECT_EQ(frame, nullptr);
  // Without a document no loop is opened.
  ps_end(0);
  doc.take();
  EXPECT_EQ(ps_repeat(0, 0, 2, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_EQ(ps_state.loop_depth, 0);
  for (ps_loop_frame *frame : ps_state.loop_frames) EXPECT_EQ(frame, nullptr);
}
