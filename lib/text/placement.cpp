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

// The bytes of the line in one piece, straight into the output block: what
// the tokens and their separators would write.
int place_direct(LeafLine &line, int align, const char *form, const double *angle,
                 const char *text, std::initializer_list<double> numbers) {
  if (angle) put_number(*line, *angle), line->push(' ');
  put_literal(*line, text);
  line->push(' ');
  for (double n : numbers) put_number(*line, n), line->push(' ');
  line->push(static_cast<char>(align)).append(form);
  if (!*form) line->push(' ');  // the plain form's letter is a token of its own
  return line.finish();
}

std::size_t most_for(const char *text, std::size_t numbers) {
  // Every character escaped at worst, with "(", ") " and the separator; the
  // numbers, the procedure name and their blanks.
  return 2 * std::strlen(text) + 4 + numbers * (number_room() + 1) + 8;
}

int place(int align, const char *form, const double *angle, const char *text,
          std::initializer_list<double> numbers) {
  if (!aligned(align) || missing(text) || !finite(numbers) ||
      (angle && !finite({*angle})))
    return 0;
  LeafLine line(most_for(text, numbers.size() + (angle ? 1 : 0)));
  if (line.direct()) return place_direct(line, align, form, angle, text, numbers);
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
  LeafLine line(most_for(text, 2));
  if (line.direct()) return place_direct(line, align, "", nullptr, text, {x, y});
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
