// Loading fonts from files and by family, and the instances that show
// texts in them.
#include "fonts/embedded.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "document/language_level.h"
#include "fonts/font_libraries.h"
#include "fonts/font_tables.h"
#include "veldris.h"


namespace veldris {
namespace fonts {

VELDRIS_THREAD_LOCAL bool fonts_loaded = false;

namespace {

VELDRIS_THREAD_LOCAL EmbeddedFont *loaded = nullptr;

// Gives the thread's fonts back at its end: armed by the first font the
// thread loads.
struct Release {
  ~Release() { unload_fonts(); }
};
thread_local Release release;

#ifdef VELDRIS_HAVE_HARFBUZZ
hb_face_t *face_of(const EmbeddedFont &font) { return static_cast<hb_face_t *>(font.face); }

void destroy(EmbeddedFont *font) {
  hb_font_destroy(static_cast<hb_font_t *>(font->font));
  hb_face_destroy(static_cast<hb_face_t *>(font->source));
  hb_face_destroy(face_of(*font));
  mem_free(font->code_of);
  mem_free(font->glyphs);
  mem_free(font->chars);
  mem_free(font->used);
  mem_free(font->setup_glyphs);
  mem_free(font->setup_chars);
  font->~EmbeddedFont();
  mem_free(font);
}

unsigned get16(const char *at) {
  return static_cast<unsigned>(static_cast<uint8_t>(at[0]) << 8 | static_cast<uint8_t>(at[1]));
}

// A table's bytes, or an empty view.
struct Table {
  hb_blob_t *blob;
  const char *data;
  unsigned length;
  Table(hb_face_t *face, const char (&name)[5]) {
    blob = hb_face_reference_table(face, HB_TAG(name[0], name[1], name[2], name[3]));
    data = hb_blob_get_data(blob, &length);
  }
  ~Table() { hb_blob_destroy(blob); }
  Table(const Table &) = delete;
  Table &operator=(const Table &) = delete;
};

// Whether the font's licence lets a document carry a subset of it:
// "restricted" fonts may not be embedded, and "no subsetting" ones only
// whole, which this library does not do.
bool embeddable(hb_face_t *face) {
  Table os2(face, "OS/2");
  if (os2.length < 10) return true;  // no such table: no restriction stated
  unsigned type = get16(os2.data + 8);
  return (type & 0xF) != 0x2 && !(type & 0x100) && !(type & 0x200);
}

// A name literal's characters from the font's PostScript name; "Font"
// when it has none.
void put_postscript_name(Buffer &out, hb_face_t *face) {
  char text[128];
  unsigned size = sizeof text;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, text);
  for (const char *c = text; *c; ++c) {
    unsigned char u = static_cast<unsigned char>(*c);
    if (u > ' ' && u < 0x7f && !std::strchr("()<>[]{}/%", u)) out.push(*c);
  }
  if (!out.size()) out.append("Font");
}

const char *load(const char *path, int index) {
  if (!path || index < 0) {
    ps_error = PS_ERR_ARGUMENT;
    return nullptr;
  }
  for (EmbeddedFont *f = loaded; f; f = f->next)
    if (f->index == index && !std::strcmp(f->path.c_str(), path)) return f->name.c_str();
  hb_blob_t *blob = hb_blob_create_from_file_or_fail(path);
  if (!blob) {
    ps_error = PS_ERR_FONT_UNREADABLE;
    return nullptr;
  }
  unsigned faces = hb_face_count(blob);
  hb_face_t *face = static_cast<unsigned>(index) < faces
                        ? hb_face_create(blob, static_cast<unsigned>(index))
                        : nullptr;
  hb_blob_destroy(blob);
  if (!face) {
    ps_error = PS_ERR_FONT_UNREADABLE;
    return nullptr;
  }
  void *block = mem_alloc(sizeof(EmbeddedFont));
  if (!block) {
    hb_face_destroy(face);
    ps_error = PS_ERR_FONT_UNREADABLE;
    return nullptr;
  }
  EmbeddedFont *font = new (block) EmbeddedFont();
  font->face = face;
  font->font = hb_font_create(face);
  // ASCII, met in most texts, is looked up once.
  for (uint32_t c = 0; c < 128; ++c)
    if (!hb_font_get_nominal_glyph(static_cast<hb_font_t *>(font->font), c, &font->ascii_glyphs[c]))
      font->ascii_glyphs[c] = 0;
  font->index = index;
  font->code_bytes = 1;
  font->path.append(path);
  font->code_of = static_cast<uint16_t *>(mem_alloc(65536 * sizeof(uint16_t)));
  if (font->code_of) std::memset(font->code_of, 0, 65536 * sizeof(uint16_t));
  // TrueType outlines, or CFF ones (not the variable CFF2 of font
  // variations, which no PostScript font form holds).
  Table head(face, "head"), glyf(face, "glyf"), cff(face, "CFF ");
  font->cff = !glyf.length && cff.length;
  font->cid_keyed =
      font->cff && cff_cid_keyed(reinterpret_cast<const uint8_t *>(cff.data), cff.length);
  if (font->cid_keyed) font->code_bytes = 2;
  bool readable = head.length >= 54 && (glyf.length || cff.length) &&
                  hb_face_get_glyph_count(face) > 0;
  if (readable) {
    font->units = get16(head.data + 18);
    for (int i = 0; i < 4; ++i)
      font->bbox[i] = static_cast<int16_t>(get16(head.data + 36 + 2 * i));
    readable = font->units >= 16 && font->units <= 16384;
  }
  if (readable && !embeddable(face)) {
    destroy(font);
    ps_error = PS_ERR_FONT_RESTRICTED;
    return nullptr;
  }
  // A name that no standard font and no other loaded font has.
  if (readable) {
    put_postscript_name(font->name, face);
    std::size_t stem = font->name.size();
    for (int n = 2; find_font(font->name.c_str()) || find_embedded(font->name.c_str()); ++n) {
      font->name.truncate(stem);
      font->name.push('-');
      put_int(font->name, n);
    }
  }
  // The name's own definition, made now: a font whose tables do not make a
  // subset is refused here, before anything is written.
  readable = readable && (font->cff ? put_cff : put_type42)(font->name_definition, *font,
                                                            font->name.c_str(), nullptr, nullptr,
                                                            0, false);
  // A TrueType font's name is defined as a font of an empty .notdef, drawn
  // by no rasterizer.  The texts use the instances; a text of the standard
  // fonts' procedures may still meet the name as the current font (a
  // loop's later passes run after a selection made in its body), and a
  // TrueType .notdef at a squeezed matrix stops Ghostscript.
  if (readable && !font->cff) {
    Buffer &d = font->name_definition;
    const char *name = font->name.c_str();
    d.clear();
    d.append("%%BeginResource: font ").append(name).push('\n');
    d.push('/').append(name).append(" << /FontType 3 /FontName /").append(name);
    d.append(" /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 0 0]");
    d.append(" /Encoding [256 {/.notdef} repeat]\n/BuildChar {pop pop 0 0 setcharwidth}");
    d.append(" >> definefont pop\n%%EndResource");
  }
  if (!readable || !font->code_of || !font->name.ok() || !font->path.ok() ||
      !font->name_definition.ok()) {
    destroy(font);
    ps_error = PS_ERR_FONT_UNREADABLE;
    return nullptr;
  }
  (void)&release;
  font->next = loaded;
  loaded = font;
  fonts_loaded = true;
  ps_error = PS_OK;
  return font->name.c_str();
}
#endif

}  // namespace

EmbeddedFont *find_embedded(const char *name) {
  if (!name) return nullptr;
  for (EmbeddedFont *f = loaded; f; f = f->next)
    if (!std::strcmp(f->name.c_str(), name)) return f;
  return nullptr;
}

bool define_embedded_name(EmbeddedFont &font) {
  if (page_needs(font.name.c_str())) emit_verbatim(font.name_definition);
  return true;
}

unsigned embedded_glyph(const EmbeddedFont &font, uint32_t c) {
  if (c < 128) return font.ascii_glyphs[c];
#ifdef VELDRIS_HAVE_HARFBUZZ
  hb_codepoint_t glyph = 0;
  if (hb_font_get_nominal_glyph(static_cast<hb_font_t *>(font.font), c, &glyph)) return glyph;
#else
  (void)font;
  (void)c;
#endif
  return 0;
}

long embedded_advance(const EmbeddedFont &font, unsigned glyph) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  return hb_font_get_glyph_h_advance(static_cast<hb_font_t *>(font.font), glyph);
#else
  (void)font;
  (void)glyph;
  return 0;
#endif
}

