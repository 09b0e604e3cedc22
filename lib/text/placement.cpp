// Text placed left, centred or right on a point, squeezed and turned.
//
// Each call writes one line: the operands in the order the prolog's text
// procedures take them from the stack (the angle deepest, y on top), then
// the procedure, named by the alignment and the form: "l", "lf", "lrot",
// "lrotf", and likewise for "c" and "r".
#include "core/internal.h"

using namespace veldris;

namespace {

bool aligned(int align) {
  if (align == 'l' || align == 'c' || align == 'r') return true;
  ps_error = PS_ERR_ARGUMENT;
  return false;
}

int place(int align, const char *form, const double *angle, const char *text,
          std::initializer_list<double> numbers) {
  if (!aligned(align) || missing(text) || !finite(numbers) ||
      (angle && !finite({*angle})))
    return 0;
  if (angle) ps_emit_numbers(angle, 1);
  ps_emit_string(text);
  ps_emit_numbers(numbers.begin(), static_cast<int>(numbers.size()));
  Line name;
  name->push(static_cast<char>(align)).append(form);
  return emit_line(*name);
}

}  // namespace

extern "C" {

int ps_text(double x, double y, int align, const char *text) {
  if (!aligned(align) || missing(text) || !finite({x, y})) return 0;
  ps_emit_string(text);
  const double point[] = {x, y};
  ps_emit_numbers(point, 2);
  ps_emit_char(align);
  return fixed_line("");
}

int ps_text_fit(double x, double y, int align, double width, const char *text) {
  return place(align, "f", nullptr, text, {width, x, y});
}

int ps_text_rot(double x, double y, int align, double angle, const char *text) {
  return place(align, "rot", &angle, text, {x, y});
}

int ps_text_rotfit(double x, double y, int align, double width, double angle,
                   const char *text) {
  return place(align, "rotf", &angle, text, {width, x, y});
}

}  // extern "C"
