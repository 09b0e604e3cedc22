// The CJK fonts the CID-keyed font tests load, both TrueType: Debian's
// Droid Sans Fallback for Chinese and Japanese, and NanumGothic for Korean,
// which the first lacks.
#pragma once

#include <gtest/gtest.h>

#include "process.h"

namespace test {

inline constexpr char kDroid[] = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
inline constexpr char kNanum[] = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

}  // namespace test

#define NEED_CJK_FONTS()                                                                     \
  do {                                                                                       \
    if (test::read_file(test::kDroid).empty())                                               \
      GTEST_SKIP() << "fonts-droid-fallback missing: no Chinese or Japanese font";           \
    if (test::read_file(test::kNanum).empty())                                               \
      GTEST_SKIP() << "fonts-nanum missing: no Korean font";                                 \
  } while (0)
