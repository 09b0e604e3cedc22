// Groups of four bytes as ASCII85 many at a time: the same characters as
// one group at a time, for every count and every place of a group of
// zeros, which it leaves to the caller.
#include "core/ascii85_groups.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

TEST(Ascii85Groups, AtOnceAsOneByOne) {
  if (!veldris::ascii85_groups_at_once()) GTEST_SKIP() << "no vector instructions for it here";
  std::mt19937 random(7);
  // The extremes of a group's value among random ones.
  std::vector<unsigned char> bytes(4 * 40);
  for (auto &b : bytes) b = static_cast<unsigned char>(random());
  for (int k = 0; k < 4; ++k) bytes[k] = 0xFF, bytes[4 + k] = 0, bytes[8 + k] = k == 3;
  bytes[4] = 1;  // not all zeros: 0x01000000
  for (std::size_t count = 8; count <= 40; ++count) {
    SCOPED_TRACE(count);
    std::string expected(5 * count, ' ');
    for (std::size_t g = 0; g < count; ++g)
      veldris::put_ascii85_digits(&expected[5 * g], &bytes[4 * g]);
    EXPECT_EQ(expected.substr(0, 15), "s8W-!!<<*\"!!!!\"");
    // Nothing stored past the slack it owns to.
    std::string at_once(5 * count + veldris::kAscii85Slack + 8, '#');
    ASSERT_TRUE(veldris::put_ascii85_groups(&at_once[0], bytes.data(), count));
    EXPECT_EQ(at_once.substr(0, 5 * count), expected);
    EXPECT_EQ(at_once.substr(5 * count + veldris::kAscii85Slack), "########");
    // A group of four zeros anywhere, the last block's too: refused.
    for (std::size_t zero : {std::size_t{0}, count / 2, count - 1}) {
      std::vector<unsigned char> with_zero = bytes;
      for (int k = 0; k < 4; ++k) with_zero[4 * zero + k] = 0;
      EXPECT_FALSE(veldris::put_ascii85_groups(&at_once[0], with_zero.data(), count)) << zero;
    }
  }
}
