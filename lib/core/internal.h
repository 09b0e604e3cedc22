// What the library's subsystems share.  Never installed.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/usual_number.h"
#include "veldris.h"

// Small functions of the in-place path that must not cost a call.
#if defined(__GNUC__)
#define VELDRIS_INLINE inline __attribute__((always_inline))
#else
#define VELDRIS_INLINE inline
#endif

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

// For tests: frees the pooled line buffers, as if the library were cold.
void release_line_buffers();

// The line "operands [ matrix ] op": the operands at the current precision
// with a blank each, the six matrix elements as an array when matrix is
// given, then the operator text as it stands.
int operator_line(const double *operands, int count, const double *matrix, const char *op,
                  std::size_t op_length);
template <std::size_t N, class... Operands>
int operator_line(const char (&op)[N], Operands... operands);

// Room a number may ask for in a line: what the formatter reserves.  Fixed
// notation needs at most the 309 integer digits of the largest double, a
// sign, a point and the decimals; a few bytes more let the formatter store
// whole groups of digits.
inline std::size_t number_room(int precision) {
  return 316 + static_cast<std::size_t>(precision < 6 ? 6 : precision);
}
inline std::size_t number_room() { return number_room(ps_state.precision); }

// --- Formatting ---------------------------------------------------------------

// The library's one number formatter: fixed notation with the given number of
// decimals, the same digits as "%.*f" in the C locale whatever the host's
// locale.  A negative precision gives 6 decimals, as "%.*f" does.
void put_number(Buffer &out, double value, int precision);
// The same at at for count finite values, each followed by a blank; at
// has count * (number_room(precision) + 1) bytes.  Returns the end.  The
// usual precisions have formatters of their own, which leave near-ties and
// large values to the exact one.
char *put_numbers(char *at, const double *values, std::size_t count, int precision);
// Each at the current precision and a blank.  The library's default
// precision is formatted in line.
inline char *put_operands(char *at, const double *operands, std::size_t count) {
  if (ps_state.precision == 3) return put_numbers_at<3>(at, operands, count);
  return put_numbers(at, operands, count, ps_state.precision);
}
template <class... Operands>
VELDRIS_INLINE char *put_each_operand(char *at, int precision, Operands... operands) {
  if (precision == 3) {
    ((at = put_number_at<3>(at, operands)), ...);
    return at;
  }
  const double values[] = {operands...};
  return put_numbers(at, values, sizeof...(Operands), precision);
}
inline void put_number(Buffer &out, double value) {
  put_number(out, value, ps_state.precision);
}
void put_int(Buffer &out, long long value);
// The same at at, which has 24 bytes; returns the end.
char *put_int(char *at, long long value);
// The line "n op", through the emitter.
int int_line(int n, const char *op, std::size_t op_length);

// "[ " each value with one blank after it "] ".
void put_array(Buffer &out, const double *values, int count);

// The PostScript string literal of text: "(" escaped text ") ".
void put_literal(Buffer &out, const char *text);
// The same at at, for a text of length bytes (no NUL among them), with
// literal_room(length) bytes of room; returns the end.
char *put_literal(char *at, const char *text, std::size_t length);
inline std::size_t literal_room(std::size_t length) { return 2 * length + 3; }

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
bool finite(const double *numbers, int count);
inline bool finite(std::initializer_list<double> numbers) {
  // x - x is 0 for a finite x and NaN for an infinity or a NaN: one test
  // for all of them.
  double sum = 0;
  for (double n : numbers) sum += n - n;
  if (sum == 0) return true;
  ps_error = PS_ERR_ARGUMENT;
  return false;
}

// A text argument the call cannot do without is missing.
inline bool missing(const char *text) {
  if (text) return false;
  ps_error = PS_ERR_ARGUMENT;
  return true;
}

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
  // kSize while the block takes text: 0 without a stream, and after a
  // failed write, for then every later text fails too.
  std::size_t limit = 0;
  bool failed = false;
};
extern OutputBlock output_block;

