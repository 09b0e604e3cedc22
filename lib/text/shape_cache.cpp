// The thread's latest shaped texts.  A text and its glyphs are kept in a
// slot chosen by a hash of the font and the text, the slot's text replaced
// by the next one that falls on it, and with them the latest line written
// of it.  What is kept is found again only in
// the document that shaped it, so that a document is written the same
// whatever came before it, and only while nothing that shaping depends on
// has changed.
#include "text/shape_cache.h"

#include <cstdint>
#include <cstring>
#include <new>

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
  unsigned long long serial;  // the shaping's number (ShapedText::kept_as)
  void *block;  // the glyphs, then the text
  WrittenLine *line;  // made when a line of the text is first kept
};

struct Slots {
  static constexpr std::size_t kCount = 64;
  Kept kept[kCount];
  unsigned generation;          // what shaping depends on, changed
  unsigned long long shapings;  // made so far
};

void release_slots(Slots &slots) {
  for (Kept &k : slots.kept) {
    mem_free(k.block);
    if (k.line) k.line->~WrittenLine(), mem_free(k.line);
  }
}

// Longer texts are seldom set twice, and would hold much memory.
constexpr std::size_t kLongest = 1024;

thread_local Held<Slots, release_slots> kept;

// A hash of the font's address and the text, eight bytes a step, the last
// eight (or fewer) bytes taken as one word.  Each step multiplies, so the
// top bits of the hash, which choose the slot, depend on every bit before.
std::size_t slot_of(const fonts::EmbeddedFont &font, const char *text, std::size_t length) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = (reinterpret_cast<uintptr_t>(&font) ^ length) * kMultiplier;
  auto mix = [&](uint64_t word) { hash = (hash ^ word) * kMultiplier; };
  std::size_t i = 0;
  uint64_t word;
  for (; i + 8 < length; i += 8) {
    std::memcpy(&word, text + i, 8);
    mix(word);
  }
  if (length >= 8) {
    std::memcpy(&word, text + length - 8, 8);
  } else {
    word = 0;
    for (; i < length; ++i) word = word << 8 | static_cast<unsigned char>(text[i]);
  }
  mix(word);
  static_assert(Slots::kCount == 64, "six bits choose a slot");
  return static_cast<std::size_t>(hash >> 58);
}

const char *text_of(const Kept &k) {
  return static_cast<const char *>(k.block) + k.count * sizeof(ShapedGlyph);
}

}  // namespace

bool find_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped) {
  if (length > kLongest) return false;
  Slots *slots = kept.get();
  if (!slots) return false;
  const Kept &k = slots->kept[slot_of(font, text, length)];
  if (!k.block || k.font != &font || k.length != length || k.document != document_number() ||
      k.generation != slots->generation || k.shaped != shaping_on() ||
      std::memcmp(text_of(k), text, length))
    return false;
  shaped.count_ = k.count;
  shaped.width_ = k.width;
  shaped.replaced_ = k.replaced;
  shaped.plain_ = k.plain;
  shaped.kept_as_ = k.serial;
  shaped.ok_ = true;
  return true;
}

bool copy_kept_glyphs(ShapedText &shaped) {
  Slots *slots = kept.made();
  if (!slots) return false;
  const Kept &k = slots->kept[shaped.kept_as_ % Slots::kCount];
  if (k.serial != shaped.kept_as_ || !k.block) return false;
  void *glyphs = mem_alloc(k.count ? k.count * sizeof(ShapedGlyph) : 1);
  if (!glyphs) return false;
  if (k.count) std::memcpy(glyphs, k.block, k.count * sizeof(ShapedGlyph));
  mem_free(shaped.glyphs_);
  shaped.glyphs_ = static_cast<ShapedGlyph *>(glyphs);
  shaped.count_ = shaped.room_ = k.count;
  return true;
}

void keep_shaped(const fonts::EmbeddedFont &font, const char *text, std::size_t length,
                 ShapedText &shaped) {
  if (!shaped.ok_ || length > kLongest) return;
  Slots *slots = kept.get();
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
  std::size_t slot = static_cast<std::size_t>(&k - slots->kept);
  WrittenLine *line = k.line;
  if (line) line->shaping = 0;  // of the text the slot held
  k = {&font, document_number(), slots->generation, shaping_on(), length, shaped.count_,
       shaped.width_, shaped.replaced_, shaped.plain_, ++slots->shapings * Slots::kCount + slot,
       block, line};
  shaped.kept_as_ = k.serial;
}

WrittenLine *written_line(const ShapedText &shaped) {
  Slots *slots = kept.made();
  if (!slots || !shaped.kept_as()) return nullptr;
  Kept &k = slots->kept[shaped.kept_as() % Slots::kCount];
  if (k.serial != shaped.kept_as()) return nullptr;
  if (!k.line)
    if (void *block = mem_alloc(sizeof(WrittenLine))) k.line = new (block) WrittenLine();
  return k.line;
}

void shaping_changed() {
  if (Slots *slots = kept.made()) ++slots->generation;
}

}  // namespace veldris
