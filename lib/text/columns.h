// The columns of the line printer: a character takes one, a wide
// character of the East Asian scripts two, a combining mark none, as
// terminals and editors show them.
#pragma once

#include <cstdint>

namespace veldris {

// The columns c takes: 0 for a character that shows nothing (a control,
// a zero-width character) or that is drawn over the one before it, 2 for
// a wide one, else 1.
int char_columns(uint32_t c);

}  // namespace veldris
