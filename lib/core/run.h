// Lines stored in place: the output block's tail filled straight by the
// calls that write with the library's own file writer.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>

#include "core/always_inline.h"
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/line_fold.h"
#include "core/number_format.h"
#include "core/output.h"
#include "core/page_setup.h"
#include "veldris.h"

namespace veldris {

// Whether the emitter would do nothing with a token but append it to the
// output block: a document is open, the library's own file writer takes the
// text, and no page set-up is owed.
inline bool writes_to_block() {
  ps_writer_fn writer = ps_state.ps_writer;
  return ps_state.is_open == 1 && (!writer || writer == ps_file_writer) && !owed_page_setup;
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
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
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

// Ends a line of text built in the output block's tail up to end, as
// stored_line does; a line past the conventions' length is folded as
// emit_line folds it.
inline int stored_text_line(char *end) {
  char *start = output_block.data + output_block.used;
  if (__builtin_expect(end - start > static_cast<std::ptrdiff_t>(kLongestLine), 0))
    return emit_folded(start, static_cast<std::size_t>(end - start));
  return stored_line(end);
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

// The same for a line of text, which may be long: folded on its way out as
// emit_line folds it.  build may refuse the line by returning nullptr:
// nothing is written then.
template <class Build>
VELDRIS_INLINE int write_folded_line(std::size_t most, Build build) {
  if (char *at = line_in_block(most)) {
    char *end = build(at);
    return end ? stored_text_line(end) : 0;
  }
  Line line;
  char *at = line->room(most);
  if (!at) return emit_line(*line);
  char *end = build(at);
  if (!end) return 0;
  line->commit(static_cast<std::size_t>(end - at));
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

// A fixed line of the library's own, its length known when compiled, so
// that with the library's own file writer it is a few stores into the
// output block.
template <std::size_t N>
int fixed_line(const char (&text)[N]) {
  return Run().line(text);
}

// "operands op", the operands at the current precision.
template <std::size_t N, class... Operands>
int operator_line(const char (&op)[N], Operands... operands) {
  if (!finite({operands...})) return 0;
  return Run().operator_line(op, operands...);
}

}  // namespace veldris
