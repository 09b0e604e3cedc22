// Definitions a page needs: the record of those the current page has.
#include "core/page_resources.h"

#include <cstring>

#include "core/buffer.h"
#include "core/thread_state.h"
#include "veldris.h"

namespace veldris {

namespace {

// The keys the page has, each as one entry: its save level as a byte, the
// key, and a NUL.  Pages use few of them, so a scan is quick.
thread_local Buffer page_keys;
VELDRIS_THREAD_LOCAL int save_level = 0;
VELDRIS_THREAD_LOCAL unsigned version = 0;
VELDRIS_THREAD_LOCAL bool any_page = false;
VELDRIS_THREAD_LOCAL unsigned long documents = 0;

// Calls found(at) for each entry from the first, until it returns true;
// returns where it stopped.
template <class Found>
const char *find_entry(Found found) {
  std::size_t size = page_keys.size();
  const char *at = page_keys.data();
  if (size == 0 || !at) return nullptr;
  const char *end = at + size;
  for (; at < end; at += std::strlen(at + 1) + 2)
    if (found(at)) return at;
  return end;
}

}  // namespace

bool page_has(const char *key) {
  std::size_t length = std::strlen(key);
  const char *entry = find_entry([&](const char *at) {
    return std::strlen(at + 1) == length && std::memcmp(at + 1, key, length) == 0;
  });
  return entry && entry < page_keys.data() + page_keys.size();
}

bool page_needs(const char *key) {
  if (page_has(key)) return false;
  // A repeat loop's body is a procedure the printer may run no time at
  // all: what it defines counts for nothing after it.
  if (ps_state.loop_depth > 0) return true;
  std::size_t length = std::strlen(key);
  if (char *room = page_keys.room(length + 2)) {
    room[0] = static_cast<char>(save_level < 254 ? save_level + 1 : 255);
    std::memcpy(room + 1, key, length + 1);
    page_keys.commit(length + 2);
  }
  return true;
}

unsigned page_resources_version() { return version; }

void put_resource_name(Buffer &out, const char *prefix, const char *key, std::size_t length) {
  // FNV-1a: two keys share a name with odds of one in 2^64.
  unsigned long long hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(key[i]);
    hash *= 1099511628211ull;
  }
  out.append(prefix);
  static const char digits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out.push(digits[(hash >> shift) & 0xf]);
}

bool page_begun() { return any_page; }

bool in_setup() { return !any_page && ps_state.loop_depth == 0 && save_level == 0; }

unsigned long document_number() { return documents; }

void forget_page_resources() {
  page_keys.clear();
  ++version;
  any_page = true;
}

void forget_document_resources() {
  page_keys.release();
  save_level = 0;
  ++version;
  any_page = false;
  ++documents;
}

void resources_saved() { ++save_level; }

int resources_save_level() { return save_level; }

void resources_restored() {
  if (save_level == 0) return;
  // Entries are in the order they were made, and their levels only grow
  // along them until a restore: the ones made inside the save are the tail.
  int level = save_level--;
  const char *inside =
      find_entry([&](const char *at) { return static_cast<unsigned char>(*at) > level; });
  if (inside) page_keys.truncate(static_cast<std::size_t>(inside - page_keys.data()));
  ++version;
}

}  // namespace veldris
