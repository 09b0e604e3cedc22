// Bytes to characters: UTF-8, and Latin-1 for bytes that are not UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/always_inline.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veldris {

// The first byte at or after at that is not ASCII, or end.
VELDRIS_INLINE const unsigned char *skip_ascii(const unsigned char *at, const unsigned char *end) {
#if defined(__SSE2__)
  for (; end - at >= 16; at += 16)
    if (int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at))))
      return at + __builtin_ctz(static_cast<unsigned>(mask));
#endif
  while (at < end && *at < 0x80) ++at;
  return at;
}

// Whether the text has a byte beyond ASCII, so that it needs its characters
// mapped to glyphs at all.
inline bool beyond_ascii(const char *text, std::size_t length) {
  const auto *at = reinterpret_cast<const unsigned char *>(text);
  return skip_ascii(at, at + length) != at + length;
}

// The character that begins at at (before end), moving at past it.  A valid
// UTF-8 sequence gives its character; any other byte (a stray continuation
// byte, an overlong form, a surrogate, a value beyond U+10FFFF, a sequence
// cut short) is one character of Latin-1, and decoding goes on with the
// next byte, so that a Latin-1 text reads as it was meant.
VELDRIS_INLINE uint32_t next_char(const unsigned char *&at, const unsigned char *end) {
  uint32_t b = *at++;
  if (b < 0x80) return b;
  auto follows = [&](std::ptrdiff_t i) { return end - at > i && (at[i] & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF) {
    if (follows(0)) return (b & 0x1F) << 6 | (*at++ & 0x3F);
  } else if (b >= 0xE0 && b <= 0xEF) {
    if (follows(0) && follows(1)) {
      uint32_t c = (b & 0x0F) << 12 | (at[0] & 0x3Fu) << 6 | (at[1] & 0x3Fu);
      if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
        at += 2;
        return c;
      }
    }
  } else if (b >= 0xF0 && b <= 0xF4) {
    if (follows(0) && follows(1) && follows(2)) {
      uint32_t c = (b & 0x07) << 18 | (at[0] & 0x3Fu) << 12 | (at[1] & 0x3Fu) << 6 |
                   (at[2] & 0x3Fu);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        at += 3;
        return c;
      }
    }
  }
  return b;
}

// Calls each(c) for every character of text.
// Kept in line, so that the place in the text stays in a register.
template <class Each>
VELDRIS_INLINE void for_each_char(const char *text, std::size_t length, Each each) {
  const unsigned char *at = reinterpret_cast<const unsigned char *>(text), *end = at + length;
  while (at < end) {
    if (*at < 0x80) each(static_cast<uint32_t>(*at++));
    else each(next_char(at, end));
  }
}

}  // namespace veldris
