#include <gtest/gtest.h>

#include <string>

#include "capture.h"

namespace {

const std::string kCourier = "[ 12.000 0.000 0.000 12.000 0.000 0.000 ]  /Courier ssf\n";
const std::string kMirrored = "[ 12.000 0.000 0.000 -12.000 0.000 0.000 ]  /Courier ssf\n";

}  // namespace

TEST(Orientation, TheFourSwitches) {
  test::Document doc;
  ps_set_orientation(792, 612, 2);
  EXPECT_EQ(doc.take(), "612.000 0.000 tr\n90.000 rot\n");
  EXPECT_EQ(ps_state.orientation, 2);
  ps_set_orientation(612, 792, 1);
  EXPECT_EQ(doc.take(), "0.000 612.000 tr\n-90.000 rot\n");
  ps_invert_y(792);
  doc.take();
  ps_set_orientation(792, 612, 2);
  EXPECT_EQ(doc.take(), "0.000 792.000 tr\n-90.000 rot\n");
  ps_set_orientation(612, 792, 1);
  EXPECT_EQ(doc.take(), "792.000 0.000 tr\n90.000 rot\n");
  EXPECT_EQ(ps_state.inverted_y, 1);
}

TEST(Orientation, RefusedSwitchesWriteNothing) {
  test::Document doc;
  ps_set_orientation(612, 792, 1);
  EXPECT_EQ(ps_error, PS_ERR_SAME_ORIENTATION);
  for (int mode : {0, 3, -1}) {
    ps_set_orientation(612, 792, mode);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  ps_set_orientation(792, 612, 2);
  ps_set_orientation(792, 612, 2);
  EXPECT_EQ(ps_error, PS_ERR_SAME_ORIENTATION);
  ps_set_orientation(612, 792, 1);
  ps_set_orientation(792, 612, 2);
  EXPECT_EQ(ps_state.orientation, 2);
  EXPECT_EQ(doc.take_lines().size(), 6u);  // three switches of two lines
}

TEST(Orientation, InvertingTogglesAndMirrorsCourier) {
  test::Document doc;
  EXPECT_EQ(ps_invert_y(792), 1);
  EXPECT_EQ(doc.take(), "0.000 792.000 tr\n1.000 -1.000 sc\n" + kMirrored);
  EXPECT_EQ(ps_invert_y(792), 0);
  EXPECT_EQ(doc.take(), "0.000 792.000 tr\n1.000 -1.000 sc\n" + kCourier);
  EXPECT_EQ(ps_invert_y(612), 1);
  EXPECT_EQ(doc.take(), "0.000 612.000 tr\n1.000 -1.000 sc\n" + kMirrored);
}

TEST(Orientation, MatricesLeaveTheFlagsAlone) {
  test::Document doc;
  const double identity[] = {1, 0, 0, 1, 0, 0};
  ps_invert_y(792);
  doc.take();
  EXPECT_EQ(ps_setmatrix(identity), 1);
  EXPECT_EQ(ps_initmatrix(), 1);
  EXPECT_EQ(doc.take(), "[ 1.000 0.000 0.000 1.000 0.000 0.000 ]  setmatrix\ninitmatrix\n");
  EXPECT_EQ(ps_state.inverted_y, 1);
  EXPECT_EQ(ps_state.orientation, 1);
  EXPECT_EQ(ps_setmatrix(nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
}

TEST(Orientation, FlagsChangeWithoutADocument) {
  test::reset_library();
  ps_set_orientation(792, 612, 2);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_EQ(ps_state.orientation, 2);
  EXPECT_EQ(ps_invert_y(612), 1);
  test::reset_library();
  EXPECT_EQ(ps_state.orientation, 1);
  EXPECT_EQ(ps_state.inverted_y, 0);
}
