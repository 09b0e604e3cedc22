// The token emitter: the only code that hands text to the output callback.
#pragma once

#include <cstddef>

#include "core/buffer.h"
#include "veldris.h"

namespace veldris {

// A token with the given separator, whatever ps_state.separator holds.
int emit_token(const char *text, std::size_t length, char separator);

// Write a built buffer as one token or as a line.  A buffer that ran out of
// memory is left out: nothing is written and the error word is not changed.
// A line longer than the conventions allow is folded where that changes
// nothing (see line_fold.h); emit_verbatim writes lines as they stand:
// data copied from a file, and lines built within the limit.
int emit(const Buffer &token);
int emit_line(const Buffer &line);
int emit_verbatim(const Buffer &lines);
// A line built as a piece of a longer one: appended to into when given (1,
// or 0 when the line or into ran out of memory), else written by emit_line.
inline int emit_line_into(const Buffer &line, Buffer *into) {
  if (!into) return emit_line(line);
  if (!line.ok()) return 0;
  into->append(line.data(), line.size());
  return into->ok() ? 1 : 0;
}
// The line of text[0..length), folded, through the emitter (text may lie in
// the output block's free room: it is copied first).
int emit_folded(const char *text, std::size_t length);

// The line "operands [ matrix ] op": the operands at the current precision
// with a blank each, the six matrix elements as an array when matrix is
// given, then the operator text as it stands.
int operator_line(const double *operands, int count, const double *matrix, const char *op,
                  std::size_t op_length);

// The line "n op", through the emitter.
int int_line(int n, const char *op, std::size_t op_length);

// A text argument the call cannot do without is missing.
inline bool missing(const char *text) {
  if (text) return false;
  ps_error = PS_ERR_ARGUMENT;
  return true;
}

}  // namespace veldris