void embedded_metrics(const EmbeddedFont &font, int out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
#ifdef VELDRIS_HAVE_HARFBUZZ
  hb_font_t *f = static_cast<hb_font_t *>(font.font);
  const hb_ot_metrics_tag_t tags[4] = {HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER,
                                       HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER,
                                       HB_OT_METRICS_TAG_CAP_HEIGHT, HB_OT_METRICS_TAG_X_HEIGHT};
  for (int i = 0; i < 4; ++i) {
    hb_position_t value = 0;
    if (hb_ot_metrics_get_position(f, tags[i], &value)) out[i] = value;
  }
  // Fonts without the heights in their OS/2 table: the tops of "H" and "x".
  for (int i = 2; i < 4; ++i) {
    hb_codepoint_t glyph;
    hb_glyph_extents_t extents;
    if (!out[i] && hb_font_get_nominal_glyph(f, i == 2 ? 'H' : 'x', &glyph) &&
        hb_font_get_glyph_extents(f, glyph, &extents))
      out[i] = extents.y_bearing;
  }
#else
  (void)font;
#endif
}

namespace {

// Room in the instance's arrays for n glyphs.
bool make_room(EmbeddedFont &font, std::size_t n) {
  if (n <= font.room) return true;
  std::size_t room = font.room ? font.room : 64;
  while (room < n) room *= 2;
  if (room > 65536) room = 65536;
  // Each array is grown on its own: one that grew and one that did not
  // both still hold the instance.
  auto grow = [&](auto *&array) {
    void *block = mem_realloc(array, room * sizeof *array);
    if (block) array = static_cast<std::remove_reference_t<decltype(array)>>(block);
    return block != nullptr;
  };
  if (!grow(font.glyphs) || !grow(font.chars) || !grow(font.used)) return false;
  font.room = room;
  return true;
}

// Keeps, in order, the glyphs of the instance that keep(i) holds to.
template <class Keep>
void keep_glyphs(EmbeddedFont &font, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < font.count; ++i) {
    font.code_of[font.glyphs[i]] = 0;
    if (!keep(i)) continue;
    font.glyphs[kept] = font.glyphs[i];
    font.chars[kept] = font.chars[i];
    font.used[kept] = font.used[i];
    if (!font.code_of[font.glyphs[kept]])
      font.code_of[font.glyphs[kept]] = static_cast<uint16_t>(kept + 1);
    ++kept;
  }
  font.count = kept;
}

