// The strings of a Type 42 font's /sfnts array, from a TrueType font's
// tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "veldris.h"

namespace veldris {
namespace fonts {

// A table of the font as it is read: its tag and its bytes.
struct SfntTable {
  uint32_t tag;
  const uint8_t *data;
  std::size_t length;
};

constexpr uint32_t tag(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

// The most bytes of font data in one string.  An interpreter takes strings
// of at most 65535 bytes, and drops the last byte of a string of odd length:
// each string holds an even number of bytes of the font and one 00 byte.
constexpr std::size_t kSfntsLimit = 65534;
// For tests, a smaller limit (0: kSfntsLimit), so that splitting shows.
extern VELDRIS_THREAD_LOCAL std::size_t sfnts_limit_for_tests;

// Appends "[<~...~> <~...~> ...]" to out: the font made of the tables that a
// Type 42 font uses, each glyph padded to an even length, "loca" rewritten
// in its long form, "head" saying so, the table directory computed afresh;
// cut into strings at table and glyph boundaries, each within the limit.
// False when the tables do not make a font (a missing table, offsets
// outside "glyf", a table too long for one string) or memory ran out; out
// is left as it was then.
bool put_sfnts(Buffer &out, const SfntTable *tables, int count);

}  // namespace fonts
}  // namespace veldris
