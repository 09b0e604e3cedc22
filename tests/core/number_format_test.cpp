// The number formatter's fast path gives the correctly rounded digits of
// "%.*f", the same as std::to_chars, or leaves the value to it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "capture.h"
#include "core/buffer.h"
#include "core/number_format.h"

namespace {

std::string library(double value, int precision) {
  veldris::Buffer out;
  veldris::put_number(out, value, precision);
  return out.c_str();
}

std::string exact(double value, int precision) {
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
  return std::string(text, result.ptr);
}

}  // namespace

TEST(NumberFormat, TiesAndNearTies) {
  const double values[] = {0.0005, 2.0005, 1.0005, 0.0015, 2.675, 1.005, 0.125, 0.375, 2.5,
                           3.5, 1e15 + 0.5, 4503599627370495.5, 0.5, 1.5, 1e-10, 8796093022207.5,
                           8796093022208.5, 0.00049999999999999999, 999.9995, 999.9994999,
                           12.000000000000023, 707.99999999999997, 0.1, 0.7, 1.0 / 3};
  for (double value : values)
    for (int precision = 0; precision <= 9; ++precision)
      for (double sign : {1.0, -1.0}) {
        double v = sign * value;
        ASSERT_EQ(library(v, precision), exact(v, precision)) << v << " at " << precision;
        // The neighbouring doubles, where the multiplication could mislead.
        for (double near : {std::nextafter(v, 1e300), std::nextafter(v, -1e300)})
          ASSERT_EQ(library(near, precision), exact(near, precision)) << near << " at " << precision;
      }
  EXPECT_EQ(library(-0.0, 3), "-0.000");
  EXPECT_EQ(library(-0.0001, 3), "-0.000");
  EXPECT_EQ(library(0.0, 0), "0");
}

TEST(NumberFormat, DigitGroupBoundaries) {
  // Digits are written three at a time: every count of integer digits, and
  // values just below and above each power of ten, at every precision.
  for (double power = 1; power <= 1e13; power *= 10)
    for (double offset : {-1.0, -0.25, 0.0, 0.25, 0.75, 1.0})
      for (int precision = 0; precision <= 9; ++precision)
        for (double v : {power + offset, -(power + offset), power / 1e9 + offset / 1e9}) {
          ASSERT_EQ(library(v, precision), exact(v, precision)) << v << " at " << precision;
        }
}

TEST(NumberFormat, RandomValuesAgreeWithToChars) {
  // Values of every magnitude the fast path takes and beyond it, at every
  // precision it serves.  tools: bench/veldris-bench --check-numbers N runs
  // the same comparison over N values.
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 2000000; ++i) {
    int precision = static_cast<int>(random() % 10);
    double magnitude = std::pow(10.0, static_cast<int>(random() % 18) - 6);
    double value = (unit(random) - 0.5) * magnitude;
    if (i % 4 == 0) value = std::round(value * 1000) / 1000 + 0.0005;  // close to a tie
    ASSERT_EQ(library(value, precision), exact(value, precision)) << value << " at " << precision;
  }
}
