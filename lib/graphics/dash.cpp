// Dash patterns: a table of ten, selected by index and scale.
#include "core/buffer.h"
#include "core/emitter.h"
#include "core/number_format.h"

using namespace veldris;

extern "C" {

VELDRIS_THREAD_LOCAL ps_dash_entry ps_dash_table[PS_DASH_PATTERNS] = {
    {{0, 0, 0, 0, 0, 0}, 0},  // solid
    {{1, 0, 0, 0, 0, 0}, 1},
    {{3, 1, 0, 0, 0, 0}, 2},
    {{1, 3, 0, 0, 0, 0}, 2},
    {{3, 1, 1, 1, 0, 0}, 4},
    {{3, 3, 1, 3, 0, 0}, 4},
    {{3, 3, 3, 3, 1, 3}, 6},
    {{3, 3, 1, 3, 1, 3}, 6},
    {{0, 0, 0, 0, 0, 0}, 0},
    {{0, 0, 0, 0, 0, 0}, 0},
};

int ps_setdash(const double *lengths, int count, double offset) {
  if (count > 0 && !lengths) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  // The interpreter takes no negative length, and no lengths that are all
  // 0 as written: neither would be a pattern of dashes and gaps.
  bool some_length = false;
  for (int i = 0; i < count; ++i) {
    if (lengths[i] < 0) {
      ps_error = PS_ERR_ARGUMENT;
      return 0;
    }
    some_length = some_length || !written_as_zero(lengths[i]);
  }
  if (count > 0 && !some_length) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  Line line;
  put_array(*line, lengths, count);
  put_number(*line, offset);
  line->append(" setdash");
  return emit_line(*line);
}

void ps_set_dash(int index, double scale, double offset) {
  if (index < 0 || index >= PS_DASH_PATTERNS) return;
  // The lengths are those of the entry made larger or smaller: a scale of
  // 0 or below would make them all 0, or negative.
  if (!(scale > 0) || !finite({scale})) {
    ps_error = PS_ERR_ARGUMENT;
    return;
  }
  const ps_dash_entry &entry = ps_dash_table[index];
  double scaled[6];
  for (int i = 0; i < 6; ++i) scaled[i] = static_cast<double>(entry.lengths[i]) * scale;
  ps_setdash(scaled, entry.count < 6 ? entry.count : 6, offset);
}

int ps_define_dash(int index, const double *lengths, int count) {
  if (index < 0 || index >= PS_DASH_PATTERNS) return 0;
  if (count > 6) count = 6;
  if (count > 0 && !lengths) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  ps_dash_entry &entry = ps_dash_table[index];
  for (int i = 0; i < count; ++i) entry.lengths[i] = static_cast<float>(lengths[i]);
  entry.count = static_cast<int16_t>(count);
  return 1;
}

}  // extern "C"
