// The columns of the line printer.
#include "text/columns.h"

#include <algorithm>
#include <cstring>

#include "text/column_tables.h"
#include "text/embedded_text.h"
#include "text/utf8.h"
#include "veldris.h"

namespace veldris {

namespace {

// Whether c lies in one of the ranges, by halves.
bool in_ranges(uint32_t c, const uint32_t (*ranges)[2], std::size_t count) {
  if (c < ranges[0][0]) return false;
  auto starts_after = [](uint32_t value, const uint32_t(&range)[2]) { return value < range[0]; };
  const uint32_t(*after)[2] = std::upper_bound(ranges, ranges + count, c, starts_after);
  return c <= after[-1][1];
}

}  // namespace

int char_columns(uint32_t c) {
  // None for a control, a zero-width character, or a mark drawn over the
  // character before it (from U+0300 on): a combining accent, a Hebrew
  // point, a Devanagari virama.  Two for a wide one (East Asian Width W or
  // F): CJK ideographs, kana, Hangul syllables, fullwidth forms, most emoji.
  if (ignorable(c) || (c >= 0x300 && in_ranges(c, kZeroRanges, kZeroRangesCount))) return 0;
  return in_ranges(c, kWideRanges, kWideRangesCount) ? 2 : 1;
}

}  // namespace veldris

using namespace veldris;

extern "C" {

long ps_text_columns(const char *text) {
  if (!text) {
    ps_error = PS_ERR_ARGUMENT;
    return -1;
  }
  ps_error = PS_OK;
  long columns = 0;
  std::size_t length = std::strlen(text);
  if (ps_state.text_bytes) return static_cast<long>(length);
  for_each_char(text, length, [&](uint32_t c) { columns += char_columns(c); });
  return columns;
}

}  // extern "C"
