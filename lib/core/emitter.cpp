// The token emitter: the only code that hands text to the output callback.
#include "core/emitter.h"

#include <cassert>
#include <new>

#include "core/buffer.h"
#include "core/line_fold.h"
#include "core/literal.h"
#include "core/number_format.h"
#include "core/output.h"
#include "core/page_setup.h"
#include "core/run.h"

using namespace veldris;

namespace veldris {

VELDRIS_THREAD_LOCAL PageSetup owed_page_setup = nullptr;
VELDRIS_THREAD_LOCAL PageSetup page_geometry = nullptr;

// A token and its separator.  With the library's own file writer the two
// go straight into the output block; any other writer gets them as two
// texts, as the writer contract says.
int emit_token(const char *text, std::size_t length, char separator) {
  if (ps_state.is_open != 1) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (owed_page_setup) write_owed_page_setup();
  ps_writer_fn write = ps_state.ps_writer ? ps_state.ps_writer : ps_file_writer;
  bool failed;
  if (write == ps_file_writer) {
    failed = !file_write_token(text, length, separator);
  } else {
    failed = write(text) != 0;
    if (!failed && separator != '\0') {
      const char alone[2] = {separator, '\0'};
      failed = write(alone) != 0;
    }
  }
  ps_error = failed ? PS_ERR_WRITE : PS_OK;
  return failed ? 0 : 1;
}

int emit_text(const char *text, std::size_t length) {
  return emit_token(text, length, ps_state.separator);
}

}  // namespace veldris

extern "C" int ps_emit(const char *text) {
  if (missing(text)) return 0;
  return emit_text(text, std::strlen(text));
}

extern "C" int ps_emit_line(const char *text) {
  ps_state.separator = '\n';
  int written = ps_emit(text);
  ps_state.separator = ' ';
  return written;
}

extern "C" void ps_emit_numbers(const double *values, int count) {
  if (count > 0 && !values) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  if (!finite(values, count)) return;
  for (int i = 0; i < count; ++i) {
    Line number;
    put_number(*number, values[i]);
    emit(*number);
  }
}

extern "C" int ps_emit_char(int c) {
  const char token[2] = {static_cast<char>(c & 0xff), '\0'};
  return ps_emit(token);
}

extern "C" void ps_emit_string(const char *text) {
  if (missing(text)) return;
  Line literal;
  put_literal(*literal, text);
  // A long text's literal in lines, as a long line is folded.
  fold_lines(*literal);
  emit(*literal);
}

namespace veldris {

int int_line(int n, const char *op, std::size_t op_length) {
  return write_line(24 + 1 + op_length, [&](char *at) {
    at = put_int(at, n);
    *at++ = ' ';
    std::memcpy(at, op, op_length);
    return at + op_length;
  });
}

int operator_line(const double *operands, int count, const double *matrix, const char *op,
                  std::size_t op_length) {
  if (!finite(operands, count) || (matrix && !finite(matrix, 6))) return 0;
  auto numbers = static_cast<std::size_t>(count) + (matrix ? 6 : 0);
  return write_line(numbers * (number_room() + 1) + 4 + op_length, [&](char *at) {
    at = put_operands(at, operands, static_cast<std::size_t>(count));
    if (matrix) {
      std::memcpy(at, "[ ", 2);
      at = put_operands(at + 2, matrix, 6);
      std::memcpy(at, "] ", 2);
      at += 2;
    }
    std::memcpy(at, op, op_length);
    return at + op_length;
  });
}

}  // namespace veldris

namespace {

int caller_operator(std::initializer_list<double> operands, const char *op) {
  if (missing(op)) return 0;
  return operator_line(operands.begin(), static_cast<int>(operands.size()), nullptr, op,
                       std::strlen(op));
}

}  // namespace

extern "C" int ps_op1(double v, const char *op) { return caller_operator({v}, op); }

extern "C" int ps_op2(double x, double y, const char *op) { return caller_operator({x, y}, op); }

extern "C" int ps_op5(double a, double b, double c, double d, double e,
                      const char *op) {
  return caller_operator({a, b, c, d, e}, op);
}

namespace veldris {

namespace {

bool writable(const Buffer &text) {
  if (text.refused()) ps_error = PS_ERR_ARGUMENT;
  return text.ok();
}

}  // namespace

int emit(const Buffer &token) {
  return writable(token) ? emit_text(token.c_str(), token.size()) : 0;
}

int emit_folded(const char *text, std::size_t length) {
  Line folded;
  folded->append(text, length);
  fold_lines(*folded);
  if (!folded->ok()) {
    ps_error = PS_ERR_MEMORY;
    return 0;
  }
  return emit_token(folded->c_str(), folded->size(), '\n');
}

int emit_line(const Buffer &line) {
  if (!writable(line)) return 0;
  if (line.size() > kLongestLine && has_long_line(line.data(), line.size()))
    return emit_folded(line.data(), line.size());
  return emit_token(line.c_str(), line.size(), '\n');
}

int emit_verbatim(const Buffer &lines) {
  return writable(lines) ? emit_token(lines.c_str(), lines.size(), '\n') : 0;
}

}  // namespace veldris
