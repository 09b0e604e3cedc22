// The one number formatter of the library, and the array form built on it.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/internal.h"

namespace veldris {

namespace {

const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of decimal digits of value (1 for 0): from the position of
// its highest bit, corrected by one comparison.
int digit_count(uint64_t value) {
  static constexpr uint64_t kPowers[] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};
  int bits = 64 - __builtin_clzll(value | 1);
  int guess = (bits * 1233) >> 12;  // 1233 / 4096 is just above log10(2)
  return guess + (value >= kPowers[guess]);
}

// Writes the decimal digits of value backwards, two at a time, ending at
// end; returns where they begin.
inline char *put_digits(char *end, uint64_t value) {
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kFastPrecision = 9;
constexpr double kFastLimit = 8796093022208.0;  // 2^43

// The usual case: a few decimals of a moderate value.  The magnitude scaled
// by 10^precision is exact but for the multiplication's rounding, at most
// half a unit in the last place: below 2^43 that is 2^-11.  A scaled value
// whose fraction lies farther than 2^-10 from one half therefore rounds as
// the exact one does, and its digits are those of "%.*f".  Anything else
// (ties and near-ties, large values, many decimals) is left to to_chars.
bool put_usual_number(Buffer &out, double value, int precision) {
  if (precision > kFastPrecision) return false;
  double scaled = std::fabs(value) * kPowersOfTen[precision];
  if (!(scaled < kFastLimit)) return false;
  auto whole = static_cast<uint64_t>(scaled);
  double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) < 0x1p-10) return false;
  uint64_t digits = whole + (fraction > 0.5 ? 1 : 0);

  // Written from the right, two digits at a time where they fit: the
  // decimals, the point, the integer part (at least one digit).
  int total = digit_count(digits);
  int integer_digits = total > precision ? total - precision : 1;
  bool negative = std::signbit(value);
  auto length = static_cast<std::size_t>(negative + integer_digits + (precision ? precision + 1 : 0));
  char *at = out.room(length);
  if (!at) return true;
  char *write = at + length;
  int decimals = precision;
  for (; decimals >= 2; decimals -= 2, digits /= 100) {
    write -= 2;
    std::memcpy(write, kPairs + 2 * (digits % 100), 2);
  }
  if (decimals) {
    *--write = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  if (precision) *--write = '.';
  write = put_digits(write, digits);
  if (negative) *--write = '-';
  out.commit(length);
  return true;
}

}  // namespace

void put_number(Buffer &out, double value, int precision) {
  if (!std::isfinite(value)) {
    out.refuse();
    return;
  }
  if (precision < 0) precision = 6;
  if (put_usual_number(out, value, precision)) return;
  // Fixed notation never needs more than the 309 integer digits of the
  // largest double, a sign, a point and the decimals.
  std::size_t most = 312 + static_cast<std::size_t>(precision);
  char *at = out.room(most);
  if (!at) return;
  auto result = std::to_chars(at, at + most, value, std::chars_format::fixed, precision);
  out.commit(static_cast<std::size_t>(result.ptr - at));
}

void put_int(Buffer &out, long long value) {
  char text[24];
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char *first = put_digits(text + sizeof text, magnitude);
  if (value < 0) *--first = '-';
  out.append(first, static_cast<std::size_t>(text + sizeof text - first));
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
