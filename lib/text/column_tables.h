// The columns a terminal gives the characters beyond one: ranges of code
// points, first and last, in order (generated: column_tables.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace veldris {

// Two columns: the wide characters of the East Asian scripts and most emoji.
extern const uint32_t kWideRanges[][2];
extern const std::size_t kWideRangesCount;
// None: the marks drawn over the character before them, and the format
// characters.
extern const uint32_t kZeroRanges[][2];
extern const std::size_t kZeroRangesCount;

}  // namespace veldris
