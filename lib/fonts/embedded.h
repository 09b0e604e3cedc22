// Fonts loaded from files, embedded in the documents as subsets.
//
// Fonts are the loading thread's, as all the library's state: another
// thread loads its own.  A loaded font has a name that ps_font selects as it selects a standard
// font.  On each page that selects it, the name is defined as a font of
// an empty .notdef alone, so that the selection is valid PostScript; the texts are
// shown in instances of the font, each a subset of the glyphs the page has
// shown in it so far (a Type 42 font, a CID-keyed one past 255 glyphs, a
// font set of CFF outlines for an OpenType font of them), defined on the
// page before the text that first needs it, or once in the document's
// set-up for the texts declared before the first page.  A page so carries
// or reaches every definition it uses, and prints alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "veldris.h"

namespace veldris {
namespace fonts {

// A loaded font.  The faces are HarfBuzz's, kept opaque here.
struct EmbeddedFont {
  EmbeddedFont *next;
  Buffer name;          // as ps_font takes it
  Buffer path;          // the file, and the face's index in it
  int index;
  void *face;           // hb_face_t
  void *font;           // hb_font_t, for the character map
  void *source;         // hb_face_t the subsets are made of: the face,
                        // read once for the subsetter
  unsigned plain_subsets;  // subsets made before it was
  bool cff;             // CFF outlines (OpenType), else TrueType ones
  bool cid_keyed;       // CFF outlines keyed by CID: two-byte codes always
  unsigned units;       // units per em
  unsigned ascii_glyphs[128];  // the character map's glyph of each ASCII code
  int bbox[4];          // the head table's box, in units
  Buffer name_definition;  // the definition of the name, written on each page
  // The latest instance on the current page: its name (empty when none),
  // the bytes of its codes (1 for a Type 42 font, 2 for a CID-keyed one)
  // and its glyphs by code (code i + 1 shows glyphs[i], read back as
  // chars[i]); code_of the code of each glyph of the font in it, 0 when
  // not.  The arrays grow with the page's glyphs.
  Buffer instance;
  int code_bytes;
  unsigned *glyphs;
  uint32_t *chars;
  bool *used;  // shown on the page of the instance
  std::size_t count, room;
  uint16_t *code_of;
  // The code of each glyph in a Type 42 instance of one-byte codes, as
  // type42_codes numbers them: glyph i is shown by codes[i], not i + 1.
  uint8_t type42_codes[255];
  unsigned page_instances;  // instances made on the page of the latest
  // The latest instance written in the document: its glyphs and codes as
  // a key, its name and its definition.  A page that needs the same
  // instance again (the set carried from the page before, when the page
  // shows no new glyph) writes these bytes again rather than making the
  // same subset anew.
  Buffer written_key, written_name, written_definition;
  // The instance the document's set-up defines (the texts declared before
  // the first page), which every page of that document has: its name
  // (empty when none), its glyphs with their characters and its codes'
  // bytes.  A page begins with it in place of the glyphs of the page
  // before.
  Buffer setup_instance;
  unsigned *setup_glyphs;
  uint32_t *setup_chars;
  std::size_t setup_count;
  int setup_code_bytes;
  unsigned long setup_document;
  unsigned serial;    // instances made, for names unique in a document
  unsigned long document;  // the document of the instance
  // The fonts that show, in this order, the characters this one lacks.
  static constexpr int kMostFallbacks = 8;
  EmbeddedFont *fallbacks[kMostFallbacks];
  int fallback_count;
};

// Whether the thread loaded any font; until it does, the text calls ask
// nothing more.
extern VELDRIS_THREAD_LOCAL bool fonts_loaded;

// The loaded font of that name, or nullptr.
EmbeddedFont *find_embedded(const char *name);

// Writes, when the current page lacks it, the definition of the font's
// name.  False when it could not be built.
bool define_embedded_name(EmbeddedFont &font);

// The glyph that shows c in the font, 0 when it has none.
unsigned embedded_glyph(const EmbeddedFont &font, uint32_t c);

// The advance of glyph, in the font's units.
long embedded_advance(const EmbeddedFont &font, unsigned glyph);

// The font-wide metrics in the font's units: ascender, descender, cap
// height, x-height.
void embedded_metrics(const EmbeddedFont &font, int out[4]);

// The most glyphs an instance of one-byte codes holds: past them, the
// page's instance is CID-keyed.
constexpr std::size_t kSimpleCodes = 255;

// Puts the selection of the page's instance of font that shows
// glyphs[0..count) (each with the character it reads back as: a value of
// text_value for several; a glyph shown for different texts has a code for
// each), "/name-E3", in selection, and the glyphs' codes in it in codes,
// first defining the instance on the page when the page lacks it.  The
// codes are one or two bytes each, as the instance has them: digits is
// set to their hexadecimal digits, and this is the one place that knows.
// False when the text cannot be written (memory, a subset that fails);
// nothing is written then.
bool put_glyph_codes(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                     std::size_t count, Buffer &selection, uint32_t *codes, int &digits);

// The instance of the font that shows glyphs[0..count), defined on the
// page before this: its name goes to name ("/name-E3").  False, nothing
// written, as for put_glyph_codes.
bool choose_instance(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                     std::size_t count, Buffer &name);

// The codes of a Type 42 font's count glyphs (at most kSimpleCodes), read
// back as chars, in codes: a glyph that reads as a printable ASCII
// character has its code (the first such glyph), so that a string of
// ASCII text reads as itself, and the others take the codes left, those
// beyond printable ASCII first.  The same glyphs give the same codes.
void type42_codes(const uint32_t *chars, std::size_t count, uint8_t *codes);

// The Type 42 definition of a subset named name: the font's glyphs
// (glyph 0 first, as .notdef), glyphs[i] shown by code codes[i] of
// type42_codes and read back as chars[i].  hinting keeps the font's
// instructions.  False when the subset or its tables fail; out is
// unchanged then.
bool put_type42(Buffer &out, const EmbeddedFont &font, const char *name,
                const unsigned *glyphs, const uint32_t *chars, std::size_t count,
                bool hinting);

// The CID-keyed definition of a subset named name: a CIDFont of
// CIDFontType 2 (CID i + 1 showing glyphs[i], read back as chars[i]) and
// over it a Type 0 font of two-byte codes through the Identity-H CMap,
// both named name.  False, out unchanged, as for put_type42.
bool put_cid_font(Buffer &out, const EmbeddedFont &font, const char *name,
                  const unsigned *glyphs, const uint32_t *chars, std::size_t count,
                  bool hinting);

// The Level 3 definition of a subset of a font of CFF outlines named
// name: a font set of the subset's CFF data, its font then re-encoded so
// that code i + 1 shows glyphs[i], read back as chars[i] (for a CID-keyed
// font, the CIDFont it defines under a Type 0 font whose code i + 1 is
// CID i + 1).  False, out unchanged, as for put_type42.
bool put_cff(Buffer &out, const EmbeddedFont &font, const char *name, const unsigned *glyphs,
             const uint32_t *chars, std::size_t count, bool hinting);

// Whether the CFF data is that of a CID-keyed font (the large CJK fonts),
// whose subsets put_cff writes as a CIDFont under a Type 0 font of
// two-byte codes, each code the CID it shows.
bool cff_cid_keyed(const uint8_t *cff, std::size_t length);

// Makes the font's latest instance the one the document's set-up defines,
// when the document is in its set-up (before the first page, outside every
// save and loop): the pages then begin with it, defining nothing for the
// glyphs it holds.  False when there was no memory to record it; the pages
// then define their own instances, as without it.
bool keep_instance_for_pages(EmbeddedFont &font);

// Whether the font's latest instance stands on the current page of its
// document: defined on the page, or the set-up's.
bool instance_stands(const EmbeddedFont &font);

// Marks the glyphs, read back as chars, as shown on the page in the font's
// latest instance, as choosing it for them does: the next page's instance
// begins with them.
void mark_shown(EmbeddedFont &font, const unsigned *glyphs, const uint32_t *chars,
                std::size_t count);

// Whether a text in the font can be written into the current document:
// fonts of CFF outlines need a Level 3 document.  Sets ps_error to
// PS_ERR_LEVEL when not.
bool usable_in_document(const EmbeddedFont &font);

// Gives back every font the thread loaded (done at the thread's end).
void unload_fonts();

}  // namespace fonts
}  // namespace veldris
