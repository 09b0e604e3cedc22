// The text operators: a text shown at the current point, or its outline
// added to the path.
#include "core/emitter.h"
#include "core/literal.h"
#include "core/run.h"
#include "text/embedded_text.h"
#include "text/mixed_text.h"
#include "text/text_line.h"

using namespace veldris;

extern "C" {

int ps_show(const char *text) {
  if (missing(text)) return 0;
  std::size_t length = std::strlen(text);
  if (fonts::EmbeddedFont *font = current_embedded_font())
    return write_embedded_text(*font, text, length, {" show", false, 0, "", nullptr, nullptr, 0});
  if (maps_text(text, length))
    return write_text_line(
        text, length, [](Buffer &) {},
        [](Buffer &line, bool glyphwise) { line.append(glyphwise ? " Ush" : " show"); }, EmitLine(),
        [](const char *t, std::size_t n, const auto &, const auto &, int &written) {
          return write_mixed_text(t, n, {" show", false, 0, "", nullptr, nullptr, 0}, written);
        });
  Line line;
  put_literal(*line, text);
  line->append(" show");
  return emit_line(*line);
}

int ps_charpath(const char *text, int flag) {
  if (missing(text)) return 0;
  const char *op = flag == 1 ? "true charpath" : "false charpath";
  std::size_t length = std::strlen(text);
  if (fonts::EmbeddedFont *font = current_embedded_font())
    return write_embedded_text(*font, text, length, {op, true, 0, "", nullptr, nullptr, 0});
  if (maps_text(text, length))
    // An outline is no text for a reader: the composite's own charpath.
    return write_text_line(
        text, length, [](Buffer &) {}, [&](Buffer &line, bool) { line.append(op); }, EmitLine(),
        [op](const char *t, std::size_t n, const auto &, const auto &, int &written) {
          return write_mixed_text(t, n, {op, true, 0, "", nullptr, nullptr, 0}, written);
        });
  Line line;
  put_literal(*line, text);
  line->append(op);
  return emit_line(*line);
}

int ps_declare_text(const char *text) {
  if (missing(text)) return 0;
  if (ps_state.is_open != 1) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  std::size_t length = std::strlen(text);
  fonts::EmbeddedFont *loaded = current_embedded_font();
  // Texts written as they stand need nothing.
  if (!loaded && !maps_text(text, length)) return 1;
  // A definition the output refused fails the call, as a text's would.
  int16_t before = ps_error;
  ps_error = PS_OK;
  int declared;
  if (!loaded && declare_mixed_text(text, length, declared)) {
    if (!declared || ps_error != PS_OK) return 0;
    ps_error = before;
    return 1;
  }
  if (!(loaded ? declare_embedded_text(*loaded, text, length) : define_for_text(text, length)) ||
      ps_error != PS_OK)
    return 0;
  ps_error = before;
  return 1;
}

}  // extern "C"
