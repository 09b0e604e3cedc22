// Font selection and the single font operators.
#include "text/fonts.h"

#include "core/buffer.h"
#include "core/emitter.h"
#include "core/number_format.h"
#include "core/run.h"
#include "fonts/embedded.h"
#include "text/embedded_text.h"

using namespace veldris;

namespace veldris {

// A font name is written as a name literal "/name".  A blank, a control
// character or a delimiter would end the literal there and have the rest of
// the name run as PostScript code, so such names are refused.
bool valid_font_name(const char *name) {
  if (missing(name)) return false;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c; ++c) {
    if (*c <= ' ' || *c == 0x7f || std::strchr("()<>[]{}/%", *c)) {
      ps_error = PS_ERR_ARGUMENT;
      return false;
    }
  }
  return true;
}

namespace {

// The latest selection, for pages that must set their font themselves.
thread_local Buffer latest_name;
VELDRIS_THREAD_LOCAL double latest_matrix[6];
// Its matrix as text, "[ ... ] ", at matrix_precision; empty when unknown.
thread_local Buffer matrix_text;
VELDRIS_THREAD_LOCAL int matrix_precision = 0;
// Counts the selections, so that what was built for one is known stale.
VELDRIS_THREAD_LOCAL unsigned selections = 0;
// The loaded font of the latest selection, or nullptr.
VELDRIS_THREAD_LOCAL fonts::EmbeddedFont *latest_embedded = nullptr;

void write_selection(const char *name, const double *matrix) {
  // A loaded font's name is defined on each page that selects it.
  if (fonts::fonts_loaded)
    if (fonts::EmbeddedFont *font = fonts::find_embedded(name)) fonts::define_embedded_name(*font);
  Line array, selection;
  put_array(*array, matrix, 6);
  // Without its matrix the selection would take the operand below it.
  if (!array->ok()) return;
  emit(*array);
  selection->push('/').append(name).append(" ssf");
  emit_line(*selection);
}

}  // namespace

double font_height(double size, double height) {
  // A height of 0 (or written as 0) or below, or beyond a thousand times the
  // size, means a font as high as it is wide; any other height scales it
  // vertically.
  if (height <= 0 || written_as_zero(height) || height > 1000 * size) return size;
  return height;
}

bool usable_font_matrix(const double *matrix) {
  if (!matrix) {
    ps_error = PS_ERR_ARGUMENT;
    return false;
  }
  if (!finite(matrix, 6)) return false;
  // A font whose matrix, as written, has no inverse stops the interpreter
  // at the first text measured or shown in it.
  // The usual matrix scales only, and then only an element written as 0
  // makes it singular.
  bool singular;
  if (matrix[1] == 0 && matrix[2] == 0) {
    singular = written_as_zero(matrix[0]) || written_as_zero(matrix[3]);
  } else {
    double a = as_written(matrix[0]), b = as_written(matrix[1]), c = as_written(matrix[2]),
           d = as_written(matrix[3]);
    singular = a * d - b * c == 0;
  }
  if (singular) {
    ps_error = PS_ERR_ARGUMENT;
    return false;
  }
  return true;
}

fonts::EmbeddedFont *current_embedded_font() { return latest_embedded; }

const char *current_font_name() { return latest_name.ok() ? latest_name.c_str() : ""; }

void put_current_matrix(Buffer &out) {
  // Formatted once for every selection and precision: texts beyond ASCII
  // write it on each of their lines.
  if (!matrix_text.size() || matrix_precision != ps_state.precision || !matrix_text.ok()) {
    matrix_text.clear();
    put_array(matrix_text, latest_matrix, 6);
    matrix_precision = ps_state.precision;
  }
  out.append(matrix_text.c_str(), matrix_text.size());
  if (!matrix_text.ok()) out.lose();
}

unsigned font_selection_serial() { return selections; }

const double *current_font_matrix() { return latest_matrix; }

bool current_matrix_usable() {
  int16_t error = ps_error;
  bool usable = usable_font_matrix(latest_matrix);
  ps_error = error;
  return usable;
}

void reselect_font() {
  // Written at the precision of now, the latest matrix may have no inverse
  // any more (a size of 0.0004 written with no decimals): the page keeps
  // the font in force then.
  if (latest_name.size() && latest_name.ok() && current_matrix_usable())
    write_selection(latest_name.c_str(), latest_matrix);
}

}  // namespace veldris

extern "C" {

void ps_font(const char *name, double size, double height) {
  if (!finite({size, height})) return;
  height = font_height(size, height);
  if (ps_state.inverted_y) height = 0 - height;
  const double matrix[6] = {size, 0, 0, height, 0, 0};
  ps_font_matrix(name, matrix);
}

void ps_font_matrix(const char *name, const double *matrix) {
  if (!valid_font_name(name) || !usable_font_matrix(matrix)) return;
  if (fonts::fonts_loaded)
    if (fonts::EmbeddedFont *font = fonts::find_embedded(name))
      if (!fonts::usable_in_document(*font)) return;
  write_selection(name, matrix);
  ++selections;
  latest_name.clear();
  latest_name.append(name);
  std::memcpy(latest_matrix, matrix, sizeof latest_matrix);
  matrix_text.clear();
  latest_embedded = fonts::fonts_loaded ? fonts::find_embedded(name) : nullptr;
  // Only lists that a document started, with their keyword, take names: a
  // list begun by a bare name would be written as a line of PostScript.
  if (ps_state.structured == 1) {
    if (ps_state.page_fonts) ps_font_list_add(&ps_state.page_fonts, name);
    if (ps_state.document_fonts) ps_font_list_add(&ps_state.document_fonts, name);
  }
}

int ps_findfont(const char *name) {
  if (!valid_font_name(name)) return 0;
  Line line;
  line->push('/').append(name).append(" findfont");
  return emit_line(*line);
}

int ps_makefont(const double *matrix) {
  if (!matrix) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  return operator_line(nullptr, 0, matrix, "makefont", 8);
}

int ps_scalefont(double size) { return operator_line("scalefont", size); }

int ps_setfont(void) { return fixed_line("setfont"); }

}  // extern "C"
