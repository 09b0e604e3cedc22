// The columns of the line printer: a character takes one, a wide
// character of the East Asian scripts two, as terminals and editors show
// them.
#pragma once

#include <cstdint>

namespace veldris {

// Whether c is wide (East Asian Width W or F): CJK ideographs, kana,
// Hangul syllables, the fullwidth forms, most emoji.
bool wide_char(uint32_t c);

// The columns c takes: 0 for a character that shows nothing (a control,
// a zero-width character), 2 for a wide one, else 1.
int char_columns(uint32_t c);

}  // namespace veldris
