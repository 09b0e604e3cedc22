// PostScript string literals of caller texts.
#include "core/internal.h"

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

// The first special character in [at, end), or end.  Texts are mostly
// plain: sixteen characters are tested at once where the machine can, the
// last ones of a text from first on by a block that ends with the text.
const char *find_special(const char *first, const char *at, const char *end) {
#if defined(__SSE2__)
  const __m128i open = _mm_set1_epi8('('), close = _mm_set1_epi8(')'),
                backslash = _mm_set1_epi8('\\'), cr = _mm_set1_epi8('\r');
  auto specials = [&](const char *block) {
    __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
    __m128i hit = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, open), _mm_cmpeq_epi8(chunk, close)),
        _mm_or_si128(_mm_cmpeq_epi8(chunk, backslash), _mm_cmpeq_epi8(chunk, cr)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  for (; end - at >= 16; at += 16)
    if (unsigned mask = specials(at)) return at + __builtin_ctz(mask);
  if (at < end && end - first >= 16) {
    // The block's first 16 - left characters were tested already.
    auto left = static_cast<unsigned>(end - at);
    unsigned mask = specials(end - 16) >> (16 - left);
    return mask ? at + __builtin_ctz(mask) : end;
  }
#endif
  (void)first;
  while (at < end && !kSpecial.of[static_cast<unsigned char>(*at)]) ++at;
  return at;
}

}  // namespace

char *put_literal(char *at, const char *text, std::size_t length) {
  const char *first = text, *end = text + length;
  *at++ = '(';
  for (;;) {
    const char *special = find_special(first, text, end);
    std::memcpy(at, text, static_cast<std::size_t>(special - text));
    at += special - text;
    if (special == end) break;
    // The interpreter reads a bare carriage return inside a literal, and a
    // CR LF pair, as one line feed: only the escape keeps the byte.
    *at++ = '\\';
    *at++ = *special == '\r' ? 'r' : *special;
    text = special + 1;
  }
  *at++ = ')';
  *at++ = ' ';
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
