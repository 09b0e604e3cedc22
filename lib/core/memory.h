// The library's heap: every block it keeps or builds.
#pragma once

#include <cstddef>
#include <cstring>

#include "veldris.h"

namespace veldris {

// Every heap block the library keeps or builds is taken here, so that a
// failed allocation can only ever leave a text or a list out.
void *mem_alloc(std::size_t size);
void *mem_realloc(void *block, std::size_t size);
void mem_free(void *block);

// For tests: the calling thread's requests made so far, the one to refuse
// (0: none) and the blocks not yet freed.
extern VELDRIS_THREAD_LOCAL long allocations_made;
extern VELDRIS_THREAD_LOCAL long allocation_to_fail;
extern VELDRIS_THREAD_LOCAL long blocks_in_use;

// Replaces *field by a heap copy of text (NULL text stores NULL).
// Returns false when the copy could not be made; *field is then NULL.
bool store_text(char **field, const char *text);

// Room for n things (at least one) on the library's heap, for the length
// of a call, given back when it ends; data is nullptr when refused.
template <class T>
struct Room {
  T *data;
  explicit Room(std::size_t n) : data(static_cast<T *>(mem_alloc((n ? n : 1) * sizeof(T)))) {}
  ~Room() { mem_free(data); }
  Room(const Room &) = delete;
  Room &operator=(const Room &) = delete;
};

// A record of the thread's on the library's heap, made (zeroed) at its
// first use and given back at the thread's end, held by a thread_local
// object of the file that owns it: the thread-local space of a library
// that a program loads with dlopen is small.  release(record) gives back
// first what the record itself holds.
template <class T, void (*release)(T &) = nullptr>
class Held {
 public:
  Held() = default;
  Held(const Held &) = delete;
  Held &operator=(const Held &) = delete;
  ~Held() {
    if (!record_) return;
    if constexpr (release != nullptr) release(*record_);
    mem_free(record_);
  }
  // The record, made now if need be; nullptr when no memory is left.
  T *get() {
    if (!record_ && (record_ = static_cast<T *>(mem_alloc(sizeof(T)))))
      std::memset(static_cast<void *>(record_), 0, sizeof(T));
    return record_;
  }
  // The record if it was made, without making it.
  T *made() const { return record_; }

 private:
  T *record_ = nullptr;
};

}  // namespace veldris
