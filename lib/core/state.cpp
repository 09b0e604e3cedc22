// The thread's library state, its error word and the setters of the modes.
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"

#include <cstdint>
#include <cstring>

using namespace veldris;

namespace {

// The modes every opening resets; their values at program start are the same.
constexpr void reset_modes(ps_state_t &s) {
  s.draw_mode = 1;
  s.fill_mode = 0;
  s.pattern = 1;
  s.pattern_on_fill = 1;
  s.pattern_on_stroke = 0;
  s.keep_path = 0;
  s.eoj_char = 4;
  s.loop_depth = 0;
  s.separator = ' ';
  s.copies = 1;
  s.inverted_y = 0;
  s.orientation = 1;
  s.page_height = 792;
}

// Computed at compile time, so the state of every thread holds its initial
// values before any of its code runs.
constexpr ps_state_t initial_state() {
  ps_state_t s{};
  reset_modes(s);
  s.ps_writer = ps_file_writer;
  s.default_output_name = "DEFAULT.PS";
  s.precision = 3;
  s.header_line = "%!PS-Adobe-2.0";
  s.eps_version = "EPSF-1.2";
  return s;
}

}  // namespace

extern "C" {

VELDRIS_THREAD_LOCAL ps_state_t ps_state = initial_state();

VELDRIS_THREAD_LOCAL int16_t ps_error = PS_OK;

void ps_reset_modes(void) { reset_modes(ps_state); }

int ps_set_output(const char *name) {
  return store_text(&ps_state.output_name, name) ? 1 : 0;
}

void ps_set_writer(ps_writer_fn writer) {
  ps_state.ps_writer = writer ? writer : ps_file_writer;
}

void ps_set_sink(ps_sink_fn sink, void *context) {
  ps_state.sink = sink;
  ps_state.sink_context = sink ? context : nullptr;
}

void ps_set_precision(int n) {
  // The interpreter's scanner takes numbers of a few hundred characters at
  // most, and near the largest reals it rounds past them from 28 decimals
  // on; no double has more than 17 significant digits to show anyway.
  if (n > kMostDecimals || n < INT16_MIN) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  ps_state.precision = static_cast<int16_t>(n);
}

void ps_set_eoj_char(int c) {
  // The character stands after the trailer, outside any comment: only one
  // the interpreter passes over can stand there.  That is the end-of-job
  // control character (4) and the white-space characters; 0 writes none.
  auto low = static_cast<unsigned char>(c);
  if (low != 0 && low != 4 && low != ' ' && !std::strchr("\t\n\f\r", low)) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  ps_state.eoj_char = low;
}

void ps_set_keep_path(int flag) { ps_state.keep_path = flag ? 1 : 0; }

void ps_set_pattern_use(int on_stroke, int on_fill) {
  ps_state.pattern_on_stroke = static_cast<int16_t>(on_stroke);
  ps_state.pattern_on_fill = static_cast<int16_t>(on_fill);
}

void ps_set_fill(int mode) { ps_state.fill_mode = static_cast<int16_t>(mode); }

void ps_set_pattern(int n) {
  // Only the prolog's sixteen patterns exist; "sp" fails on any other.
  if (n < 0 || n > 15) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (n == 1 && ps_state.pattern != 1) ps_setpattern(1);
  ps_state.pattern = static_cast<int16_t>(n);
}

int ps_set_pixel_lock(int n) {
  Line line;
  line->append("/pxlk ");
  put_int(*line, n);
  line->append(" def");
  return emit_line(*line);
}

void ps_set_copies(int n) {
  // The count is kept in 16 bits: a larger one would be written wrapped.
  if (n < 0 || n > INT16_MAX) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  ps_state.copies = static_cast<int16_t>(n);
}

}  // extern "C"