// Adds glyph g, read back as c, to the instance, as not yet shown on the
// page; the room is there.
void append_glyph(EmbeddedFont &font, unsigned g, uint32_t c) {
  font.glyphs[font.count] = g;
  font.chars[font.count] = c;
  font.used[font.count] = false;
  ++font.count;
  if (!font.code_of[g]) font.code_of[g] = static_cast<uint16_t>(font.count);
}

// Whether the font's latest instance is of Type 42 and one-byte codes,
// numbered by type42_codes.
bool numbered(const EmbeddedFont &font) { return !font.cff && font.code_bytes == 1; }

// Numbers the glyphs of the font's latest instance, just made or chosen.
void number_codes(EmbeddedFont &font) {
  if (numbered(font)) type42_codes(font.chars, font.count, font.type42_codes);
}

// The instance is lost: the next text begins a new one of its own glyphs.
void drop_instance(EmbeddedFont &font) {
  keep_glyphs(font, [](std::size_t) { return false; });
  font.instance.clear();
}

// The subsetter's reading of a whole font costs as much as 20 subsets made
// without it (Droid Sans Fallback, 4 MB: 50 ms against 2.5 ms a subset) to
// 90 (Noto Sans CJK, 19 MB of CFF: 900 ms against 10), and makes each
// later subset 6 to 12 times faster, with the same bytes.  A font is read
// so once it has made kPlainSubsets without it: a document of a few texts
// in it never pays for the reading, a long one soon gains it back.
constexpr unsigned kPlainSubsets = 8;

