// PostScript string literals of caller texts.
#include "core/internal.h"

namespace veldris {

void put_literal(Buffer &out, const char *text) {
  out.push('(');
  const char *run = text;
  for (const char *at = text;; ++at) {
    char c = *at;
    if (c != '\0' && c != '(' && c != ')' && c != '\\' && c != '\r') continue;
    out.append(run, static_cast<std::size_t>(at - run));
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
