#include <gtest/gtest.h>

#include <string>

#include "capture.h"

namespace {

struct Modes {
  int fill_mode = 0, pattern = 1, on_fill = 1, on_stroke = 0, keep = 0;
  void apply() const {
    ps_set_fill(fill_mode);
    ps_state.pattern = static_cast<int16_t>(pattern);
    ps_set_pattern_use(on_stroke, on_fill);
    ps_set_keep_path(keep);
  }
};

std::string lines(std::initializer_list<const char *> texts) {
  std::string joined;
  for (const char *t : texts) joined += std::string(t) + "\n";
  return joined;
}

}  // namespace

TEST(Painting, FillOrStrokeByKindAndFillMode) {
  struct Case {
    int kind, fill_mode;
    const char *painting;
  };
  const Case cases[] = {{0, 0, "sk"}, {0, 1, "sk"},   {1, 0, "fill"}, {1, 1, "fill"},
                        {2, 0, "sk"}, {2, 1, "fill"}, {3, 1, "fill"}, {3, 0, "sk"},
                        {-1, 1, "fill"}, {2, 2, "sk"}};
  test::Document doc;
  for (const Case &c : cases) {
    ps_set_fill(c.fill_mode);
    ps_paint(c.kind);
    EXPECT_EQ(doc.take(), lines({"cpxy", c.painting, "cpm"}))
        << "kind " << c.kind << " fill_mode " << c.fill_mode;
  }
  ps_set_draw_mode(0);
  doc.take();
  for (int kind : {0, 1, 2}) ps_paint(kind);
  EXPECT_EQ(doc.take(), "");
}

TEST(Painting, EveryRowOfThePatternTable) {
  // Each row for a fill and, with the roles of the two flags swapped, for a
  // stroke.
  struct Row {
    int pattern, uses, other, keep;
    std::initializer_list<const char *> fill;
  };
  const Row rows[] = {
      {1, 1, 0, 0, {"fill"}},
      {1, 1, 1, 1, {"gs", "fill", "gr"}},
      {7, 0, 0, 0, {"fill"}},
      {7, 0, 1, 1, {"gs", "fill", "gr"}},
      {7, 2, 0, 0, {"fill"}},  // only the value 1 applies the pattern
      {7, 1, 0, 0, {"gs", "7 sp", "fill", "gr"}},
      {7, 1, 0, 1, {"gs", "7 sp", "gs", "fill", "gr", "gr"}},
      {7, 1, 1, 0, {"7 sp", "fill"}},
      {7, 1, 2, 0, {"7 sp", "fill"}},  // any other value but 0 drops the bracket
      {7, 1, 1, 1, {"7 sp", "gs", "fill", "gr"}},
      {0, 1, 0, 0, {"gs", "0 sp", "fill", "gr"}},
  };
  test::Document doc;
  for (const Row &r : rows) {
    for (bool stroke : {false, true}) {
      Modes modes;
      modes.pattern = r.pattern;
      modes.keep = r.keep;
      modes.fill_mode = stroke ? 0 : 1;
      (stroke ? modes.on_stroke : modes.on_fill) = r.uses;
      (stroke ? modes.on_fill : modes.on_stroke) = r.other;
      modes.apply();
      ps_paint(2);
      std::string expected = "cpxy\n";
      for (const char *line : r.fill)
        expected += std::string(stroke && std::string(line) == "fill" ? "sk" : line) + "\n";
      expected += "cpm\n";
      EXPECT_EQ(doc.take(), expected) << "pattern " << r.pattern << " uses " << r.uses
                                      << " other " << r.other << " keep " << r.keep
                                      << (stroke ? " stroke" : " fill");
    }
  }
}

TEST(Painting, ModeSetters) {
  test::Document doc;
  // Going back to the solid pattern installs it at once; nothing else does.
  ps_set_pattern(3);
  EXPECT_EQ(doc.take(), "");
  ps_set_pattern(4);
  EXPECT_EQ(doc.take(), "");
  ps_set_pattern(1);
  EXPECT_EQ(doc.take(), "1 sp\n");
  ps_set_pattern(1);
  EXPECT_EQ(doc.take(), "");
  EXPECT_EQ(ps_state.pattern, 1);

  // Automatic mode paints the pending path, also when it is on already,
  // and only when there is one (a current point).
  ps_set_draw_mode(1);
  EXPECT_EQ(doc.take(), "{cpxy} stopped not {\nsk\ncpm\n} if\n");
  ps_set_fill(1);
  ps_set_draw_mode(0);
  ps_set_draw_mode(1);
  EXPECT_EQ(doc.take(), "np\n{cpxy} stopped not {\nfill\ncpm\n} if\n");
  ps_set_keep_path(5);
  EXPECT_EQ(ps_state.keep_path, 1);
  ps_set_pattern_use(2, 0);
  EXPECT_EQ(ps_state.pattern_on_stroke, 2);
  EXPECT_EQ(ps_state.pattern_on_fill, 0);

  EXPECT_EQ(ps_setpattern(12), 1);
  EXPECT_EQ(ps_stroke(), 1);
  EXPECT_EQ(ps_fill(), 1);
  EXPECT_EQ(doc.take(), "12 sp\nsk\nfill\n");
}
