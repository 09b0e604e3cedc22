// The library's own heap blocks: kept texts, font lists, loop frames, line
// buffers and string literals all come from here.
#include "core/memory.h"

#include <cstdlib>
#include <cstring>

#include "core/thread_state.h"

namespace veldris {

VELDRIS_THREAD_LOCAL long allocations_made = 0;
VELDRIS_THREAD_LOCAL long allocation_to_fail = 0;
VELDRIS_THREAD_LOCAL long blocks_in_use = 0;

namespace {

// Counts a request; false when it is the one a test asked to refuse.
bool granted() { return ++allocations_made != allocation_to_fail; }

// A block the thread keeps is given back at its end at the latest.
void *kept(void *block) {
  if (block) {
    ++blocks_in_use;
    keep_until_thread_end();
  }
  return block;
}

}  // namespace

void *mem_alloc(std::size_t size) {
  return kept(granted() ? std::malloc(size ? size : 1) : nullptr);
}

void *mem_realloc(void *block, std::size_t size) {
  void *grown = granted() ? std::realloc(block, size ? size : 1) : nullptr;
  if (!block) return kept(grown);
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
