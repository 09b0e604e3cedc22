// Text placed left, centred or right on a point, squeezed and turned.
//
// Each call writes one line: the operands in the order the prolog's text
// procedures take them from the stack (the angle deepest, y on top), then
// the procedure, named by the alignment and the form: "l", "lf", "lrot",
// "lrotf", and likewise for "c" and "r".
#include <cmath>
#include <cstring>

#include "core/always_inline.h"
#include "core/emitter.h"
#include "core/line_fold.h"
#include "core/literal.h"
#include "core/number_format.h"
#include "core/run.h"
#include "text/embedded_text.h"
#include "text/fonts.h"
#include "text/mixed_text.h"
#include "text/placement.h"
#include "text/text_line.h"

using namespace veldris;

namespace {

bool aligned(int align) {
  if (align == 'l' || align == 'c' || align == 'r') return true;
  ps_error = PS_ERR_ARGUMENT;
  return false;
}

// The bytes of the line in one piece, straight into the output block: what
// the tokens and their separators would write.
template <std::size_t N>
VELDRIS_INLINE char *put_placement(char *at, int align, const char (&form)[N],
                                   const double *angle, const char *text, std::size_t length,
                                   std::initializer_list<double> numbers, bool *beyond) {
  if (angle) at = put_operands(at, angle, 1);
  at = put_literal(at, text, length, beyond);
  *at++ = ' ';
  at = put_operands(at, numbers.begin(), numbers.size());
  *at++ = static_cast<char>(align);
  std::memcpy(at, form, N - 1);
  at += N - 1;
  if (N == 1) *at++ = ' ';  // the plain form's letter is a token of its own
  return at;
}

// A text beyond ASCII: the same line in the instance of the font that
// shows it, the procedure followed by the return to the font.  What goes
// before the literal: the angle of the turned forms.
struct Turn {
  const double *angle;
  void operator()(Buffer &line) const {
    if (angle) put_number(line, *angle), line.push(' ');
  }
};

// What follows it: the numbers and the procedure.
template <std::size_t N>
struct Procedure {
  int align;
  const char (&form)[N];
  std::initializer_list<double> numbers;
  void operator()(Buffer &line, bool glyphwise) const {
    line.push(' ');
    if (char *at = line.room(numbers.size() * (number_room() + 1)))
      line.commit(static_cast<std::size_t>(put_operands(at, numbers.begin(), numbers.size()) - at));
    else
      line.lose();
    if (glyphwise) line.push('/');
    line.push(static_cast<char>(align)).append(form, N - 1);
    if (glyphwise) line.append(" Ueach");
  }
};

// A text with pieces in fallback fonts, placed as the procedure places a
// text: it takes its place from the two above, which hold it already.
template <bool kColumns>
struct Pieces {
  template <std::size_t N>
  bool operator()(const char *text, std::size_t length, const Turn &turn,
                  const Procedure<N> &procedure, int &written) const {
    return write_mixed_text(text, length,
                            {nullptr, false, procedure.align, procedure.form, turn.angle,
                             procedure.numbers.begin(), procedure.numbers.size(), kColumns},
                            written);
  }
};

template <bool kColumns, std::size_t N>
int place_mapped(int align, const char (&form)[N], const double *angle, const char *text,
                 std::size_t length, std::initializer_list<double> numbers) {
  if (fonts::EmbeddedFont *font = current_embedded_font())
    return write_embedded_text(*font, text, length,
                               {nullptr, false, align, form, angle, numbers.begin(), numbers.size()});
  return write_text_line(text, length, Turn{angle}, Procedure<N>{align, form, numbers}, EmitLine(),
                         Pieces<kColumns>());
}

// Whether the procedures of the form can measure the text: the centred,
// right-aligned and squeezed forms take its width, which the interpreter's
// reals must hold.  No glyph of a standard font is two ems wide, nor two
// per byte of its text in a loaded one: past that bound the text is
// refused, before anything is measured.
bool measurable(std::size_t length) {
  const double *m = current_font_matrix();
  double most = 2.0 * static_cast<double>(length) * std::fmax(std::fabs(m[0]), std::fabs(m[1]));
  if (most <= kLargestReal / 2) return true;
  ps_error = PS_ERR_ARGUMENT;
  return false;
}

std::size_t most_for(std::size_t length, std::size_t numbers) {
  // The literal and its separator; the numbers, the procedure name and
  // their blanks.
  return literal_room(length) + 1 + numbers * (number_room() + 1) + 8;
}

// The line built whole and written so that it is folded.
template <std::size_t N>
__attribute__((noinline)) int place_whole(int align, const char (&form)[N], const double *angle,
                                          const char *text, std::size_t length,
                                          std::initializer_list<double> numbers) {
  return write_folded_line(most_for(length, numbers.size() + (angle ? 1 : 0)), [&](char *at) {
    return put_placement(at, align, form, angle, text, length, numbers, nullptr);
  });
}

// A text written as it stands, outside the output block.
template <std::size_t N>
int place_plain(int align, const char (&form)[N], const double *angle, const char *text,
                std::size_t length, std::initializer_list<double> numbers) {
  // A line that may be long (a literal takes up to two bytes a byte of
  // text) is built whole, to be folded as in the output block.
  if (2 * length + 64 > kLongestLine) return place_whole(align, form, angle, text, length, numbers);
  if (angle) ps_emit_numbers(angle, 1);
  ps_emit_string(text);
  ps_emit_numbers(numbers.begin(), static_cast<int>(numbers.size()));
  if (N == 1) {
    ps_emit_char(align);
    return fixed_line("");
  }
  char name[N + 1] = {static_cast<char>(align)};
  std::memcpy(name + 1, form, N);
  return emit_token(name, N, '\n');
}

// kColumns: a line of the line printer (see Placement).
template <std::size_t N, bool kColumns = false>
int place(int align, const char (&form)[N], const double *angle, const char *text,
          std::initializer_list<double> numbers) {
  if (!aligned(align) || missing(text) || !finite(numbers) ||
      (angle && !finite({*angle})))
    return 0;
  std::size_t length = std::strlen(text);
  const bool fit = N > 1 && form[N - 2] == 'f';
  if ((fit || align != 'l') && !measurable(length)) return 0;
  // A loaded font shows every text, ASCII too, through its instances; a
  // text beyond ASCII goes in the instances that show it (one place, which
  // the compiler takes in line).
  if (!current_embedded_font()) {
    // In the output block the literal tells, as it is written, whether the
    // text goes beyond ASCII; the line is then left uncommitted and written
    // the other way.
    if (char *at = line_in_block(most_for(length, numbers.size() + (angle ? 1 : 0)))) {
      bool beyond = false;
      char *end = put_placement(at, align, form, angle, text, length, numbers, &beyond);
      if (!beyond || ps_state.text_bytes) return stored_text_line(end);
    } else if (!maps_text(text, length)) {
      return place_plain(align, form, angle, text, length, numbers);
    }
  }
  return place_mapped<kColumns>(align, form, angle, text, length, numbers);
}

}  // namespace

int veldris::place_listing_text(double x, double y, int align, const char *text) {
  return place<1, true>(align, "", nullptr, text, {x, y});
}

extern "C" {

int ps_text(double x, double y, int align, const char *text) {
  return place(align, "", nullptr, text, {x, y});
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
