#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "capture.h"
#include "literals.h"

namespace {

// The table as the program started with it, restored after each test.
class Dash : public testing::Test {
 protected:
  void SetUp() override { std::copy(ps_dash_table, ps_dash_table + 10, saved_); }
  void TearDown() override { std::copy(saved_, saved_ + 10, ps_dash_table); }
  ps_dash_entry saved_[10];
};

}  // namespace

TEST_F(Dash, PredefinedPatterns) {
  const char *lines[] = {
      "[ ] 0.000 setdash",
      "[ 1.000 ] 0.000 setdash",
      "[ 3.000 1.000 ] 0.000 setdash",
      "[ 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 1.000 1.000 1.000 ] 0.000 setdash",
      "[ 3.000 3.000 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 3.000 3.000 3.000 1.000 3.000 ] 0.000 setdash",
      "[ 3.000 3.000 1.000 3.000 1.000 3.000 ] 0.000 setdash",
      "[ ] 0.000 setdash",
      "[ ] 0.000 setdash",
  };
  test::Document doc;
  for (int i = 0; i < 10; ++i) {
    ps_set_dash(i, 1, 0);
    EXPECT_EQ(doc.take(), std::string(lines[i]) + "\n") << "pattern " << i;
  }
  // Lengths are scaled, the offset is not.
  ps_set_dash(2, 2, 1);
  EXPECT_EQ(doc.take(), "[ 6.000 2.000 ] 1.000 setdash\n");
  for (int index : {-1, 10, 1000}) ps_set_dash(index, 1, 0);
  EXPECT_EQ(doc.take(), "");
}

TEST_F(Dash, Redefinition) {
  const double eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(ps_define_dash(9, eight, 8), 1);
  EXPECT_EQ(ps_dash_table[9].count, 6);
  EXPECT_EQ(ps_define_dash(10, eight, 2), 0);
  EXPECT_EQ(ps_define_dash(-1, eight, 2), 0);
  const double two[] = {4, 2};
  EXPECT_EQ(ps_define_dash(6, two, 2), 1);
  EXPECT_EQ(ps_dash_table[6].lengths[2], 3.0f);  // beyond the count, kept
  EXPECT_EQ(ps_define_dash(5, two, -1), 1);
  EXPECT_EQ(ps_define_dash(5, nullptr, 0), 1);
  {
    test::Document doc;
    ps_set_dash(9, 1, 0);
    ps_set_dash(6, 0.5, 0);
    ps_set_dash(5, 1, 0);
    EXPECT_EQ(doc.take(),
              "[ 1.000 2.000 3.000 4.000 5.000 6.000 ] 0.000 setdash\n"
              "[ 2.000 1.000 ] 0.000 setdash\n[ ] 0.000 setdash\n");
  }
  // A redefinition holds in the next document of the program.
  test::Document next;
  ps_set_dash(6, 1, 0);
  EXPECT_EQ(next.take(), "[ 4.000 2.000 ] 0.000 setdash\n");
}

TEST_F(Dash, LengthsPassThroughSinglePrecision) {
  const double tenth[] = {0.1};
  ps_define_dash(8, tenth, 1);
  test::Document doc;
  ps_set_precision(9);
  ps_set_dash(8, 1, 0);
  EXPECT_EQ(doc.take(), "[ 0.100000001 ] 0.000000000 setdash\n");
}

TEST_F(Dash, DirectArrays) {
  test::Document doc;
  const double lengths[] = {3, 1};
  EXPECT_EQ(ps_setdash(lengths, 2, 0), 1);
  EXPECT_EQ(ps_setdash(lengths, 0, 2.5), 1);
  EXPECT_EQ(doc.take(), "[ 3.000 1.000 ] 0.000 setdash\n[ ] 2.500 setdash\n");
  double many[100];
  for (double &l : many) l = 1;
  EXPECT_EQ(ps_setdash(many, 100, 0), 1);
  std::string ones;
  for (int i = 0; i < 100; ++i) ones += "1.000 ";
  // A line past the conventions' 255 characters, folded at blanks.
  std::string written = doc.take();
  EXPECT_EQ(test::unfolded(written), "[ " + ones + "] 0.000 setdash\n");
  EXPECT_TRUE(test::lines_within_limit(written));
  EXPECT_EQ(ps_setdash(nullptr, 2, 0), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
}
