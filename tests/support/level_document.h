// A whole document at a language level, for the tests of images.
#pragma once

#include <string>

#include "capture.h"
#include "veldris.h"

namespace test {

// The document ps_init(1, 1, ...) then body, then ps_end(1) write at
// level, on the capturing writer.
template <class Body>
std::string level_document(int level, Body body) {
  reset_library();
  ps_set_language_level(level);
  ps_set_writer(capture_writer);
  ps_init(1, 1, "Images", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  body();
  ps_end(1);
  std::string text = captured;
  reset_library();
  return text;
}

}  // namespace test