// A token and its separator (none for '\0'), as the file writer takes them.
inline bool file_write_token(const char *bytes, std::size_t length, char separator) {
  OutputBlock &block = output_block;
  if (block.used + length + 1 > block.limit)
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

// --- Lines stored in place -------------------------------------------------------

// Whether the emitter would do nothing with a token but append it to the
// output block: a document is open, the library's own file writer takes the
// text, and no page set-up is owed.
inline bool writes_to_block() {
  ps_writer_fn writer = ps_state.ps_writer;
  return ps_state.is_open == 1 && (!writer || writer == ps_file_writer) && !page_setup_owed;
}

// The output block's tail for most bytes, or nullptr when it cannot take
// text now; a full block is handed over first.
inline char *block_tail(std::size_t most) {
  OutputBlock &block = output_block;
  if (block.used + most <= block.limit) return block.data + block.used;
  return block_room(most);
}

// The output block's tail for a line of at most most bytes and its
// newline, or nullptr when the line must go through the emitter.
inline char *line_in_block(std::size_t most) {
  // A page's owed set-up comes before its first token, as the emitter
  // writes it; then the line may still go in place.
  if (page_setup_owed && ps_state.is_open == 1) write_page_setup();
  return writes_to_block() ? block_tail(most + 1) : nullptr;
}

// Ends a line built in the output block at end: its newline, and the error
// word as the emitter would leave it.
inline int stored_line(char *end) {
  *end = '\n';
  output_block.used = static_cast<std::size_t>(end + 1 - output_block.data);
  ps_error = PS_OK;
  return 1;
}

// The line that build(at) writes at at, in at most most bytes, returning
// its end: straight in the output block when the emitter would only append
// it there, else in a pooled line written as one token and its newline.
template <class Build>
int write_line(std::size_t most, Build build) {
  if (char *at = line_in_block(most)) return stored_line(build(at));
  Line line;
  if (char *at = line->room(most)) line->commit(static_cast<std::size_t>(build(at) - at));
  return emit_line(*line);
}

// The lines of one call.  Whether the emitter would only append them to the
// output block is asked once, when the run begins, and the run then takes
// room in the block for its usual lines: each line is stored there, the
// bytes the emitter would have written, and the block and the error word
// are brought up to date when the run ends, as the emitter would have left
// them.  Otherwise each line goes through the emitter as a token and its
// newline, as the writer contract has it.  Nothing else may write while a
// run is open.
class Run {
 public:
  VELDRIS_INLINE Run() : direct_(writes_to_block()) {
    if (direct_) take_room(kRoom);
  }
  VELDRIS_INLINE ~Run() { end(); }
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

  template <std::size_t N>
  VELDRIS_INLINE int line(const char (&text)[N]) {
    static_assert(N <= kLineRoom, "a run's lines are short");
    if (char *at = room(N)) {
      std::memcpy(at, text, N - 1);
      return stored(at + N - 1);
    }
    return emit_token(text, N - 1, '\n');
  }

  // "operands op", as operator_line writes it; the operands are finite.
  template <std::size_t N, class... Operands>
  VELDRIS_INLINE int operator_line(const char (&op)[N], Operands... operands) {
    static_assert(sizeof...(Operands) <= 6 && N <= 32, "a run's lines are short");
    if (char *at = room(sizeof...(Operands) * number_room_ + N)) {
      at = put_each_operand(at, precision_, operands...);
      std::memcpy(at, op, N - 1);
      return stored(at + N - 1);
    }
    const double values[] = {operands...};
    return veldris::operator_line(values, static_cast<int>(sizeof...(Operands)), nullptr, op,
                                  N - 1);
  }

  // "n op".
  template <std::size_t N>
  int count_line(int n, const char (&op)[N]) {
    static_assert(24 + N <= kLineRoom, "a run's lines are short");
    if (char *at = room(24 + N)) {
      at = put_int(at, n);
      *at++ = ' ';
      std::memcpy(at, op, N - 1);
      return stored(at + N - 1);
    }
    return int_line(n, op, N - 1);
  }

 private:
  static constexpr std::size_t kRoom = 4096;  // the room a run takes at a time
  // At the usual precisions, the most any line of a run takes: six
  // operands, the operator and the newline.
  static constexpr std::size_t kLineRoom = 2048;
  static_assert(6 * (316 + 9 + 1) + 32 <= kLineRoom && kLineRoom <= kRoom, "room for a line");

  // Room for most bytes, a line and its newline, or nullptr when the line
  // must go through the emitter.
  VELDRIS_INLINE char *room(std::size_t most) {
    if (at_ < safe_) return at_;  // room for any line
    if (most <= static_cast<std::size_t>(end_ - at_)) return at_;
    if (!direct_) return nullptr;
    // The run's place is never handed to anything it calls, so that its
    // cursor can stay in registers.
    most = most < kRoom ? kRoom : most;
    set_room(more_room(start_, at_, most), most);
    return at_;
  }
  // Hands the lines from start to at to the block and takes room for most
  // bytes more.
  static char *more_room(const char *start, char *at, std::size_t most);
  VELDRIS_INLINE void take_room(std::size_t most) { set_room(block_tail(most), most); }
  VELDRIS_INLINE void set_room(char *at, std::size_t most) {
    start_ = at_ = at;
    end_ = at ? at + most : nullptr;
    bool usual = static_cast<unsigned>(precision_) <= 9;
    safe_ = at && usual ? end_ - kLineRoom + 1 : at;
  }
  VELDRIS_INLINE int stored(char *end) {
    *end = '\n';
    at_ = end + 1;
    return 1;
  }
  // Hands the lines stored so far to the block.
  VELDRIS_INLINE void end() { hand_over(start_, at_); }
  VELDRIS_INLINE static void hand_over(const char *start, char *at) {
    if (at != start) {
      assert(output_block.data + output_block.used == start);
      output_block.used = static_cast<std::size_t>(at - output_block.data);
      ps_error = PS_OK;
    }
  }

  bool direct_;
  char *start_ = nullptr;  // the block's end when the room was taken
  char *at_ = nullptr;     // where the next line goes
  char *end_ = nullptr;    // the end of the room
  char *safe_ = nullptr;   // any line of the run fits before it
  // The precision, read once: the stores of the lines could be taken to
  // change it.
  int precision_ = ps_state.precision;
  std::size_t number_room_ = number_room(precision_) + 1;
};

template <std::size_t N>
int fixed_line(const char (&text)[N]) {
  return Run().line(text);
}

template <std::size_t N, class... Operands>
int operator_line(const char (&op)[N], Operands... operands) {
  if (!finite({operands...})) return 0;
  return Run().operator_line(op, operands...);
}

}  // namespace veldris
