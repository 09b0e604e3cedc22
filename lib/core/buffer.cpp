// Growing text buffers and the pool of line buffers.
#include "core/buffer.h"
#include "core/memory.h"

namespace veldris {

void Buffer::release() {
  mem_free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
  failed_ = refused_ = false;
}

char *Buffer::grow(std::size_t n) {
  if (failed_) {
    failed_ = true;
    return nullptr;
  }
  std::size_t need = size_ + n + 1;
  if (need > capacity_) {
    std::size_t capacity = capacity_ ? capacity_ : 256;
    while (capacity < need) capacity *= 2;
    char *grown = static_cast<char *>(mem_realloc(data_, capacity));
    if (!grown) {
      failed_ = true;
      return nullptr;
    }
    data_ = grown;
    capacity_ = capacity;
  }
  return data_ + size_;
}

namespace {

// Lines nest only a few deep (a shape builds a line while a literal is being
// built, at most); deeper nesting falls back to a buffer of the Line's own.
constexpr int kPoolSize = 8;
thread_local Buffer pool[kPoolSize];
VELDRIS_THREAD_LOCAL int pool_depth = 0;

}  // namespace

void release_line_buffers() {
  for (Buffer &buffer : pool) buffer.release();
}

Line::Line() : buffer_(&own_), pooled_(pool_depth < kPoolSize) {
  if (pooled_) buffer_ = &pool[pool_depth++];
  buffer_->clear();
}

Line::~Line() {
  if (pooled_) --pool_depth;
}

}  // namespace veldris
