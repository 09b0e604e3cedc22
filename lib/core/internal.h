// What the library's subsystems share.  Never installed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "veldris.h"

namespace veldris {

// --- Memory -----------------------------------------------------------------

// Every heap block the library keeps or builds is taken here, so that a
// failed allocation can only ever leave a text or a list out.
void *mem_alloc(std::size_t size);
void *mem_realloc(void *block, std::size_t size);
void mem_free(void *block);

// For tests: the requests made so far, the one to refuse (0: none) and the
// blocks not yet freed.
extern long allocations_made;
extern long allocation_to_fail;
extern long blocks_in_use;

// Replaces *field by a heap copy of text (NULL text stores NULL).
// Returns false when the copy could not be made; *field is then NULL.
bool store_text(char **field, const char *text);

// --- Growing text buffer ------------------------------------------------------

// A text that grows as needed and is always NUL-terminated.  When memory runs
// out it stops growing and reports !ok(); the emitter then leaves it out.  A
// number that is not finite would be read as a name by the interpreter, so
// it refuses the whole text: the emitter writes nothing and reports
// PS_ERR_ARGUMENT.
class Buffer {
 public:
  Buffer() = default;
  ~Buffer();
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
  std::size_t size() const { return size_; }
  const char *c_str() const { return data_ ? data_ : ""; }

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
  // Gives the memory back; the buffer is empty and ready again.
  void release();
  // Makes the buffer a view of storage it does not own and will not grow:
  // a text that would pass capacity - 1 bytes fails instead.
  void borrow(char *storage, std::size_t capacity) {
    data_ = storage;
    size_ = 0;
    capacity_ = capacity;
    borrowed_ = true;
    failed_ = refused_ = false;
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
  bool borrowed_ = false;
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

// For tests: frees the pooled line buffers, as if the library were cold.
void release_line_buffers();

// A line that nothing else writes between its start and its finish().
// With the library's own file writer it is built straight in the output
// block, which saves the copy; otherwise in a pooled line.  most bounds
// what its builder may ask room for.
class LeafLine {
 public:
  explicit LeafLine(std::size_t most);
  ~LeafLine();
  LeafLine(const LeafLine &) = delete;
  LeafLine &operator=(const LeafLine &) = delete;
  Buffer &operator*() { return *buffer_; }
  Buffer *operator->() { return buffer_; }
  // Whether the line is being built in the output block: calls that write
  // a line token by token for a program's own writer may then build it in
  // one piece, for the bytes are the same.
  bool direct() const { return direct_; }
  // Ends and writes the line, as emit_line does.
  int finish();

 private:
  Buffer view_;
  Buffer *buffer_;
  alignas(Line) unsigned char pooled_[sizeof(Line)];  // a Line only when needed
  bool direct_;
};

// The output block's tail for a line of at most most bytes and its
// newline, or nullptr when the line must go through the writer.
char *leaf_block(std::size_t most);

// The line "operands [ matrix ] op": the operands at the current precision
// with a blank each, the six matrix elements as an array when matrix is
// given, then the operator text as it stands.
int operator_line(const double *operands, int count, const double *matrix, const char *op,
                  std::size_t op_length);
template <std::size_t N>
int operator_line(std::initializer_list<double> operands, const char (&op)[N]) {
  return operator_line(operands.begin(), static_cast<int>(operands.size()), nullptr, op, N - 1);
}

// Room a number may ask for in a line: what the formatter reserves.
inline std::size_t number_room() {
  return 313 + static_cast<std::size_t>(ps_state.precision < 6 ? 6 : ps_state.precision);
}

// --- Formatting ---------------------------------------------------------------

// The library's one number formatter: fixed notation with the given number of
// decimals, the same digits as "%.*f" in the C locale whatever the host's
// locale.  A negative precision gives 6 decimals, as "%.*f" does.
void put_number(Buffer &out, double value, int precision);
inline void put_number(Buffer &out, double value) {
  put_number(out, value, ps_state.precision);
}
void put_int(Buffer &out, long long value);

// "[ " each value with one blank after it "] ".
void put_array(Buffer &out, const double *values, int count);

// The PostScript string literal of text: "(" escaped text ") ".
void put_literal(Buffer &out, const char *text);

// --- Emitting -----------------------------------------------------------------

// A token with the given separator, whatever ps_state.separator holds.
int emit_token(const char *text, std::size_t length, char separator);

// A fixed line of the library's own, its length known when compiled, so
// that with the library's own file writer it is a few stores into the
// output block.
template <std::size_t N>
int fixed_line(const char (&text)[N]);

// Write a built buffer as one token or as a line.  A buffer that ran out of
// memory is left out: nothing is written and the error word is not changed.
int emit(const Buffer &token);
int emit_line(const Buffer &line);

// For calls that write several tokens of one line: false, with
// PS_ERR_ARGUMENT, when a number is not finite, so that no part of the line
// is written.
bool finite(std::initializer_list<double> numbers);
bool finite(const double *numbers, int count);

// A text argument the call cannot do without is missing.
inline bool missing(const char *text) {
  if (text) return false;
  ps_error = PS_ERR_ARGUMENT;
  return true;
}

// --- Painting -----------------------------------------------------------------

// The fill and the stroke of automatic painting, without "cpxy" and "cpm".
void ps_paint_fill();
void ps_paint_stroke();

// --- Fonts ----------------------------------------------------------------------

// Whether name can stand in a name literal; sets PS_ERR_ARGUMENT when not.
bool valid_font_name(const char *name);
// Writes the latest font selection again, on a page that starts without it.
void reselect_font();

// --- Pages the line-printer mode begins ---------------------------------------

// After its page break the line-printer mode owes the next page a page
// comment, its orientation, axis and font.  They are written before the
// first token of the page, so that a document whose last page break is its
// end writes nothing more.
extern bool page_setup_owed;
void write_page_setup();

// --- Document pieces ----------------------------------------------------------

constexpr int kPrologTextCount = 7;
extern const char *const kPrologTexts[kPrologTextCount];
void write_prolog();

// --- Platform -----------------------------------------------------------------

// Opens name for writing; "prn" in any letter case starts the print
// spooler's client instead.  Returns the stream, or nullptr.
FILE *output_open(const char *name);
// Closes the stream output_open gave.  Returns false when a write, the
// close, or the spooler client reported a failure.
bool output_close(FILE *stream);
// What ps_file_writer does, for a text whose length is known.
bool file_write(const char *bytes, std::size_t length);
// The free tail of the output block, at least most bytes, or nullptr when
// the file writer cannot take a text now.
char *block_room(std::size_t most);

// The block the file writer fills before handing it to the stream.
struct OutputBlock {
  static constexpr std::size_t kSize = 1 << 16;
  char data[kSize];
  std::size_t used = 0;
  bool failed = false;  // a write failed: every later text fails too
};
extern OutputBlock output_block;

// A token and its separator (none for '\0'), as the file writer takes them.
inline bool file_write_token(const char *bytes, std::size_t length, char separator) {
  OutputBlock &block = output_block;
  if (block.used + length + 1 > OutputBlock::kSize || !ps_state.output || block.failed)
    return file_write(bytes, length) && (separator == '\0' || file_write(&separator, 1));
  char *at = block.data + block.used;
  std::memcpy(at, bytes, length);
  at[length] = separator;
  block.used += length + (separator != '\0');
  return true;
}

// The print spooler's client (lp, else lpr), fed through a pipe; closing
// waits for the client and fails when it did.
FILE *spooler_open();
bool spooler_close(FILE *pipe);

// The 24-character local date text, with English day and month names.
void local_date_text(Buffer &out);

template <std::size_t N>
int fixed_line(const char (&text)[N]) {
  if (char *at = leaf_block(N)) {
    std::memcpy(at, text, N - 1);
    at[N - 1] = '\n';
    output_block.used += N;
    ps_error = PS_OK;
    return 1;
  }
  return emit_token(text, N - 1, '\n');
}

}  // namespace veldris
