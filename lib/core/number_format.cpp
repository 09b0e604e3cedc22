// The one number formatter of the library, and the array form built on it.
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/buffer.h"

namespace veldris {

char *put_long_whole(char *at, uint64_t value) {
  return put_group(put_whole(at, value / 1000), static_cast<uint32_t>(value % 1000));
}

// Where the usual formatter cannot prove its digits: the exact ones.
char *put_exact_number(char *at, double value, int precision) {
  return std::to_chars(at, at + number_room(precision), value, std::chars_format::fixed,
                       precision)
      .ptr;
}

namespace {

using NumbersFormat = char *(*)(char *, const double *, std::size_t);
constexpr NumbersFormat kNumbersAt[] = {
    put_numbers_at<0>, put_numbers_at<1>, put_numbers_at<2>, put_numbers_at<3>,
    put_numbers_at<4>, put_numbers_at<5>, put_numbers_at<6>, put_numbers_at<7>,
    put_numbers_at<8>, put_numbers_at<9>};
constexpr int kUsualPrecisions = sizeof kNumbersAt / sizeof kNumbersAt[0];

}  // namespace

char *put_numbers(char *at, const double *values, std::size_t count, int precision) {
  if (precision < 0) precision = 6;
  if (precision < kUsualPrecisions) return kNumbersAt[precision](at, values, count);
  for (std::size_t i = 0; i < count; ++i) {
    at = put_exact_number(at, values[i], precision);
    *at++ = ' ';
  }
  return at;
}

void put_number(Buffer &out, double value, int precision) {
  if (!writable(value)) {
    out.refuse();
    return;
  }
  // Written with its blank, which is then left out.
  if (char *at = out.room(number_room(precision) + 1))
    out.commit(static_cast<std::size_t>(put_numbers(at, &value, 1, precision) - 1 - at));
}

char *put_int(char *at, long long value) {
  // A sign and twenty digits at most, and the bytes a group may store past
  // its end: 24 bytes.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  *at = '-';
  return put_whole(at + (value < 0), magnitude);
}

void put_int(Buffer &out, long long value) {
  if (char *at = out.room(24)) out.commit(static_cast<std::size_t>(put_int(at, value) - at));
}

void put_array(Buffer &out, const double *values, int count) {
  out.append("[ ");
  if (count > 0) {
    // The numbers, each with its blank, formatted at once.
    for (int i = 0; i < count; ++i)
      if (!writable(values[i])) return out.refuse();
    int precision = ps_state.precision;
    auto many = static_cast<std::size_t>(count);
    if (char *at = out.room(many * (number_room(precision) + 1)))
      out.commit(static_cast<std::size_t>(put_numbers(at, values, many, precision) - at));
  }
  out.append("] ");
}

bool finite(const double *numbers, int count) {
  for (int i = 0; i < count; ++i)
    if (!writable(numbers[i])) {
      ps_error = PS_ERR_ARGUMENT;
      return false;
    }
  return true;
}


double as_written(double value) {
  if (!writable(value)) return value;
  // A whole number below 2^53 is written with all its digits and read back
  // as itself, at any precision: no need to format it.
  if (std::fabs(value) < 9007199254740992.0 &&
      value == static_cast<double>(static_cast<long long>(value)))
    return value;
  char text[400];
  int precision = ps_state.precision;
  if (precision < 0) precision = 6;
  char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                            precision > 300 ? 300 : precision)
                  .ptr;
  double read = value;
  std::from_chars(text, end, read);
  return read;
}

}  // namespace veldris

using namespace veldris;

extern "C" char *ps_format_array(const double *values, int count, char *out,
                                 size_t out_size) {
  if (!out) return nullptr;
  if (out_size) out[0] = '\0';
  if (!values && count > 0) return nullptr;
  Line line;
  put_array(*line, values, count);
  if (!line->ok() || line->size() >= out_size) return nullptr;
  std::memcpy(out, line->c_str(), line->size() + 1);
  return out;
}
