// Fallback fonts: named by the program for a loaded font, or found by
// fontconfig for a character that none of them has.
#include "text/fallback.h"

#include <cstring>

#include "core/memory.h"
#include "fonts/font_libraries.h"
#include "text/shape_cache.h"
#include "veldris.h"


namespace veldris {

namespace {

VELDRIS_THREAD_LOCAL bool searching = false;

// What the search has found: the fonts it loaded, which the next
// characters try first, and the characters fontconfig had no font for,
// asked once.  Held on the heap, reached through the thread's one pointer:
// the thread-local space of a library loaded with dlopen is small.
struct Found {
  static constexpr int kMissed = 64, kFonts = 16;
  uint32_t missed[kMissed];
  int missed_count, missed_next;
  fonts::EmbeddedFont *fonts[kFonts];
  int font_count;
};

struct FoundHolder {
  Found *found = nullptr;
  ~FoundHolder() { mem_free(found); }
};

// The thread's record, or nullptr when no memory is left for it.
thread_local FoundHolder holder;

Found *thread_found() {
  if (!holder.found) {
    holder.found = static_cast<Found *>(mem_alloc(sizeof(Found)));
    if (holder.found) std::memset(holder.found, 0, sizeof(Found));
  }
  return holder.found;
}

#ifdef VELDRIS_HAVE_FONTCONFIG
// The file and index of the font fontconfig prefers for c, loaded.
fonts::EmbeddedFont *ask_fontconfig(uint32_t c) {
  if (!FcInit()) return nullptr;
  FcPattern *pattern = FcPatternCreate();
  FcCharSet *set = FcCharSetCreate();
  fonts::EmbeddedFont *font = nullptr;
  if (pattern && set && FcCharSetAddChar(set, c) && FcPatternAddCharSet(pattern, FC_CHARSET, set)) {
    // TrueType outlines only: those are what the library embeds.
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8 *>("TrueType"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcFontSet *fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont && !font; ++i) {
      FcCharSet *has;
      FcChar8 *file;
      int index = 0;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, c) ||
          FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
        continue;
      FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
      int16_t error = ps_error;
      if (const char *name = ps_font_load(reinterpret_cast<const char *>(file), index)) {
        font = fonts::find_embedded(name);
        if (font && !fonts::embedded_glyph(*font, c)) font = nullptr;
      }
      ps_error = error;
    }
    if (fonts) FcFontSetDestroy(fonts);
  }
  if (set) FcCharSetDestroy(set);
  if (pattern) FcPatternDestroy(pattern);
  return font;
}
#endif

}  // namespace

fonts::EmbeddedFont *searched_font(uint32_t c) {
  if (!searching) return nullptr;
  Found *f = thread_found();
  if (!f) return nullptr;
  for (int i = 0; i < f->font_count; ++i)
    if (fonts::embedded_glyph(*f->fonts[i], c)) return f->fonts[i];
  for (int i = 0; i < f->missed_count; ++i)
    if (f->missed[i] == c) return nullptr;
  fonts::EmbeddedFont *font = nullptr;
#ifdef VELDRIS_HAVE_FONTCONFIG
  font = ask_fontconfig(c);
#endif
  if (font && f->font_count < Found::kFonts) {
    f->fonts[f->font_count++] = font;
    shaping_changed();
  } else if (!font) {
    f->missed[f->missed_next] = c;
    f->missed_next = (f->missed_next + 1) % Found::kMissed;
    if (f->missed_count < Found::kMissed) ++f->missed_count;
  }
  return font;
}

}  // namespace veldris

using namespace veldris;

extern "C" {

int ps_font_fallback(const char *name, const char *fallback) {
  shaping_changed();
  fonts::EmbeddedFont *font = fonts::find_embedded(name);
  if (!font) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (!fallback) {
    font->fallback_count = 0;
    ps_error = PS_OK;
    return 1;
  }
  fonts::EmbeddedFont *other = fonts::find_embedded(fallback);
  if (!other || other == font || font->fallback_count == fonts::EmbeddedFont::kMostFallbacks) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  for (int i = 0; i < font->fallback_count; ++i)
    if (font->fallbacks[i] == other) {
      ps_error = PS_OK;
      return 1;
    }
  font->fallbacks[font->fallback_count++] = other;
  ps_error = PS_OK;
  return 1;
}

int ps_set_font_search(int flag) {
  shaping_changed();
  if (flag && !font_search_available()) {
    searching = false;
    ps_error = PS_ERR_FONT_UNAVAILABLE;
    return 0;
  }
  searching = flag != 0;
  if (Found *f = thread_found()) f->missed_count = f->missed_next = 0;
  ps_error = PS_OK;
  return 1;
}

}  // extern "C"
