// Groups of four bytes as ASCII85's five characters, many at a time: the
// work shared by every ASCII85 text the library writes (images, fonts).
#pragma once

#include <cstddef>

namespace veldris {

// The characters of one group (four bytes, big-endian), "!" to "u", at at;
// the group of four zeros too, as five "!" (its "z" is the caller's).
void put_ascii85_digits(char *at, const unsigned char *bytes);

// Writes count groups (at least 8) from bytes at at, five characters
// each, and returns true; false when one of them is four zeros (which
// ASCII85 writes as "z"), at is then to be written again another way.  It
// stores up to kAscii85Slack bytes past the last group's characters.  On
// a processor without the vector instructions it uses, it returns false
// at once: ascii85_groups_at_once() says beforehand.
bool put_ascii85_groups(char *at, const unsigned char *bytes, std::size_t count);
constexpr std::size_t kAscii85Slack = 3;
bool ascii85_groups_at_once();

}  // namespace veldris
