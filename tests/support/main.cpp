// Test runner.  It takes the locale from the environment, so the whole suite
// can run a second time under a locale with a decimal comma.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
