// The prolog: the library's procedure set.
#pragma once

namespace veldris {

constexpr int kPrologTextCount = 7;
extern const char *const kPrologTexts[kPrologTextCount];
void write_prolog();

}  // namespace veldris
