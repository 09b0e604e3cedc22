// The thread's table of the texts of glyphs that read as several
// characters.
#include "fonts/cluster_text.h"

#include <cstring>

#include "core/memory.h"
#include "veldris.h"

namespace veldris {
namespace fonts {

namespace {

constexpr uint32_t kFirst = 0x110000;

// Held on the heap behind one thread-local pointer: the thread-local
// space of a library loaded with dlopen is small.  The table grows with
// the distinct texts; a document of ligatures and clusters has few.
struct Table {
  GlyphText *texts = nullptr;
  std::size_t count = 0, room = 0;
  ~Table() { mem_free(texts); }
};

thread_local Table kept;

Table &table() { return kept; }

}  // namespace

uint32_t text_value(const GlyphText &text) {
  if (!text.length) return 0;
  if (text.length == 1) return text.chars[0];
  Table &t = table();
  for (std::size_t i = 0; i < t.count; ++i)
    if (t.texts[i] == text) return kFirst + static_cast<uint32_t>(i);
  if (t.count == t.room) {
    std::size_t room = t.room ? 2 * t.room : 64;
    void *grown = room < 0x100000 ? mem_realloc(t.texts, room * sizeof(GlyphText)) : nullptr;
    if (!grown) return text.chars[0];
    t.texts = static_cast<GlyphText *>(grown);
    t.room = room;
  }
  t.texts[t.count] = text;
  return kFirst + static_cast<uint32_t>(t.count++);
}

int text_chars(uint32_t value, uint32_t out[GlyphText::kMost]) {
  if (value < kFirst) {
    out[0] = value;
    return value ? 1 : 0;
  }
  Table &t = table();
  std::size_t i = value - kFirst;
  if (i >= t.count) return 0;
  std::memcpy(out, t.texts[i].chars, t.texts[i].length * sizeof(uint32_t));
  return t.texts[i].length;
}

}  // namespace fonts
}  // namespace veldris
