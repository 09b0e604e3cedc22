// Font data as ASCII85 text in a buffer: five characters for four bytes,
// where hexadecimal takes eight.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"

namespace veldris {
namespace fonts {

// Appends bytes, given in pieces, as ASCII85 in lines of at most 75
// characters, ending with "~>" at finish.  A line that would begin with
// "%" begins with a blank, so that no line of data reads as a structuring
// comment.  The opening "<~" of a string literal is the caller's.
class Ascii85Text {
 public:
  explicit Ascii85Text(Buffer &out) : out_(out) {}
  void add(const uint8_t *bytes, std::size_t count);
  void finish();
  // Begins another text, on a line begun by the caller.
  void restart() { group_ = 0, held_ = 0, column_ = 0; }

 private:
  static constexpr std::size_t kLineLength = 75;
  void put_group(std::size_t bytes);
  // A line of groups at once, when none of them is four zeros.
  bool put_line(const uint8_t *bytes);
  Buffer &out_;
  uint32_t group_ = 0;
  std::size_t held_ = 0, column_ = 0;
};

// The whole of bytes so, "~>" included.
void put_ascii85(Buffer &out, const uint8_t *bytes, std::size_t count);

}  // namespace fonts
}  // namespace veldris
