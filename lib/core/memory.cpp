// The library's own heap blocks: kept texts, font lists, loop frames, line
// buffers and string literals all come from here.
#include <cstdlib>

#include "core/internal.h"

namespace veldris {

void *mem_alloc(std::size_t size) { return std::malloc(size ? size : 1); }

void *mem_realloc(void *block, std::size_t size) {
  return std::realloc(block, size ? size : 1);
}

void mem_free(void *block) { std::free(block); }

bool store_text(char **field, const char *text) {
  mem_free(*field);
  *field = nullptr;
  if (!text) return true;
  std::size_t length = std::strlen(text) + 1;
  char *copy = static_cast<char *>(mem_alloc(length));
  if (!copy) return false;
  std::memcpy(copy, text, length);
  *field = copy;
  return true;
}

}  // namespace veldris
