// PostScript string literals of a text.
#pragma once

#include <cstddef>

#include "core/buffer.h"

namespace veldris {

// The PostScript string literal of text: "(" escaped text ") ".
void put_literal(Buffer &out, const char *text);
// The same at at, for a text of length bytes (no NUL among them), with
// literal_room(length) bytes of room; returns the end.  With beyond, it
// also tells, in the same pass, whether the text has a byte beyond ASCII.
char *put_literal(char *at, const char *text, std::size_t length, bool *beyond = nullptr);
// Twice the text, the parentheses and the blank, and the sixteen bytes a
// block of the text may store past its end.
inline std::size_t literal_room(std::size_t length) { return 2 * length + 3 + 16; }

}  // namespace veldris