void prepare_subsets(EmbeddedFont &font) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  if (font.source || ++font.plain_subsets <= kPlainSubsets) return;
  hb_face_t *source = hb_subset_preprocess(face_of(font));
  if (source && hb_face_get_glyph_count(source) == hb_face_get_glyph_count(face_of(font)))
    font.source = source;
  else
    hb_face_destroy(source);
#else
  (void)font;
#endif
}

}  // namespace

namespace {

// The code that shows glyph g read back as c in the instance, 0 when it
// has none: the glyph's first code, or, for a glyph shown for several
// texts (a form of a letter in a ligature and alone), a later one.
unsigned code_for(const EmbeddedFont &font, unsigned g, uint32_t c) {
  unsigned code = font.code_of[g];
  if (!code || font.chars[code - 1] == c) return code;
  for (std::size_t i = code; i < font.count; ++i)
    if (font.glyphs[i] == g && font.chars[i] == c) return static_cast<unsigned>(i + 1);
  return 0;
}

}  // namespace

namespace {

// The selection of the font's current instance for a text of glyphs,
// whose glyphs are marked as shown on the page.
bool name_instance(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                   std::size_t count, Buffer &name) {
  name.push('/').append(font.instance.c_str());
  mark_shown(font, glyphs, chars, count);
  return true;
}

}  // namespace

void mark_shown(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (unsigned code = code_for(font, glyphs[i] & 0xFFFF, chars[i])) font.used[code - 1] = true;
}

bool instance_stands(const EmbeddedFont &font) {
  if (font.document != document_number()) return false;
  bool setup = font.setup_document == document_number() && font.setup_instance.size();
  if (setup && !std::strcmp(font.instance.c_str(), font.setup_instance.c_str())) return true;
  return page_has(font.instance.c_str());
}

