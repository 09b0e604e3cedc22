// PostScript string literals of caller texts.
#include "core/internal.h"

namespace veldris {

namespace {

// The characters a literal cannot hold as they are; the terminating NUL
// stops the scan too.
struct Special {
  bool of[256] = {};
  constexpr Special() {
    of[0] = of[static_cast<unsigned char>('(')] = of[static_cast<unsigned char>(')')] = true;
    of[static_cast<unsigned char>('\\')] = of[static_cast<unsigned char>('\r')] = true;
  }
};
constexpr Special kSpecial;

}  // namespace

void put_literal(Buffer &out, const char *text) {
  out.push('(');
  for (const char *run = text;;) {
    const char *at = run;
    while (!kSpecial.of[static_cast<unsigned char>(*at)]) ++at;
    out.append(run, static_cast<std::size_t>(at - run));
    char c = *at;
    if (c == '\0') break;
    // The interpreter reads a bare carriage return inside a literal, and a
    // CR LF pair, as one line feed: only the escape keeps the byte.
    if (c == '\r') {
      out.append("\\r", 2);
    } else {
      out.push('\\').push(c);
    }
    run = at + 1;
  }
  out.append(") ", 2);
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
