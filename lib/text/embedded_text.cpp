// Texts in a loaded font: characters to the font's glyphs, and the codes
// of the page's instance that shows them.
#include "text/embedded_text.h"

#include <climits>

#include "core/memory.h"
#include "core/page_setup.h"
#include "text/utf8.h"
#include "veldris.h"

namespace veldris {

namespace {

// Heap room for a long text's glyphs, given back at the end of the call.
template <class T>
struct Room {
  T local[128];
  T *data = local;
  explicit Room(std::size_t n) {
    if (n > 128) data = static_cast<T *>(mem_alloc(n * sizeof(T)));
  }
  ~Room() {
    if (data != local) mem_free(data);
  }
  Room(const Room &) = delete;
  Room &operator=(const Room &) = delete;
};

}  // namespace

bool prepare_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length,
                           Buffer &selection, Buffer &literal) {
  Room<unsigned> glyphs(length);
  Room<uint32_t> chars(length);
  if (!glyphs.data || !chars.data) return false;
  std::size_t count = 0;
  long replaced = 0;
  for_each_glyph(font, text, length, replaced, [&](unsigned glyph, uint32_t c) {
    glyphs.data[count] = glyph;
    chars.data[count++] = c;
  });
  // A page the library broke itself begins with its set-up, and with it a
  // new record of what the page has: the set-up comes first.
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  if (!fonts::put_glyph_codes(font, glyphs.data, chars.data, count, selection, literal))
    return false;
  selection.append(" ssf ");
  literal.push(' ');
  if (!selection.ok() || !literal.ok()) return false;
  if (replaced) {
    long total = ps_state.replaced_chars + replaced;
    ps_state.replaced_chars = static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
  }
  return true;
}

}  // namespace veldris
