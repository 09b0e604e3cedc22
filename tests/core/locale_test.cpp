#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "capture.h"

// A host program that switched to a locale with a decimal comma still gets a
// decimal point in its documents: a comma would split every number in two.
TEST(Locale, DecimalCommaLocaleDoesNotReachTheDocument) {
  std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is not installed (locale-gen de_DE.UTF-8)";
  char host[16];
  std::snprintf(host, sizeof host, "%.3f", 0.5);
  EXPECT_STREQ(host, "0,500") << "the locale is not a decimal-comma one";
  {
    test::Document doc;
    ps_setgray(0.5);
    const double values[] = {-1234.5678, 1e6};
    ps_emit_numbers(values, 2);
    ps_font("Helvetica", 14.25, 0);
    EXPECT_EQ(doc.take(),
              "0.500 sg\n-1234.568 1000000.000 "
              "[ 14.250 0.000 0.000 14.250 0.000 0.000 ]  /Helvetica ssf\n");
  }
  std::setlocale(LC_ALL, before.c_str());
}
