// Growing text buffers, and the pool of line buffers the calls build in.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

namespace veldris {

// A text that grows as needed and is always NUL-terminated.  When memory runs
// out it stops growing and reports !ok(); the emitter then leaves it out.  A
// number that is not finite would be read as a name by the interpreter, so
// it refuses the whole text: the emitter writes nothing and reports
// PS_ERR_ARGUMENT.
//
// A buffer of a thread's state is a thread_local object: its destructor
// gives the memory back when the thread ends (see core/thread_state.h).
class Buffer {
 public:
  Buffer() = default;
  ~Buffer() {
    if (data_) release();
  }
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;

  void clear() {
    size_ = 0;
    failed_ = refused_ = false;
    if (data_) data_[0] = '\0';
  }
  bool ok() const { return !failed_ && !refused_; }
  bool refused() const { return refused_; }
  void refuse() { refused_ = true; }
  // Leaves the text out, as when memory runs out: a text that stands for
  // others that could not be built.
  void lose() { failed_ = true; }
  std::size_t size() const { return size_; }
  const char *c_str() const { return data_ ? data_ : ""; }
  // The bytes themselves, NULs among them; nullptr while nothing was taken.
  const char *data() const { return data_; }

  Buffer &append(const char *text, std::size_t length) {
    if (char *at = room(length)) {
      std::memcpy(at, text, length);
      commit(length);
    }
    return *this;
  }
  Buffer &append(const char *text) { return append(text, std::strlen(text)); }
  Buffer &push(char c) {
    if (char *at = room(1)) {
      *at = c;
      commit(1);
    }
    return *this;
  }

  // Room for n more bytes at the end, or nullptr when memory ran out.
  // Fill it and hand the number of bytes used to commit().
  char *room(std::size_t n) {
    return size_ + n < capacity_ && !failed_ ? data_ + size_ : grow(n);
  }
  // Keeps the first size bytes, size() or fewer.
  void truncate(std::size_t size) {
    if (size < size_) {
      size_ = size;
      data_[size_] = '\0';
    }
  }
  // Gives the memory back; the buffer is empty and ready again.
  void release();
  // Exchanges the two buffers' texts, memory and all, without copying.
  void swap(Buffer &other) {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(failed_, other.failed_);
    std::swap(refused_, other.refused_);
  }
  void commit(std::size_t used) {
    size_ += used;
    data_[size_] = '\0';
  }

 private:
  char *grow(std::size_t n);

  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
  bool refused_ = false;
};

// A scratch buffer for building one line, borrowed from a small pool so that
// a warm library builds its lines without allocating.
class Line {
 public:
  Line();
  ~Line();
  Line(const Line &) = delete;
  Line &operator=(const Line &) = delete;
  Buffer &operator*() { return *buffer_; }
  Buffer *operator->() { return buffer_; }

 private:
  Buffer own_;
  Buffer *buffer_;
  bool pooled_;
};

// For tests: frees the thread's pooled line buffers, as if the library were
// cold.
void release_line_buffers();

}  // namespace veldris
