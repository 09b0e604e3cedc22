// Binary data as ASCII85 text, the interpreter's own filter.
#pragma once

#include <cstddef>

#include "core/buffer.h"

namespace veldris {

// The room write_ascii85 builds its lines in: taken before anything is
// written, so that no lack of memory can cut the data short.
bool take_ascii85_room(Buffer &block);

// Writes bytes as an ASCII85 string literal "<~ ... ~>" in lines, through
// the emitter, building them in block.  A literal is one token wherever it
// stands, in a procedure's body too.  A line that would begin with "%"
// begins with a blank, so that no line of data reads as a structuring
// comment.  Returns false when a write failed; it writes the rest all the
// same.
bool write_ascii85(Buffer &block, const unsigned char *bytes, std::size_t count);

}  // namespace veldris
