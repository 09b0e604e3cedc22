// The font lists of the page and document font comments.
//
// A list is kept ready to be written: the keyword, then each font name in
// the order of first use, each followed by a blank, or by a newline and the
// continuation mark "%%+ " where the line has reached its length limit.
#include <cstring>

#include "core/memory.h"
#include "veldris.h"

using namespace veldris;

namespace {

constexpr std::size_t kLineLimit = 255;

// Whether name is an entry of list: a whole word after a blank (every
// entry follows the keyword's blank or the continuation mark's), so that a
// name inside a longer one, or the keyword, does not count.
bool listed(const char *list, const char *name, std::size_t n) {
  for (const char *at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
    char after = at[n];
    if (at != list && at[-1] == ' ' && (after == ' ' || after == '\n' || after == '\0'))
      return true;
    if (n == 0) break;
  }
  return false;
}

}  // namespace

extern "C" {

const char *ps_find_last(const char *text, const char *pattern) {
  if (!text || !pattern || !*text || !*pattern) return nullptr;
  std::size_t length = std::strlen(pattern);
  for (const char *at = text + std::strlen(text); at-- != text;)
    if (*at == *pattern && std::strncmp(at, pattern, length) == 0) return at;
  return nullptr;
}

void ps_font_list_add(char **list, const char *name) {
  if (!list || !name) return;
  std::size_t n = std::strlen(name);
  if (!*list) {
    char *created = static_cast<char *>(mem_alloc(n + 2));
    if (!created) return;
    std::memcpy(created, name, n);
    std::memcpy(created + n, " ", 2);
    *list = created;
    return;
  }
  if (listed(*list, name, n)) return;
  std::size_t total = std::strlen(*list);
  const char *line = ps_find_last(*list, "%%+");
  std::size_t last_line = line ? total - static_cast<std::size_t>(line - *list) : total;
  bool fits = last_line + n + 1 < kLineLimit;
  const char *ending = fits ? " " : "\n%%+ ";
  std::size_t extra = n + std::strlen(ending);
  char *grown = static_cast<char *>(mem_realloc(*list, total + extra + 1));
  if (!grown) return;
  std::memcpy(grown + total, name, n);
  std::memcpy(grown + total + n, ending, extra - n + 1);
  *list = grown;
}

}  // extern "C"
