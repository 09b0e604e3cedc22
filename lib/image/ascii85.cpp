// ASCII85: four bytes as five characters from "!" to "u", "z" for four
// zeros.
#include "image/ascii85.h"

#include <cstring>

#include "core/always_inline.h"
#include "core/ascii85_groups.h"
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/run.h"

namespace veldris {

namespace {

constexpr std::size_t kGroupsInLine = 15;
constexpr std::size_t kLineLength = 5 * kGroupsInLine;
// The most a line takes: its groups, "<~" and "~>", the blank before a
// "%" and the newline.
constexpr std::size_t kLineRoom = kLineLength + 6;
// Lines are handed over in blocks of this many.
constexpr std::size_t kLinesAtOnce = 512;
constexpr std::size_t kBlockRoom = kLinesAtOnce * kLineRoom;
// A line's groups written at once store a few bytes past them.
static_assert(2 + kLineLength + kAscii85Slack <= kLineRoom, "room for the groups' slack");

// A group of four bytes, "z" for four zeros; returns the end.
VELDRIS_INLINE char *put_word(char *at, const unsigned char *bytes) {
  if ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) == 0) {
    *at = 'z';
    return at + 1;
  }
  put_ascii85_digits(at, bytes);
  return at + 5;
}

// The last group, of count bytes (1 to 3), as count + 1 characters.
char *put_tail(char *at, const unsigned char *bytes, std::size_t count) {
  unsigned char four[4] = {0, 0, 0, 0};
  std::memcpy(four, bytes, count);
  char digits[5];
  put_ascii85_digits(digits, four);
  std::memcpy(at, digits, count + 1);
  return at + count + 1;
}

// Where the writing of one literal stands: the next byte to encode, or
// past the end once "~>" is written.
struct Cursor {
  const unsigned char *bytes;
  std::size_t count;
  std::size_t at = 0;
  bool done() const { return at > count; }
};

// Up to kLinesAtOnce lines at out, each but the last with its newline;
// returns the end.
char *put_lines(char *out, Cursor &c) {
  for (std::size_t line = 0; line < kLinesAtOnce && !c.done(); ++line) {
    if (line) *out++ = '\n';
    char *start = out;
    if (c.at == 0) {
      *out++ = '<';
      *out++ = '~';
    }
    if (c.count - c.at >= 4 * kGroupsInLine) {
      const unsigned char *from = c.bytes + c.at;
      // A line without a group of zeros at once.
      if (put_ascii85_groups(out, from, kGroupsInLine)) {
        out += 5 * kGroupsInLine;
      } else {
        for (std::size_t group = 0; group < kGroupsInLine; ++group)
          out = put_word(out, from + 4 * group);
      }
      c.at += 4 * kGroupsInLine;
    } else {
      for (; c.count - c.at >= 4; c.at += 4) out = put_word(out, c.bytes + c.at);
      if (c.at < c.count) out = put_tail(out, c.bytes + c.at, c.count - c.at);
      c.at = c.count;
    }
    if (c.at == c.count) {
      *out++ = '~';
      *out++ = '>';
      c.at = c.count + 1;
    }
    // No line of data may read as a structuring comment.
    if (*start == '%') {
      std::memmove(start + 1, start, static_cast<std::size_t>(out - start));
      *start = ' ';
      ++out;
    }
  }
  return out;
}

}  // namespace

bool take_ascii85_room(Buffer &block) {
  block.clear();
  return block.room(kBlockRoom) != nullptr;
}

bool write_ascii85(Buffer &block, const unsigned char *bytes, std::size_t count) {
  Cursor c{bytes, count};
  bool ok = true;
  while (!c.done()) {
    // Straight into the output block when the emitter would only append
    // the lines there.
    if (char *at = line_in_block(kBlockRoom)) {
      stored_line(put_lines(at, c));
      continue;
    }
    block.clear();
    char *start = block.room(kBlockRoom);
    if (!start) return false;
    block.commit(static_cast<std::size_t>(put_lines(start, c) - start));
    // Like every call, it goes on after a refused text.
    ok = emit_verbatim(block) == 1 && ok;
  }
  return ok;
}

}  // namespace veldris
