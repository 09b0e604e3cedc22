// Fallback fonts: named by the program for a loaded or a standard font, or
// found by fontconfig for a character that none of them has.
#include "text/fallback.h"

#include <cstring>

#include "core/memory.h"
#include "fonts/font_libraries.h"
#include "text/shape_cache.h"
#include "veldris.h"


namespace veldris {

VELDRIS_THREAD_LOCAL bool standard_fallbacks = false;
VELDRIS_THREAD_LOCAL unsigned fallbacks_serial = 0;

namespace {

VELDRIS_THREAD_LOCAL bool searching = false;

// What the search has found: the fonts it loaded, which the next
// characters try first, and the characters fontconfig had no font for,
// asked once.
struct Found {
  static constexpr int kMissed = 64, kFonts = 16;
  uint32_t missed[kMissed];
  int missed_count, missed_next;
  fonts::EmbeddedFont *fonts[kFonts];
  int font_count;
};

thread_local Held<Found> found;

// The fallbacks the program named for the standard fonts, made at the
// first: the text calls reach them only once standard_fallbacks says there
// are some.
struct Standard {
  static constexpr int kMost = fonts::EmbeddedFont::kMostFallbacks;
  fonts::EmbeddedFont *fonts[fonts::kFontCount][kMost];
  int count[fonts::kFontCount];
};

thread_local Held<Standard> standard;

// Sets standard_fallbacks from the lists and the search.
void note_standard_fallbacks() {
  ++fallbacks_serial;
  bool any = searching;
  const Standard *s = standard.made();
  for (int k = 0; s && !any && k < fonts::kFontCount; ++k) any = s->count[k] > 0;
  standard_fallbacks = any;
}

// Adds fallback to a list of count fonts (at most Standard::kMost); false
// when the list is full.
bool add_fallback(fonts::EmbeddedFont **list, int &count, fonts::EmbeddedFont *fallback) {
  for (int i = 0; i < count; ++i)
    if (list[i] == fallback) return true;
  if (count == Standard::kMost) return false;
  list[count++] = fallback;
  return true;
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
  Found *f = found.get();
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
    ++fallbacks_serial;
    shaping_changed();
  } else if (!font) {
    f->missed[f->missed_next] = c;
    f->missed_next = (f->missed_next + 1) % Found::kMissed;
    if (f->missed_count < Found::kMissed) ++f->missed_count;
  }
  return font;
}

bool font_has_fallbacks(const fonts::FontRecord *font) {
  const Standard *s = standard.made();
  return font && (searching || (s && s->count[font - fonts::kFonts]));
}

fonts::EmbeddedFont *standard_fallback(const fonts::FontRecord *font, uint32_t c) {
  if (const Standard *s = standard.made(); s && font) {
    std::ptrdiff_t k = font - fonts::kFonts;
    for (int i = 0; i < s->count[k]; ++i)
      if (fonts::embedded_glyph(*s->fonts[k][i], c)) return s->fonts[k][i];
  }
  return searched_font(c);
}

}  // namespace veldris

using namespace veldris;

extern "C" {

int ps_font_fallback(const char *name, const char *fallback) {
  shaping_changed();
  fonts::EmbeddedFont *font = name ? fonts::find_embedded(name) : nullptr;
  const fonts::FontRecord *record = font || !name ? nullptr : fonts::find_font(name);
  fonts::EmbeddedFont *other = fallback ? fonts::find_embedded(fallback) : nullptr;
  if ((!font && !record) || (fallback && (!other || other == font))) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  fonts::EmbeddedFont **list = font ? font->fallbacks : nullptr;
  int *count = font ? &font->fallback_count : nullptr;
  if (record) {
    // A standard font's list, made at its first fallback.
    if (!fallback && !standard.made()) {
      ps_error = PS_OK;
      return 1;
    }
    Standard *s = standard.get();
    if (!s) return 0;
    list = s->fonts[record - fonts::kFonts];
    count = &s->count[record - fonts::kFonts];
  }
  if (!fallback) {
    *count = 0;
  } else if (!add_fallback(list, *count, other)) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  note_standard_fallbacks();
  ps_error = PS_OK;
  return 1;
}

int ps_set_font_search(int flag) {
  shaping_changed();
  if (flag && !font_search_available()) {
    searching = false;
    note_standard_fallbacks();
    ps_error = PS_ERR_FONT_UNAVAILABLE;
    return 0;
  }
  searching = flag != 0;
  note_standard_fallbacks();
  if (Found *f = found.get()) f->missed_count = f->missed_next = 0;
  ps_error = PS_OK;
  return 1;
}

}  // extern "C"
