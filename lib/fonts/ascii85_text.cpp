// Font data as ASCII85 text in a buffer.
#include "fonts/ascii85_text.h"

#include <cstring>

#include "core/ascii85_groups.h"

namespace veldris {
namespace fonts {

void Ascii85Text::put_group(std::size_t bytes) {
  char digits[5];
  std::size_t length = bytes + 1;
  if (bytes == 4 && group_ == 0) {
    digits[0] = 'z';
    length = 1;
  } else {
    const unsigned char four[4] = {static_cast<unsigned char>(group_ >> 24),
                                   static_cast<unsigned char>(group_ >> 16),
                                   static_cast<unsigned char>(group_ >> 8),
                                   static_cast<unsigned char>(group_)};
    put_ascii85_digits(digits, four);
  }
  if (column_ + length > kLineLength) {
    out_.push('\n');
    column_ = 0;
  }
  if (column_ == 0 && digits[0] == '%') out_.push(' ');
  out_.append(digits, length);
  column_ += length;
  group_ = 0;
  held_ = 0;
}

bool Ascii85Text::put_line(const uint8_t *bytes) {
  // The line the groups would fill one by one: the next, unless this one
  // is still empty.
  if (column_ != 0 && column_ + 5 <= kLineLength) return false;
  std::size_t newline = column_ != 0;
  char *at = out_.room(newline + 1 + kLineLength + kAscii85Slack);
  if (!at || !put_ascii85_groups(at + newline, bytes, kLineLength / 5)) return false;
  std::size_t length = newline + kLineLength;
  if (newline) *at = '\n';
  if (at[newline] == '%') {
    std::memmove(at + newline + 1, at + newline, kLineLength);
    at[newline] = ' ';
    ++length;
  }
  out_.commit(length);
  column_ = kLineLength;
  return true;
}

void Ascii85Text::add(const uint8_t *bytes, std::size_t count) {
  const uint8_t *end = bytes + count;
  // The group begun by the bytes before, then whole groups, a line of
  // them at once where they fill one.
  for (; held_ && bytes < end; ++bytes) {
    group_ |= static_cast<uint32_t>(*bytes) << (24 - 8 * held_);
    if (++held_ == 4) put_group(4);
  }
  bool at_once = ascii85_groups_at_once();
  while (end - bytes >= 4) {
    if (at_once && end - bytes >= static_cast<std::ptrdiff_t>(4 * kLineLength / 5) &&
        put_line(bytes)) {
      bytes += 4 * kLineLength / 5;
      continue;
    }
    group_ = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
             static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    put_group(4);
    bytes += 4;
  }
  for (; bytes < end; ++bytes) group_ |= static_cast<uint32_t>(*bytes) << (24 - 8 * held_++);
}

void Ascii85Text::finish() {
  // A last group of fewer bytes is written as its first digits, the
  // missing bytes taken as zeros.
  if (held_) put_group(held_);
  out_.append("~>");
}

void put_ascii85(Buffer &out, const uint8_t *bytes, std::size_t count) {
  Ascii85Text text(out);
  text.add(bytes, count);
  text.finish();
}

}  // namespace fonts
}  // namespace veldris
