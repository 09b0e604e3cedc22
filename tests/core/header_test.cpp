#include <gtest/gtest.h>

#include "capture.h"

extern "C" int veldris_header_c99_check(void);

TEST(Header, UsableFromC99) {
  test::reset_library();
  EXPECT_EQ(veldris_header_c99_check(), 1);
  test::reset_library();
}