bool choose_instance(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                     std::size_t count, Buffer &name) {
  // The page's latest instance holds the glyphs shown in the font on this
  // page so far.  When the page has lost it (a new page, a restore), the
  // next one begins with the glyphs the lost page showed: pages of a
  // document tend to show the same letters, and an instance that already
  // has them is not outgrown text after text, each time written anew.
  // Another document begins with nothing.
  bool same_document = font.document == document_number();
  font.document = document_number();
  // Names are unique in a document: the same calls give the same document
  // again.
  if (!same_document) {
    font.serial = 0;
    font.written_key.clear();
  }
  // The set-up's instance stands on every page of its document.
  bool setup = same_document && font.setup_document == document_number() &&
               font.setup_instance.size();
  bool lost = !same_document || !instance_stands(font);
  if (lost && setup && make_room(font, font.setup_count)) {
    keep_glyphs(font, [](std::size_t) { return false; });
    for (std::size_t i = 0; i < font.setup_count; ++i)
      append_glyph(font, font.setup_glyphs[i], font.setup_chars[i]);
    font.instance.clear();
    font.instance.append(font.setup_instance.c_str());
    font.code_bytes = font.setup_code_bytes;
    number_codes(font);
    font.page_instances = 0;
  } else if (font.count && lost) {
    keep_glyphs(font, [&](std::size_t i) { return same_document && font.used[i]; });
    for (std::size_t i = 0; i < font.count; ++i) font.used[i] = false;
    font.instance.clear();
    font.page_instances = 0;
  }
  std::size_t before = font.count;
  if (!make_room(font, font.count + count)) return false;
  auto add_text = [&] {
    for (std::size_t i = 0; i < count; ++i) {
      unsigned g = glyphs[i] & 0xFFFF;
      if (g && !code_for(font, g, chars[i])) append_glyph(font, g, chars[i]);
    }
  };
  add_text();
  // A text that brings new glyphs makes a new instance.  Where the
  // instance would hold many times the text's glyphs (a page of Chinese,
  // line after line of new ideographs), the text gets an instance of its
  // own glyphs: one of the page's whole set would cost that set again,
  // text after text.  A page's first instances keep its whole set, so that
  // a page of few letters soon has them all in one.  Past one-byte codes
  // the instance turns CID-keyed; the glyphs carried from the page before
  // and not shown on this one go first then: they were kept only in the
  // hope that this page shows them too.
  bool shrunk = false;
  if (font.count != before) {
    std::size_t had = font.count;
    if (font.count > 2 * count && (font.count > kSimpleCodes || font.page_instances >= 8)) {
      keep_glyphs(font, [](std::size_t) { return false; });
      add_text();
    } else if (font.count > kSimpleCodes) {
      for (std::size_t i = 0; i < count; ++i)
        if (unsigned code = code_for(font, glyphs[i] & 0xFFFF, chars[i])) font.used[code - 1] = true;
      keep_glyphs(font, [&](std::size_t i) { return i >= before || font.used[i]; });
    }
    shrunk = font.count != had;
  }
  int bytes = font.count > kSimpleCodes || font.cid_keyed ? 2 : 1;
  if (font.count != before || shrunk || bytes != font.code_bytes || !font.instance.size()) {
    Line key;
    key->push(static_cast<char>(bytes));
    if (font.count) {
      key->append(reinterpret_cast<const char *>(font.glyphs), font.count * sizeof *font.glyphs);
      key->append(reinterpret_cast<const char *>(font.chars), font.count * sizeof *font.chars);
    }
    if (key->ok() && font.written_key.size() && key->size() == font.written_key.size() &&
        !std::memcmp(key->data(), font.written_key.data(), key->size())) {
      page_needs(font.written_name.c_str());
      emit_verbatim(font.written_definition);
      font.instance.clear();
      font.instance.append(font.written_name.c_str());
      font.code_bytes = bytes;
      number_codes(font);
      ++font.page_instances;
      return name_instance(font, glyphs, chars, count, name);
    }
    prepare_subsets(font);
    Line instance, definition;
    instance->append(font.name.c_str()).append("-E");
    put_int(*instance, static_cast<int>(++font.serial));
    auto put = font.cff ? put_cff : bytes == 2 ? put_cid_font : put_type42;
    // Hinting tables too long for one string of the font are left out:
    // the glyphs' outlines are the same without them.
    bool built = instance->ok() &&
                 (put(*definition, font, instance->c_str(), font.glyphs, font.chars, font.count,
                      true) ||
                  put(*definition, font, instance->c_str(), font.glyphs, font.chars, font.count,
                      false));
    if (!built) {
      // Nothing was written; the next text begins afresh.
      drop_instance(font);
      return false;
    }
    page_needs(instance->c_str());
    emit_verbatim(*definition);
    font.instance.clear();
    font.instance.append(instance->c_str());
    font.code_bytes = bytes;
    number_codes(font);
    ++font.page_instances;
    // Kept for the pages after, when memory allows; without it they make
    // the subset again.
    font.written_key.clear();
    font.written_name.clear();
    font.written_definition.clear();
    if (key->ok()) {
      font.written_key.append(key->data(), key->size());
      font.written_name.append(instance->c_str());
      font.written_definition.append(definition->c_str(), definition->size());
      if (!font.written_key.ok() || !font.written_name.ok() || !font.written_definition.ok())
        font.written_key.clear();
    }
  }
  return name_instance(font, glyphs, chars, count, name);
}

