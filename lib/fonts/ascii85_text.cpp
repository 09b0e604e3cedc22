// Font data as ASCII85 text in a buffer.
#include "fonts/ascii85_text.h"

namespace veldris {
namespace fonts {

void Ascii85Text::put_group(std::size_t bytes) {
  char digits[5];
  std::size_t length = bytes + 1;
  if (bytes == 4 && group_ == 0) {
    digits[0] = 'z';
    length = 1;
  } else {
    uint32_t value = group_;
    for (int i = 4; i >= 0; --i) {
      digits[i] = static_cast<char>('!' + value % 85);
      value /= 85;
    }
  }
  if (column_ + length > 75) {
    out_.push('\n');
    column_ = 0;
  }
  if (column_ == 0 && digits[0] == '%') out_.push(' ');
  out_.append(digits, length);
  column_ += length;
  group_ = 0;
  held_ = 0;
}

void Ascii85Text::add(const uint8_t *bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    group_ |= static_cast<uint32_t>(bytes[i]) << (24 - 8 * held_);
    if (++held_ == 4) put_group(4);
  }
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
