// The TrueType font the embedded-font tests load: Debian's DejaVu Sans.
#pragma once

#include <gtest/gtest.h>

#include "process.h"
#include "veldris.h"

namespace test {

inline constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace test

// Skips a test when the font or the library's support for it is missing.
#define NEED_DEJAVU()                                                                        \
  do {                                                                                       \
    if (test::read_file(test::kDejaVu).empty()) GTEST_SKIP() << "fonts-dejavu-core missing"; \
    if (!ps_font_load(test::kDejaVu, 0) && ps_error == PS_ERR_FONT_UNAVAILABLE)              \
      GTEST_SKIP() << "built without HarfBuzz";                                              \
  } while (0)