bool put_glyph_codes(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                     std::size_t count, Buffer &selection, uint32_t *codes, int &digits) {
  if (!choose_instance(font, glyphs, chars, count, selection)) return false;
  bool by_number = numbered(font);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned code = code_for(font, glyphs[i] & 0xFFFF, chars[i]);
    codes[i] = by_number && code ? font.type42_codes[code - 1] : code;
  }
  digits = 2 * font.code_bytes;
  return selection.ok();
}

bool keep_instance_for_pages(EmbeddedFont &font) {
  if (!in_setup() || !font.instance.size() || font.document != document_number()) return true;
  font.setup_instance.clear();
  font.setup_count = 0;
  font.setup_document = 0;
  std::size_t n = font.count ? font.count : 1;
  void *glyphs = mem_realloc(font.setup_glyphs, n * sizeof *font.setup_glyphs);
  if (glyphs) font.setup_glyphs = static_cast<unsigned *>(glyphs);
  void *chars = glyphs ? mem_realloc(font.setup_chars, n * sizeof *font.setup_chars) : nullptr;
  if (chars) font.setup_chars = static_cast<uint32_t *>(chars);
  font.setup_instance.append(font.instance.c_str());
  if (!glyphs || !chars || !font.setup_instance.ok()) {
    font.setup_instance.clear();
    return false;
  }
  std::memcpy(font.setup_glyphs, font.glyphs, font.count * sizeof *font.glyphs);
  std::memcpy(font.setup_chars, font.chars, font.count * sizeof *font.chars);
  font.setup_count = font.count;
  font.setup_code_bytes = font.code_bytes;
  font.setup_document = document_number();
  return true;
}

bool usable_in_document(const EmbeddedFont &font) {
  if (!font.cff || document_level() >= 3) return true;
  ps_error = PS_ERR_LEVEL;
  return false;
}

void unload_fonts() {
#ifdef VELDRIS_HAVE_HARFBUZZ
  while (EmbeddedFont *f = loaded) {
    loaded = f->next;
    destroy(f);
  }
#endif
  fonts_loaded = false;
}

// The installed font of family in style, found by fontconfig and loaded.
const char *find_installed(const char *family, const char *style) {
#if defined(VELDRIS_HAVE_HARFBUZZ) && defined(VELDRIS_HAVE_FONTCONFIG)
  if (!family || !*family) {
    ps_error = PS_ERR_ARGUMENT;
    return nullptr;
  }
  if (!font_search_available()) {
    ps_error = PS_ERR_FONT_UNAVAILABLE;
    return nullptr;
  }
  if (!FcInit()) {
    ps_error = PS_ERR_FONT_NOT_FOUND;
    return nullptr;
  }
  FcPattern *pattern = FcPatternCreate();
  if (!pattern) {
    ps_error = PS_ERR_FONT_NOT_FOUND;
    return nullptr;
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
  if (style && *style) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern *match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  const char *name = nullptr;
  ps_error = PS_ERR_FONT_NOT_FOUND;
  // fontconfig gives its best match for any family, another family when it
  // lacks this one: only the family asked for is taken.
  bool same = false;
  FcChar8 *value;
  for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (!FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8 *>(family))) same = true;
  FcChar8 *file;
  int index = 0;
  if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    name = load(reinterpret_cast<const char *>(file), index);
  }
  if (match) FcPatternDestroy(match);
  return name;
#else
  (void)family;
  (void)style;
  ps_error = PS_ERR_FONT_UNAVAILABLE;
  return nullptr;
#endif
}

}  // namespace fonts
}  // namespace veldris

using namespace veldris::fonts;

extern "C" {

const char *ps_font_load(const char *path, int index) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  if (!veldris::fonts_available()) {
    ps_error = PS_ERR_FONT_UNAVAILABLE;
    return nullptr;
  }
  return load(path, index);
#else
  (void)path;
  (void)index;
  ps_error = PS_ERR_FONT_UNAVAILABLE;
  return nullptr;
#endif
}

const char *ps_font_find(const char *family, const char *style) {
  return find_installed(family, style);
}

}  // extern "C"
