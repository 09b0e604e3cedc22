// The usual numbers: a few decimals of a moderate value, formatted by
// groups of three digits.  Inline, so that the lines of the default
// precision are built without a call per number.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veldris {

// --- Digits in groups of three ----------------------------------------------------

// Every value below 1000 as three digits with leading zeros and a blank
// ("007 "), for the groups inside a number and the last one; as its digits
// alone with their count in the fourth byte ("7"), for the group that
// begins a number; and as its digits and the point ("7."), for the whole
// part of a number with decimals.  Each entry is stored whole, four bytes at
// once, and the next store covers the bytes that are not part of the
// number: a number may store up to three bytes past its end, which the
// room it is given allows for.
struct Groups {
  char padded[1000][4] = {};
  char leading[1000][4] = {};
  char pointed[1000][4] = {};
  unsigned char pointed_length[1000] = {};
  constexpr Groups() {
    for (int v = 0; v < 1000; ++v) {
      const char d[3] = {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10),
                         static_cast<char>('0' + v % 10)};
      int count = v >= 100 ? 3 : v >= 10 ? 2 : 1;
      for (int i = 0; i < 3; ++i) padded[v][i] = d[i];
      padded[v][3] = ' ';
      for (int i = 0; i < count; ++i) leading[v][i] = pointed[v][i] = d[3 - count + i];
      leading[v][3] = static_cast<char>(count);
      pointed[v][count] = '.';
      pointed_length[v] = static_cast<unsigned char>(count + 1);
    }
  }
};
inline constexpr Groups kGroups;

inline char *put_group(char *at, uint32_t group) {
  std::memcpy(at, kGroups.padded[group], 4);
  return at + 3;
}

// The decimal digits of value, without leading zeros.
char *put_long_whole(char *at, uint64_t value);  // 1000 and above

inline char *put_whole(char *at, uint64_t value) {
  if (value >= 1000) return put_long_whole(at, value);
  std::memcpy(at, kGroups.leading[value], 4);
  return at + kGroups.leading[value][3];
}

// The same and the point.
inline char *put_whole_and_point(char *at, uint64_t value) {
  if (value >= 1000) {
    at = put_long_whole(at, value);
    *at = '.';
    return at + 1;
  }
  std::memcpy(at, kGroups.pointed[value], 4);
  return at + kGroups.pointed_length[value];
}

inline constexpr uint64_t power_of_ten(int n) { return n == 0 ? 1 : 10 * power_of_ten(n - 1); }

// The P decimals of fraction (below 10^P), with leading zeros, and a blank.
template <int P>
inline char *put_decimals(char *at, uint32_t fraction) {
  // Padded on the right to whole groups; the padding lies past the end.
  constexpr int kGroupCount = (P + 2) / 3;
  uint32_t padded = fraction * static_cast<uint32_t>(power_of_ten(3 * kGroupCount - P));
  char *group = at;
  if constexpr (kGroupCount == 3) group = put_group(group, padded / 1000000);
  if constexpr (kGroupCount >= 2) group = put_group(group, padded / 1000 % 1000);
  put_group(group, kGroupCount == 1 ? padded : padded % 1000);
  // A last group of three digits brings its own blank.
  if constexpr (P % 3 != 0) at[P] = ' ';
  return at + P + 1;
}

// The usual case: a few decimals of a moderate value.  The magnitude is
// scaled by 10^P and by 1024 in one multiplication, exact but for its
// rounding, and below 2^53 that rounding is at most half a unit: half a
// 1024th of the last decimal.  So unless the scaled value's 1024ths of a
// decimal come to 511 or 512 (the value lies within 2^-10 of a tie), adding
// half a decimal and dropping the 1024ths rounds it as the exact value
// rounds, and the digits are those of "%.*f".  Written with a blank after
// them.  Anything else (ties and near-ties, large values) is left to
// to_chars: nullptr.
inline constexpr double kFastLimit = 9007199254740992.0;  // 2^53, of the value times 10^P * 1024

template <int P>
inline char *put_usual(char *at, double value) {
  double scaled = std::fabs(value) * static_cast<double>(power_of_ten(P) * 1024);
  if (!(scaled < kFastLimit)) return nullptr;
  auto fine = static_cast<uint64_t>(static_cast<int64_t>(scaled));
  if ((fine & 1023) - 511 <= 1) return nullptr;
  uint64_t digits = (fine + 512) >> 10;
  *at = '-';
  at += std::signbit(value);
  uint64_t integer = digits / power_of_ten(P);
  if constexpr (P == 0) {
    at = put_whole(at, integer);
    *at = ' ';
    return at + 1;
  } else {
    at = put_whole_and_point(at, integer);
    return put_decimals<P>(at, static_cast<uint32_t>(digits - integer * power_of_ten(P)));
  }
}

// Where the usual formatter cannot prove its digits: the exact ones.
char *put_exact_number(char *at, double value, int precision);

// The value and a blank, at P decimals.
template <int P>
inline char *put_number_at(char *at, double value) {
  if (char *end = put_usual<P>(at, value)) return end;
  at = put_exact_number(at, value, P);
  *at = ' ';
  return at + 1;
}

// Each value and a blank, at P decimals.
template <int P>
inline char *put_numbers_at(char *at, const double *values, std::size_t count) {
  // Lines have a few operands, their count known where the line is built.
#if defined(__GNUC__)
#pragma GCC unroll 6
#endif
  for (std::size_t i = 0; i < count; ++i) at = put_number_at<P>(at, values[i]);
  return at;
}

}  // namespace veldris
