// Font data as ASCII85 text: lines filled to 75 characters group by group,
// "z" for four zeros, a blank before a line that would begin with "%",
// whatever pieces the bytes come in and whichever way each line is built.
#include "fonts/ascii85_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The layout, group by group.
std::string reference(const std::vector<unsigned char> &bytes) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    std::size_t n = bytes.size() - at < 4 ? bytes.size() - at : 4;
    unsigned long value = 0;
    for (std::size_t k = 0; k < 4; ++k) value = value << 8 | (k < n ? bytes[at + k] : 0);
    std::string group(5, ' ');
    for (int k = 4; k >= 0; --k, value /= 85) group[k] = static_cast<char>('!' + value % 85);
    group.resize(n + 1);
    if (n == 4 && group == "!!!!!") group = "z";
    if (column + group.size() > 75) out += '\n', column = 0;
    if (column == 0 && group[0] == '%') out += ' ';
    out += group;
    column += group.size();
  }
  return out + "~>";
}

}  // namespace

TEST(Ascii85Text, SameLinesWhateverThePieces) {
  std::mt19937 random(11);
  // Random bytes with stretches of zeros (lines of "z" and lines that
  // start off the grid) and of 0x0d bytes (groups that begin with "%").
  std::vector<unsigned char> bytes(6000);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::size_t stretch = i / 97 % 5;
    bytes[i] = stretch == 1 ? 0 : stretch == 3 ? 0x0d : static_cast<unsigned char>(random());
  }
  std::string expected = reference(bytes);
  for (std::size_t most : {1, 3, 4, 7, 60, 61, 200, 6000}) {
    SCOPED_TRACE(most);
    veldris::Buffer out;
    veldris::fonts::Ascii85Text text(out);
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + random() % most);
      text.add(bytes.data() + at, n);
      at += n;
    }
    text.finish();
    EXPECT_EQ(std::string(out.c_str(), out.size()), expected);
  }
}
