// ASCII85: four bytes as five characters from "!" to "u", "z" for four
// zeros.
#include "image/ascii85.h"

#include "core/buffer.h"
#include "core/emitter.h"

#include <cstring>

namespace veldris {

namespace {

constexpr std::size_t kLineLength = 75;
// Lines are handed over in blocks of this many.
constexpr std::size_t kLinesAtOnce = 512;

// The characters of one group of count bytes (1 to 4) at at; returns the
// end.
char *put_group(char *at, const unsigned char *bytes, std::size_t count) {
  unsigned long value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | (i < count ? bytes[i] : 0);
  if (count == 4 && value == 0) {
    *at++ = 'z';
    return at;
  }
  char digits[5];
  for (int i = 4; i >= 0; --i) {
    digits[i] = static_cast<char>('!' + value % 85);
    value /= 85;
  }
  for (std::size_t i = 0; i < count + 1; ++i) *at++ = digits[i];
  return at;
}

}  // namespace

bool take_ascii85_room(Buffer &block) {
  block.clear();
  return block.room(kLinesAtOnce * (kLineLength + 10)) != nullptr;
}

bool write_ascii85(Buffer &block, const unsigned char *bytes, std::size_t count) {
  std::size_t at = 0;
  bool ok = true;
  while (at <= count) {
    block.clear();
    for (std::size_t line = 0; line < kLinesAtOnce && at <= count; ++line) {
      // A line of 15 groups; the last line also ends the data.
      char *start = block.room(kLineLength + 10);
      if (!start) return false;
      char *end = start;
      if (at == 0) {
        *end++ = '<';
        *end++ = '~';
      }
      for (int group = 0; group < 15 && at < count; ++group, at += 4)
        end = put_group(end, bytes + at, count - at < 4 ? count - at : 4);
      if (at >= count) {
        *end++ = '~';
        *end++ = '>';
        at = count + 1;
      }
      if (*start == '%') {
        std::memmove(start + 1, start, static_cast<std::size_t>(end - start));
        *start = ' ';
        ++end;
      }
      *end++ = '\n';
      block.commit(static_cast<std::size_t>(end - start));
    }
    block.truncate(block.size() - 1);  // the emitter adds the last newline
    // Like every call, it goes on after a refused text.
    ok = emit_line(block) == 1 && ok;
  }
  return ok;
}

}  // namespace veldris
