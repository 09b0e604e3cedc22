// The one number formatter of the library, and the array form built on it.
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/internal.h"

namespace veldris {

namespace {

// --- Digits in groups of three ----------------------------------------------------

// Every value below 1000 as three digits with leading zeros ("007"), for
// the groups inside a number, and as its digits alone ("7"), for the group
// that begins one, with their count in the fourth byte.  Each entry is
// stored whole, four bytes at once, and the next store covers the bytes
// that are not part of the number: a number may store up to three bytes
// past its end, which the room it is given allows for.
struct Groups {
  char padded[1000][4] = {};
  char leading[1000][4] = {};
  constexpr Groups() {
    for (int v = 0; v < 1000; ++v) {
      const char d[3] = {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10),
                         static_cast<char>('0' + v % 10)};
      int count = v >= 100 ? 3 : v >= 10 ? 2 : 1;
      for (int i = 0; i < 3; ++i) padded[v][i] = d[i];
      for (int i = 0; i < count; ++i) leading[v][i] = d[3 - count + i];
      leading[v][3] = static_cast<char>(count);
    }
  }
};
constexpr Groups kGroups;

inline char *put_group(char *at, uint32_t group) {
  std::memcpy(at, kGroups.padded[group], 4);
  return at + 3;
}

// The decimal digits of value, without leading zeros.
char *put_whole(char *at, uint64_t value);

__attribute__((noinline)) char *put_long_whole(char *at, uint64_t value) {
  return put_group(put_whole(at, value / 1000), static_cast<uint32_t>(value % 1000));
}

inline char *put_whole(char *at, uint64_t value) {
  if (value >= 1000) return put_long_whole(at, value);
  std::memcpy(at, kGroups.leading[value], 4);
  return at + kGroups.leading[value][3];
}

constexpr uint64_t power_of_ten(int n) { return n == 0 ? 1 : 10 * power_of_ten(n - 1); }

// The point and the P decimals of fraction (below 10^P), with leading zeros.
template <int P>
char *put_decimals(char *at, uint32_t fraction) {
  if constexpr (P == 0) {
    return at;
  } else {
    *at = '.';
    // Padded on the right to whole groups; the padding lies past the end.
    constexpr int kGroupCount = (P + 2) / 3;
    uint32_t padded = fraction * static_cast<uint32_t>(power_of_ten(3 * kGroupCount - P));
    char *group = at + 1;
    if constexpr (kGroupCount == 3) group = put_group(group, padded / 1000000);
    if constexpr (kGroupCount >= 2) group = put_group(group, padded / 1000 % 1000);
    put_group(group, kGroupCount == 1 ? padded : padded % 1000);
    return at + 1 + P;
  }
}

// The usual case: a few decimals of a moderate value.  The magnitude is
// scaled by 10^P and by 1024 in one multiplication, exact but for its
// rounding, and below 2^53 that rounding is at most half a unit: half a
// 1024th of the last decimal.  So unless the scaled value's 1024ths of a
// decimal come to 511 or 512 (the value lies within 2^-10 of a tie), adding
// half a decimal and dropping the 1024ths rounds it as the exact value
// rounds, and the digits are those of "%.*f".  Anything else (ties and
// near-ties, large values) is left to to_chars: nullptr.
constexpr double kFastLimit = 9007199254740992.0;  // 2^53, of the value times 10^P * 1024

template <int P>
char *put_usual(char *at, double value) {
  double scaled = std::fabs(value) * static_cast<double>(power_of_ten(P) * 1024);
  if (!(scaled < kFastLimit)) return nullptr;
  auto fine = static_cast<uint64_t>(static_cast<int64_t>(scaled));
  if ((fine & 1023) - 511 <= 1) return nullptr;
  uint64_t digits = (fine + 512) >> 10;
  *at = '-';
  at += std::signbit(value);
  uint64_t integer = digits / power_of_ten(P);
  at = put_whole(at, integer);
  return put_decimals<P>(at, static_cast<uint32_t>(digits - integer * power_of_ten(P)));
}

// Where the usual formatter cannot prove its digits: the exact ones.
char *put_exact_number(char *at, double value, int precision) {
  return std::to_chars(at, at + number_room(precision), value, std::chars_format::fixed,
                       precision)
      .ptr;
}

// Each value and a blank, at P decimals.
template <int P>
char *put_numbers_at(char *at, const double *values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char *end = put_usual<P>(at, values[i]);
    at = end ? end : put_exact_number(at, values[i], P);
    *at++ = ' ';
  }
  return at;
}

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
  if (!std::isfinite(value)) {
    out.refuse();
    return;
  }
  // Written with its blank, which is then left out.
  if (char *at = out.room(number_room(precision) + 1))
    out.commit(static_cast<std::size_t>(put_numbers(at, &value, 1, precision) - 1 - at));
}

void put_int(Buffer &out, long long value) {
  // A sign and twenty digits at most, and the bytes a group may store past
  // its end.
  char *at = out.room(24);
  if (!at) return;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char *end = at;
  *end = '-';
  end = put_whole(end + (value < 0), magnitude);
  out.commit(static_cast<std::size_t>(end - at));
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
