// The one number formatter of the library, and the array form built on it.
#include <charconv>
#include <cmath>

#include "core/internal.h"

namespace veldris {

void put_number(Buffer &out, double value, int precision) {
  if (!std::isfinite(value)) {
    out.refuse();
    return;
  }
  if (precision < 0) precision = 6;
  // Fixed notation never needs more than the 309 integer digits of the
  // largest double, a sign, a point and the decimals.
  std::size_t most = 312 + static_cast<std::size_t>(precision);
  char *at = out.room(most);
  if (!at) return;
  auto result = std::to_chars(at, at + most, value, std::chars_format::fixed,
                              precision);
  out.commit(static_cast<std::size_t>(result.ptr - at));
}

void put_int(Buffer &out, long long value) {
  char *at = out.room(24);
  if (!at) return;
  auto result = std::to_chars(at, at + 24, value);
  out.commit(static_cast<std::size_t>(result.ptr - at));
}

void put_array(Buffer &out, const double *values, int count) {
  out.append("[ ");
  for (int i = 0; i < count; ++i) put_number(out, values[i]), out.push(' ');
  out.append("] ");
}

bool finite(const double *numbers, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(numbers[i])) {
      ps_error = PS_ERR_ARGUMENT;
      return false;
    }
  return true;
}

bool finite(std::initializer_list<double> numbers) {
  return finite(numbers.begin(), static_cast<int>(numbers.size()));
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
