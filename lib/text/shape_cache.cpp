// The thread's latest shaped texts.  A text and its glyphs are kept in a
// slot chosen by a hash of the font and the text, the slot's text replaced
// by the next one that falls on it.  What is kept is found again only in
// the document that shaped it, so that a document is written the same
// whatever came before it, and only while nothing that shaping depends on
// has changed.
#include "text/shape_cache.h"

#include <cstdint>
#include <cstring>

#include "core/memory.h"
#include "core/page_resources.h"

namespace veldris {

namespace {

struct Kept {
  const fonts::EmbeddedFont *font;
  unsigned long document;
  unsigned generation;
  bool shaped;  // as shaping_on() was
  std::size_t length, count;
  double width;
  long replaced;
  bool plain;
  void *block;  // the glyphs, then the text
};

struct Slots {
  static constexpr std::size_t kCount = 64;
  Kept kept[kCount];
};

// Held on the heap, reached through the thread's one pointer: the
// thread-local space of a library loaded with dlopen is small.
struct SlotsHolder {
  Slots *slots = nullptr;
  ~SlotsHolder() {
    if (!slots) return;
    for (Kept &k : slots->kept) mem_free(k.block);
    mem_free(slots);
  }
};

VELDRIS_THREAD_LOCAL unsigned generation = 0;

// Longer texts are seldom set twice, and would hold much memory.
constexpr std::size_t kLongest = 1024;

Slots *thread_slots() {
  static thread_local SlotsHolder holder;
  if (!holder.slots) {
    holder.slots = static_cast<Slots *>(mem_alloc(sizeof(Slots)));
    if (holder.slots) std::memset(static_cast<void *>(holder.slots), 0, sizeof(Slots));
  }
  return holder.slots;
}

// FNV-1a over the font's address and the text.
std::size_t slot_of(const fonts::EmbeddedFont &font, const char *text, std::size_t length) {
  uint64_t hash = 14695981039346656037ull;
  auto add = [&](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  uintptr_t address = reinterpret_cast<uintptr_t>(&font);
  for (std::size_t i = 0; i < sizeof address; ++i) add(static_cast<unsigned char>(address >> 8 * i));
  for (std::size_t i = 0; i < length; ++i) add(static_cast<unsigned char>(text[i]));
  return static_cast<std::size_t>(hash ^ hash >> 32) % Slots::kCount;
}

const char *text_of(const Kept &k) {
  return static_cast<const char *>(k.block) + k.count * sizeof(ShapedGlyph);
}

}  // namespace

bool find_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped) {
  if (length > kLongest) return false;
  Slots *slots = thread_slots();
  if (!slots) return false;
  const Kept &k = slots->kept[slot_of(font, text, length)];
  if (!k.block || k.font != &font || k.length != length || k.document != document_number() ||
      k.generation != generation || k.shaped != shaping_on() ||
      std::memcmp(text_of(k), text, length))
    return false;
  void *glyphs = mem_alloc(k.count ? k.count * sizeof(ShapedGlyph) : 1);
  if (!glyphs) return false;
  if (k.count) std::memcpy(glyphs, k.block, k.count * sizeof(ShapedGlyph));
  mem_free(shaped.glyphs_);
  shaped.glyphs_ = static_cast<ShapedGlyph *>(glyphs);
  shaped.count_ = shaped.room_ = k.count;
  shaped.width_ = k.width;
  shaped.replaced_ = k.replaced;
  shaped.plain_ = k.plain;
  shaped.ok_ = true;
  return true;
}

void keep_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 const ShapedText &shaped) {
  if (!shaped.ok_ || length > kLongest) return;
  Slots *slots = thread_slots();
  if (!slots) return;
  Kept &k = slots->kept[slot_of(font, text, length)];
  std::size_t glyph_bytes = shaped.count_ * sizeof(ShapedGlyph);
  void *block = mem_realloc(k.block, glyph_bytes + length + 1);
  if (!block) {
    // The slot's block is still its own; the slot is emptied.
    mem_free(k.block);
    k.block = nullptr;
    return;
  }
  if (glyph_bytes) std::memcpy(block, shaped.glyphs_, glyph_bytes);
  std::memcpy(static_cast<char *>(block) + glyph_bytes, text, length);
  k = {&font, document_number(), generation, shaping_on(), length, shaped.count_,
       shaped.width_, shaped.replaced_, shaped.plain_, block};
}

void shaping_changed() { ++generation; }

}  // namespace veldris
