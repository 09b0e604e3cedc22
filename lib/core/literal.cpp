// PostScript string literals of caller texts.
#include "core/literal.h"

#include <cstring>

#include "core/buffer.h"
#include "core/memory.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veldris {

namespace {

// The characters a literal cannot hold as they are.
struct Special {
  bool of[256] = {};
  constexpr Special() {
    of[static_cast<unsigned char>('(')] = of[static_cast<unsigned char>(')')] = true;
    of[static_cast<unsigned char>('\\')] = of[static_cast<unsigned char>('\r')] = true;
  }
};
constexpr Special kSpecial;

// A character the literal holds as an escape.  The interpreter reads a bare
// carriage return inside a literal, and a CR LF pair, as one line feed:
// only the escape keeps the byte.
inline char *put_escape(char *at, char c) {
  at[0] = '\\';
  at[1] = c == '\r' ? 'r' : c;
  return at + 2;
}

}  // namespace

char *put_literal(char *at, const char *text, std::size_t length, bool *beyond) {
  const char *end = text + length;
  unsigned high = 0;  // the top bits seen, when beyond asks for them
  *at++ = '(';
#if defined(__SSE2__)
  // Texts are mostly plain: sixteen characters are tested, and copied, at
  // once.  The room of a literal, twice the text, leaves space for the
  // whole block.
  const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')'),
                backslash = _mm_set1_epi8('\\'), cr = _mm_set1_epi8('\r');
  auto specials = [&](__m128i chunk) {
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)),
        _mm_or_si128(_mm_cmpeq_epi8(chunk, backslash), _mm_cmpeq_epi8(chunk, cr)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  while (end - text >= 16) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), chunk);
    if (beyond) high |= static_cast<unsigned>(_mm_movemask_epi8(chunk));
    unsigned mask = specials(chunk);
    if (!mask) {
      text += 16;
      at += 16;
      continue;
    }
    auto plain = static_cast<unsigned>(__builtin_ctz(mask));
    at = put_escape(at + plain, text[plain]);
    text += plain + 1;
  }
  // The last characters, fewer than sixteen.  In a longer text, the block
  // that ends with the text: when it holds no special character, its first
  // characters were copied as they stand just before, and are copied
  // again.  Else they are tested and copied the same way from a copy that
  // zeros follow: of that block, or of a shorter text as it stands.  A
  // literal's room leaves space for a block stored at its end.
  if (auto left = static_cast<std::size_t>(end - text)) {
    alignas(16) char tail[32];
    const char *rest = tail;
    __m128i *blocks = reinterpret_cast<__m128i *>(tail);
    if (length >= 16) {
      __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 16));
      if (beyond) high |= static_cast<unsigned>(_mm_movemask_epi8(chunk));
      if (!specials(chunk)) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(at - (16 - left)), chunk);
        at += left;
        left = 0;
      } else {
        _mm_store_si128(blocks, chunk);
        _mm_store_si128(blocks + 1, _mm_setzero_si128());
        rest = tail + 16 - left;
      }
    } else {
      _mm_store_si128(blocks, _mm_setzero_si128());
      _mm_store_si128(blocks + 1, _mm_setzero_si128());
      std::memcpy(tail, text, left);
    }
    while (left) {
      __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rest));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(at), chunk);
      if (beyond) high |= static_cast<unsigned>(_mm_movemask_epi8(chunk));
      unsigned mask = specials(chunk) & ((1u << left) - 1);
      if (!mask) {
        at += left;
        break;
      }
      auto plain = static_cast<unsigned>(__builtin_ctz(mask));
      at = put_escape(at + plain, rest[plain]);
      rest += plain + 1;
      left -= plain + 1;
    }
    text = end;
  }
#endif
  for (; text < end; ++text) {
    high |= static_cast<unsigned char>(*text) & 0x80u;
    if (kSpecial.of[static_cast<unsigned char>(*text)])
      at = put_escape(at, *text);
    else
      *at++ = *text;
  }
  *at++ = ')';
  *at++ = ' ';
  if (beyond) *beyond = high != 0;
  return at;
}

void put_literal(Buffer &out, const char *text) {
  std::size_t length = std::strlen(text);
  if (char *at = out.room(literal_room(length)))
    out.commit(static_cast<std::size_t>(put_literal(at, text, length) - at));
}

}  // namespace veldris

using namespace veldris;

extern "C" char *ps_quote(const char *text) {
  if (!text) return nullptr;
  Line literal;
  put_literal(*literal, text);
  if (!literal->ok()) return nullptr;
  std::size_t length = literal->size() + 1;
  char *copy = static_cast<char *>(mem_alloc(length));
  if (copy) std::memcpy(copy, literal->c_str(), length);
  return copy;
}

extern "C" int ps_count_char(const char *text, int c) {
  int count = 0;
  if (text)
    for (; *text; ++text) count += *text == static_cast<char>(c);
  return count;
}
