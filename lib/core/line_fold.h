// Lines of PostScript folded to the length the structuring conventions
// allow, their meaning unchanged.
#pragma once

#include <cstddef>

#include "core/buffer.h"

namespace veldris {

// The most characters a line of a document has.
constexpr std::size_t kLongestLine = 255;

// Folds each line of the PostScript at text[0..length) that is longer than
// kLongestLine into lines that are not, where a break changes nothing: at
// a blank between tokens, anywhere in a hexadecimal or ASCII85 string, and
// inside a string literal as a backslash and a newline, which the
// interpreter drops.  No line is made to begin with "%".  A comment ends
// the folding of its line.  text has room for fold_room(length) bytes;
// returns the new length.
std::size_t fold_lines(char *text, std::size_t length);
inline std::size_t fold_room(std::size_t length) { return length + 2 * (length / 64 + 1); }

// The same for the lines in line.
void fold_lines(Buffer &line);

// Whether a line of text[0..length) is longer than kLongestLine.
bool has_long_line(const char *text, std::size_t length);

}  // namespace veldris
