// Texts in loaded fonts shaped with HarfBuzz.
//
// A text is cut into items: runs of characters of one font, one script and
// one direction.  Each character goes to the first of the font and its
// fallbacks that has it; marks and the characters of no script of their
// own (blanks, punctuation) stay with the run before them when its font
// has them, so that a word is not split.  The directions follow the usual
// rules in small: a right-to-left script sets its letters from right to
// left, digits among them left to right, neutral characters between two
// runs of one direction take it, and the others the direction of the
// text's first letter.  The items are then put in the order they are seen,
// and each is shaped on its own, with the whole text as its context.
#include "text/shaping.h"

#include <cmath>
#include <new>

#include "core/memory.h"
#include "fonts/font_libraries.h"
#include "text/embedded_text.h"
#include "text/fallback.h"
#include "text/shape_cache.h"
#include "text/utf8.h"
#include "veldris.h"


namespace veldris {

namespace {

VELDRIS_THREAD_LOCAL bool shaping_off = false;

// The glyph that stands for a character no font of the text has, and the
// character it reads back as.
unsigned replacement_of(const fonts::EmbeddedFont &font, uint32_t &c) {
  c = 0xFFFD;
  if (unsigned glyph = fonts::embedded_glyph(font, c)) return glyph;
  c = '?';
  return fonts::embedded_glyph(font, c);
}

// The first of the font and its fallbacks that has c, or nullptr.
fonts::EmbeddedFont *font_for(fonts::EmbeddedFont &font, uint32_t c) {
  if (fonts::embedded_glyph(font, c)) return &font;
  for (int i = 0; i < font.fallback_count; ++i)
    if (fonts::embedded_glyph(*font.fallbacks[i], c)) return font.fallbacks[i];
  return searched_font(c);
}

#ifdef VELDRIS_HAVE_HARFBUZZ
// The thread's HarfBuzz buffer, kept from text to text.
struct ThreadBuffer {
  hb_buffer_t *buffer = nullptr;
  ~ThreadBuffer() {
    if (buffer) hb_buffer_destroy(buffer);
  }
};

thread_local ThreadBuffer kept;

hb_buffer_t *thread_buffer() {
  if (!kept.buffer) kept.buffer = hb_buffer_create();
  hb_buffer_clear_contents(kept.buffer);
  return hb_buffer_allocation_successful(kept.buffer) ? kept.buffer : nullptr;
}

bool own_script(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

bool is_mark(hb_unicode_general_category_t g) {
  return g == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         g == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// The characters' properties, ASCII's without asking: its letters are
// Latin, the rest of it Common, and none of it a mark.
hb_script_t script_of(hb_unicode_funcs_t *unicode, uint32_t c) {
  if (c < 0x80) return (c | 0x20) - 'a' < 26 ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
  return hb_unicode_script(unicode, c);
}
bool mark_char(hb_unicode_funcs_t *unicode, uint32_t c) {
  return c >= 0x80 && is_mark(hb_unicode_general_category(unicode, c));
}
bool decimal_digit(hb_unicode_funcs_t *unicode, uint32_t c) {
  if (c < 0x80) return c - '0' < 10;
  return hb_unicode_general_category(unicode, c) == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER;
}
#endif

// What the setting of each character needs.
struct CharInfo {
  fonts::EmbeddedFont *font;
  int script;
  uint8_t level;  // even: left to right
};

}  // namespace

bool shaping_on() { return !shaping_off; }

ShapedText::~ShapedText() { mem_free(glyphs_); }

void ShapedText::widen_blanks(double extra) {
  if (!glyphs_ready()) return;
  kept_as_ = 0;
  for (std::size_t i = 0; i < count_; ++i)
    if (glyphs_[i].text == fonts::GlyphText::of(' ')) {
      glyphs_[i].x_advance += extra;
      width_ += extra;
    }
  plain_ = false;
}

bool ShapedText::add(const ShapedGlyph &glyph) {
  if (count_ == room_) {
    std::size_t room = room_ ? 2 * room_ : 64;
    void *grown = mem_realloc(glyphs_, room * sizeof(ShapedGlyph));
    if (!grown) return ok_ = false;
    glyphs_ = static_cast<ShapedGlyph *>(grown);
    room_ = room;
  }
  glyphs_[count_++] = glyph;
  width_ += glyph.x_advance;
  return true;
}

bool ShapedText::append(const ShapedText &other) {
  if (!glyphs_ready() || !other.ok()) return ok_ = false;
  for (const ShapedGlyph &g : other)
    if (!add(g)) return false;
  replaced_ += other.replaced_;
  plain_ = plain_ && other.plain_;
  return true;
}

ShapedText::ShapedText(fonts::EmbeddedFont &font, const char *text, std::size_t length) {
  if (find_shaped(font, text, length, *this)) {
    pending_ = &font;
    text_ = text;
    length_ = length;
    return;
  }
  shape(font, text, length);
  keep_shaped(font, text, length, *this);
}

bool ShapedText::take_glyphs() {
  fonts::EmbeddedFont *font = pending_;
  pending_ = nullptr;
  if (copy_kept_glyphs(*this)) return true;
  // The kept shaping was replaced since (or its copy found no memory): the
  // text is shaped again, to the same glyphs.
  count_ = 0;
  width_ = 0;
  replaced_ = 0;
  plain_ = ok_ = true;
  kept_as_ = 0;
  shape(*font, text_, length_);
  if (!ok_) count_ = 0;
  return ok_;
}

void ShapedText::shape(fonts::EmbeddedFont &font, const char *text, std::size_t length) {
  // The characters, controls left out: they show nothing.
  Room<uint32_t> chars(length);
  Room<CharInfo> info(length);
  if (!chars.data || !info.data) {
    ok_ = false;
    return;
  }
  std::size_t n = 0;
  for_each_char(text, length, [&](uint32_t c) {
    if (c >= 0x20 && (c < 0x7F || c >= 0xA0)) chars.data[n++] = c;
  });
  bool shaped = shaping_on();
  // Each character's font: the previous one's for a mark or a character of
  // no script when that font has it, else the first that has it; the font
  // itself for a character none has, which it shows as its replacement.
  for (std::size_t i = 0; i < n; ++i) {
    uint32_t c = chars.data[i];
    fonts::EmbeddedFont *chosen = nullptr;
#ifdef VELDRIS_HAVE_HARFBUZZ
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    info.data[i].script = script_of(unicode, c);
    bool joins = mark_char(unicode, c) || c == 0x200C ||
                 c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
                 !own_script(static_cast<hb_script_t>(info.data[i].script));
    if (i && joins && fonts::embedded_glyph(*info.data[i - 1].font, c))
      chosen = info.data[i - 1].font;
#else
    info.data[i].script = 0;
#endif
    if (!chosen) chosen = font_for(font, c);
    if (!chosen) {
      // Without shaping, an invisible character the fonts lack is left
      // out; with it, HarfBuzz leaves out those that show nothing.
      if (!shaped && ignorable(c)) {
        --n;
        for (std::size_t k = i; k < n; ++k) chars.data[k] = chars.data[k + 1];
        --i;
        continue;
      }
      chosen = &font;
    }
    info.data[i].font = chosen;
    info.data[i].level = 0;
  }

#ifdef VELDRIS_HAVE_HARFBUZZ
  if (shaped && n) {
    hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
    // Scripts: a character of none takes that of the run it is in.
    int last = HB_SCRIPT_UNKNOWN;
    for (std::size_t i = 0; i < n; ++i) {
      if (own_script(static_cast<hb_script_t>(info.data[i].script))) last = info.data[i].script;
      else info.data[i].script = last;
    }
    last = HB_SCRIPT_LATIN;
    for (std::size_t i = n; i-- > 0;) {
      if (info.data[i].script == HB_SCRIPT_UNKNOWN) info.data[i].script = last;
      else last = info.data[i].script;
    }
    // Directions: 'R', 'L', or 0 for a neutral character, and the digits
    // as their context has them.
    Room<char> strong(n);
    if (!strong.data) {
      ok_ = false;
      return;
    }
    char base = 0, before = 0;
    for (std::size_t i = 0; i < n; ++i) {
      uint32_t c = chars.data[i];
      hb_script_t script = script_of(unicode, c);
      char dir = 0;
      if (decimal_digit(unicode, c))
        dir = 'D';
      else if (own_script(script))
        dir = hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? 'R' : 'L';
      strong.data[i] = dir;
      if (!base && (dir == 'R' || dir == 'L')) base = dir;
    }
    if (!base) base = 'L';
    before = base;
    for (std::size_t i = 0; i < n; ++i) {
      char &dir = strong.data[i];
      if (dir == 'D') {
        // Digits read left to right, among right-to-left letters too,
        // where they count as right-to-left for what lies between.
        info.data[i].level = before == 'R' ? 2 : (base == 'R' ? 2 : 0);
        dir = before == 'R' ? 'r' : 'l';
      } else if (dir == 'R' || dir == 'L') {
        info.data[i].level = dir == 'R' ? 1 : (base == 'R' ? 2 : 0);
        before = dir;
      }
    }
    // A run of neutral characters takes the direction of the strong ones
    // on both sides when they agree, the text's otherwise; each run is
    // found once, so that the pass is linear in the text.
    auto direction = [](char d) { return d == 'l' ? 'L' : d == 'r' ? 'R' : d; };
    char left = base;
    for (std::size_t i = 0; i < n;) {
      if (strong.data[i]) {
        left = direction(strong.data[i++]);
        continue;
      }
      std::size_t end = i;
      while (end < n && !strong.data[end]) ++end;
      char right = end < n ? direction(strong.data[end]) : base;
      char dir = left == right ? left : base;
      for (; i < end; ++i) {
        if (i && script_of(unicode, chars.data[i]) == HB_SCRIPT_INHERITED)
          info.data[i].level = info.data[i - 1].level;
        else
          info.data[i].level = dir == 'R' ? 1 : (base == 'R' ? 2 : 0);
      }
    }
  }
#endif

  // Items: runs of one font, one script and one level.
  struct Item {
    std::size_t start, end;
    uint8_t level;
  };
  Room<Item> items(n);
  if (!items.data) {
    ok_ = false;
    return;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const CharInfo &c = info.data[i];
    if (count && items.data[count - 1].end == i) {
      const CharInfo &p = info.data[i - 1];
      if (p.font == c.font && p.script == c.script && p.level == c.level) {
        ++items.data[count - 1].end;
        continue;
      }
    }
    items.data[count++] = {i, i + 1, c.level};
  }
  // In the order they are seen: from the highest level down to the lowest
  // odd one, each run of items at that level or above turned round.
  uint8_t highest = 0, lowest_odd = 255;
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t l = items.data[i].level;
    if (l > highest) highest = l;
    if (l & 1 && l < lowest_odd) lowest_odd = l;
  }
  for (int level = highest; level >= lowest_odd && level > 0; --level)
    for (std::size_t i = 0; i < count;) {
      if (items.data[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < count && items.data[j].level >= level) ++j;
      for (std::size_t a = i, b = j - 1; a < b; ++a, --b) {
        Item t = items.data[a];
        items.data[a] = items.data[b];
        items.data[b] = t;
      }
      i = j;
    }
  for (std::size_t i = 0; i < count && ok_; ++i)
    set_item(*info.data[items.data[i].start].font, chars.data, n, items.data[i].start,
             items.data[i].end, info.data[items.data[i].start].script, items.data[i].level & 1);
  if (ok_)
    for (const ShapedGlyph &g : *this)
      if (g.font != &font) plain_ = false;
  if (shaped) plain_ = false;
}

void ShapedText::set_item(fonts::EmbeddedFont &font, const uint32_t *chars, std::size_t length,
                          std::size_t start, std::size_t end, int script, bool rtl) {
  double em = 1.0 / font.units;
  uint32_t replacement_char;
  unsigned replacement = replacement_of(font, replacement_char);
  if (!shaping_on()) {
    for (std::size_t i = start; i < end; ++i) {
      ShapedGlyph g{&font, fonts::embedded_glyph(font, chars[i]), fonts::GlyphText::of(chars[i]),
                    0, 0, 0, 0, 0};
      if (!g.glyph) {
        g.glyph = replacement;
        g.text = fonts::GlyphText::of(replacement_char);
        ++replaced_;
      }
      g.x_advance = g.own_advance = fonts::embedded_advance(font, g.glyph) * em;
      if (!add(g)) return;
    }
    return;
  }
#ifdef VELDRIS_HAVE_HARFBUZZ
  hb_buffer_t *buffer = thread_buffer();
  if (!buffer) {
    ok_ = false;
    return;
  }
  hb_buffer_add_utf32(buffer, chars, static_cast<int>(length), static_cast<unsigned>(start),
                      static_cast<int>(end - start));
  hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
  hb_buffer_guess_segment_properties(buffer);
  // A mark with nothing to sit on (a text's first character, or one that
  // follows its base in another font's piece) prints as it is: no dotted
  // circle the text does not have.
  unsigned flags =
      HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES | HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE;
  if (start == 0) flags |= HB_BUFFER_FLAG_BOT;
  if (end == length) flags |= HB_BUFFER_FLAG_EOT;
  hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
  hb_shape(static_cast<hb_font_t *>(font.font), buffer, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &n);
  hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, &n);
  // The glyphs' own advances, asked for all at once.
  Room<hb_position_t> own(n);
  if (!hb_buffer_allocation_successful(buffer) || !own.data) {
    ok_ = false;
    return;
  }
  if (n)
    hb_font_get_glyph_h_advances(static_cast<hb_font_t *>(font.font), n, &info[0].codepoint,
                                 sizeof *info, own.data, sizeof *own.data);
  // Each cluster reads back as its characters.  Right to left, they go to
  // its first glyph from the left that moves the pen (the base of a letter,
  // not its marks).  Left to right, they are shared out evenly in their
  // order among the glyphs that move the pen, so that a reader finds no gap
  // in the word where a glyph reads as nothing (a vowel sign set before its
  // consonant reads in the text's order all the same), and no glyph reads
  // as more characters than the interpreter's reader takes for one (five
  // are too many).  Marks read as nothing: a reader that orders characters
  // by their place would put a mark's before its letter's.  Clusters
  // follow each other in the text's order, which right to left is from the
  // end.
  std::size_t first = count_;
  for (unsigned i = 0; i < n; ++i) {
    ShapedGlyph g{&font, info[i].codepoint, {{0}, 0}, pos[i].x_offset * em,
                  pos[i].y_offset * em, pos[i].x_advance * em, pos[i].y_advance * em,
                  own.data[i] * em};
    if (!g.glyph) {
      g.glyph = replacement;
      g.text = fonts::GlyphText::of(replacement_char);
      g.x_offset = g.y_offset = g.y_advance = 0;
      g.x_advance = g.own_advance = fonts::embedded_advance(font, replacement) * em;
      ++replaced_;
    }
    if (!add(g)) return;
  }
  for (unsigned i = 0; i < n;) {
    unsigned cluster = info[i].cluster, j = i;
    while (j < n && info[j].cluster == cluster) ++j;
    // The next cluster of the text: after these glyphs left to right,
    // before them right to left.
    std::size_t next = end;
    if (!rtl && j < n) next = info[j].cluster;
    if (rtl && i > 0) next = info[i - 1].cluster;
    std::size_t c = cluster;
    auto give = [&](ShapedGlyph &g, std::size_t count) {
      if (g.text.length) return;  // the replacement
      for (; count && c < next; --count, ++c)
        if (g.text.length < fonts::GlyphText::kMost) g.text.chars[g.text.length++] = chars[c];
    };
    std::size_t total = next - c;
    unsigned movers = 0;
    for (unsigned k = i; k < j; ++k)
      if (pos[k].x_advance) ++movers;
    if (rtl || movers < 2) {
      unsigned reader = i;
      for (unsigned k = i; k < j; ++k)
        if (pos[k].x_advance) {
          reader = k;
          break;
        }
      give(glyphs_[first + reader], total);
    } else {
      std::size_t r = 0;
      for (unsigned k = i; k < j; ++k)
        if (pos[k].x_advance) {
          give(glyphs_[first + k], total * (r + 1) / movers - total * r / movers);
          ++r;
        }
    }
    i = j;
  }
#else
  (void)length, (void)script, (void)rtl;
#endif
}

}  // namespace veldris

extern "C" {

void ps_set_shaping(int flag) {
  veldris::shaping_off = !flag;
  veldris::shaping_changed();
}

}  // extern "C"
