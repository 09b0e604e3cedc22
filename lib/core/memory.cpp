// The library's own heap blocks: kept texts, font lists, loop frames, line
// buffers and string literals all come from here.
#include "core/memory.h"

#include <cstdlib>
#include <cstring>


namespace veldris {

long allocations_made = 0;
long allocation_to_fail = 0;
long blocks_in_use = 0;

namespace {

// Counts a request; false when it is the one a test asked to refuse.
bool granted() { return ++allocations_made != allocation_to_fail; }

}  // namespace

void *mem_alloc(std::size_t size) {
  void *block = granted() ? std::malloc(size ? size : 1) : nullptr;
  if (block) ++blocks_in_use;
  return block;
}

void *mem_realloc(void *block, std::size_t size) {
  void *grown = granted() ? std::realloc(block, size ? size : 1) : nullptr;
  if (grown && !block) ++blocks_in_use;
  return grown;
}

void mem_free(void *block) {
  if (block) --blocks_in_use;
  std::free(block);
}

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
