// The library's one number formatter, and the checks a number passes
// before it is written.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "core/always_inline.h"
#include "core/buffer.h"
#include "core/usual_number.h"
#include "veldris.h"

namespace veldris {

// Room a number may ask for in a line: what the formatter reserves.  Fixed
// notation needs at most the 309 integer digits of the largest double, a
// sign, a point and the decimals; a few bytes more let the formatter store
// whole groups of digits.
inline std::size_t number_room(int precision) {
  return 316 + static_cast<std::size_t>(precision < 6 ? 6 : precision);
}
inline std::size_t number_room() { return number_room(ps_state.precision); }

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

// "[ " each value with one blank after it "] ".
void put_array(Buffer &out, const double *values, int count);

// The most decimals ps_set_precision accepts.
inline constexpr int kMostDecimals = 20;

// The largest magnitude the interpreter's reals (single precision) hold; a
// number beyond it stops the interpreter with a limitcheck when it is read.
inline constexpr double kLargestReal = 3.4028234663852886e38;

// Whether a number can be written: finite, and within the interpreter's
// reals.  A NaN fails the comparison too.
inline bool writable(double value) { return std::fabs(value) <= kLargestReal; }

// For calls that write several tokens of one line: false, with
// PS_ERR_ARGUMENT, when a number cannot be written (not finite, or beyond
// the interpreter's reals), so that no part of the line is written.
bool finite(const double *numbers, int count);
inline bool finite(std::initializer_list<double> numbers) {
  bool all = true;
  for (double n : numbers) all &= writable(n);
  if (all) return true;
  ps_error = PS_ERR_ARGUMENT;
  return false;
}

// The value as the interpreter reads it back: value written at the current
// precision.  For the checks that a factor or a size is not written as 0.
double as_written(double value);
inline bool written_as_zero(double value) {
  return std::fabs(value) < 1 && as_written(value) == 0;
}

}  // namespace veldris
