// Glyphs to runs: the instances of a font that show texts beyond ASCII,
// their definitions, and the strings written for them.
#include "text/runs.h"

#include <climits>
#include <cstring>

#include "core/always_inline.h"
#include "core/emitter.h"
#include "core/literal.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/run.h"
#include "core/page_resources.h"
#include "core/page_setup.h"
#include "text/fonts.h"
#include "text/glyph_map.h"
#include "text/utf8.h"
#include "veldris.h"

namespace veldris {

namespace {

constexpr unsigned kBase = 1u << kBasePage;
constexpr char kEscape = '\xff';  // the composite fonts' switch to another page

bool composite(const TextFont &font) { return (font.pages & ~kBase) && !font.single; }

}  // namespace

// "/name-U1" or "/name-UC..." of the instance that shows font's pages.
void put_text_font_name(Buffer &out, const TextFont &font);

namespace {

void put_page_font_name(Buffer &out, const char *name, int page) {
  out.push('/');
  if (page == kSymbolPage) {
    out.append("Symbol");
    return;
  }
  out.append(name);
  if (page == kSpacesPage) out.append("-US");
  else if (page != kBasePage) out.append("-U"), put_int(out, page);
}

// What the document's set-up defines: the vectors and the standard fonts'
// instances written before the first page, outside every save and loop,
// which every page keeps.  Pages need not define them again.
struct Setup {
  unsigned long document;
  uint16_t vectors;                       // a bit per page, and kGlyphwiseBit
  uint16_t instances[fonts::kFontCount];  // per standard font, a bit per page
};

// A selection of an instance that the lines beyond ASCII keep, formatted.
struct Selection {
  unsigned serial, pages, version;
  int precision;
  const fonts::FontRecord *font;
  double matrix[6];  // the selection's
  uint8_t length;    // of text
  char text[160];    // "[ ... ]  /name-U1 ssf"
  char name[24];     // "UT..."
};

// An instance the latest texts used, under the page's record it was
// defined in.
struct Defined {
  unsigned version, pages;
  const fonts::FontRecord *font;
};

// Characters of two bytes of UTF-8, U+0080 to U+07FF, as (first byte -
// 0xC2) * 64 + (second byte - 0x80): the alphabets of the text pages.
constexpr int kTwoByteChars = 30 * 64;

// The thread's records of what these lines wrote.  They are kept on the
// heap, freed at the thread's end: a library that a program loads with
// dlopen has little room for the threads' static data.
struct Records {
  Setup setup;
  Selection kept[8];
  unsigned next;
  Defined latest[8];  // an entry of no font (none yet) matches no text
  unsigned next_latest;
  // Per text page, its code of each character of two bytes that it shows
  // with nothing more to decide, else 0; made when the thread first
  // writes a text in the page.
  uint8_t *two_byte_codes[kLastTextPage + 1];
};
void release_records(Records &records) {
  for (uint8_t *codes : records.two_byte_codes) mem_free(codes);
}
// get() is nullptr when there is no memory for them: nothing is then kept.
thread_local Held<Records, release_records> held_records;

// The set-up's record of the current document, or nullptr without memory.
Setup *document_setup() {
  Records *records = held_records.get();
  if (!records) return nullptr;
  Setup &setup = records->setup;
  if (setup.document != document_number()) setup = Setup{document_number(), 0, {}};
  return &setup;
}

// Writes the definition in line, named name: the page lacks it.  A
// definition that could not be built is not recorded: false.  In the
// set-up, it is marked in kept.
// verbatim: the definition's lines are built within the conventions'
// length, and need no folding.
bool define(const Buffer &name, const Buffer &line, uint16_t *kept = nullptr, unsigned bit = 0,
            bool verbatim = false) {
  if (!name.ok() || !line.ok()) return false;
  if (page_needs(name.c_str())) verbatim ? emit_verbatim(line) : emit_line(line);
  if (kept && in_setup()) *kept = static_cast<uint16_t>(*kept | bit);
  return true;
}

// "/UEncN": the names at codes 128 to 254 of page N after the 128 codes of
// ASCII as the standard encoding has them, in lines a reader can take.
bool define_vector(int page) {
  Line name, line;
  name->append("UEnc");
  put_int(*name, page);
  Setup *setup = document_setup();
  uint16_t *kept = setup ? &setup->vectors : nullptr;
  if ((kept && *kept & 1u << page) || page_has(name->c_str())) return true;
  line->push('/').append(name->c_str()).append(" where {pop} {/").append(name->c_str());
  line->append(" [0 1 127 {StandardEncoding exch get} for");
  const char *names = fonts::kPageNames[page - 1];
  for (std::size_t left = std::strlen(names); left;) {
    std::size_t length = left;
    if (length > 200) {
      length = 200;
      while (names[length] != '/') --length;
    }
    line->push('\n').append(names, length);
    names += length;
    left -= length;
  }
  line->append("\n/.notdef] def} ifelse");
  return define(*name, *line, kept, 1u << page, true);
}

// A font definition is guarded so that a document printed whole makes it
// once: the pages after the first find it and skip it.
void open_font_definition(Buffer &line, const Buffer &name) {
  line.append("FontDirectory ").append(name.c_str()).append(" known not {\n");
}
void close_font_definition(Buffer &line, const Buffer &name) {
  line.push(' ').append(name.c_str()).append(" exch definefont pop} if");
}

// The procedures that show a composite instance's string glyph by glyph,
// each glyph with the show of its own page's font: text readers (the
// interpreter's text output, PDF writers) take a composite font's codes
// for codes of the font itself and read those strings wrong, but read a
// re-encoded font's glyph names right.  The glyphs land where the
// composite's own show puts them.
//   Ush     string Ush             show
//   Uwsh    cx cy char string Uwsh widthshow (char is a code of every
//                                  page: the blank, 32, wherever the
//                                  library writes it)
//   Uproc   proc Uproc proc        a copy, show and widthshow replaced
//   Ueach   /name Ueach            runs the procedure name so copied
//   Uxsh    string array Uxsh      xshow
//   Uxysh   string array Uxysh     xyshow
// The places of the xshow forms are taken glyph by glyph, from the stack.
constexpr unsigned kGlyphwiseBit = 1u << 15;
constexpr char kGlyphwise[] =
    "/Ush where {pop} {/Ub 1 string def /Ua1 1 array def /Ua2 2 array def\n"
    "/Ush {{pop pop Ub 0 3 -1 roll put Ub show} exch cshow} bind def\n"
    "/Uwsh {{pop pop Ub 0 3 -1 roll put 3 copy Ub widthshow} exch cshow pop pop pop} bind def\n"
    "/Uproc {dup length array copy dup length 1 sub -1 0 {2 copy get\n"
    " dup /show load eq 1 index /show eq or {pop 2 copy /Ush cvx put} {\n"
    " dup /widthshow load eq 1 index /widthshow eq or {pop 2 copy /Uwsh cvx put} {\n"
    " dup xcheck 1 index type /arraytype eq 2 index type /packedarraytype eq or and\n"
    " {Uproc 3 copy put pop} {pop} ifelse} ifelse} ifelse pop} for cvx} bind def\n"
    "/Ueach {load Uproc exec} bind def\n"
    "/Uxsh {0 {pop pop Ub 0 3 -1 roll put Ua1 0 3 index 3 index get put Ub Ua1 xshow 1 add}"
    " 4 -1 roll cshow pop pop} bind def\n"
    "/Uxysh {0 {pop pop Ub 0 3 -1 roll put Ua2 0 3 index 3 index get put"
    " Ua2 1 3 index 3 index 1 add get put Ub Ua2 xyshow 2 add} 4 -1 roll cshow pop pop} bind def"
    "} ifelse";

}  // namespace

bool define_glyphwise() {
  Setup *setup = document_setup();
  uint16_t *kept = setup ? &setup->vectors : nullptr;
  if ((kept && *kept & kGlyphwiseBit) || page_has("Ush")) return true;
  Line name, line;
  name->append("Ush");
  line->append(kGlyphwise);
  return define(*name, *line, kept, kGlyphwiseBit);
}

namespace {

bool define_page_font(const char *font, int page) {
  if (page == kBasePage || page == kSymbolPage) return true;
  const fonts::FontRecord *standard = fonts::find_font(font);
  Setup *setup = standard ? document_setup() : nullptr;
  uint16_t *kept = setup ? &setup->instances[standard - fonts::kFonts] : nullptr;
  if (kept && *kept & 1u << page) return true;
  Line name, line;
  put_page_font_name(*name, font, page);
  if (page_has(name->c_str())) return true;
  open_font_definition(*line, *name);
  if (page == kSpacesPage) {
    // The typographic spaces: a font of empty glyphs of their advances, the
    // glyphs named "space" for a reader of the text.
    const fonts::FontRecord *record = fonts::find_font(font);
    line->append("<< /FontType 3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 0 0]");
    line->append(" /Encoding [65 {/.notdef} repeat 13 {/space} repeat 178 {/.notdef} repeat]");
    line->append("\n/W [");
    for (int i = 0; i < kSpaceCount; ++i) {
      put_int(*line, space_advance(record, i));
      line->push(i + 1 < kSpaceCount ? ' ' : ']');
    }
    line->append(" /BuildChar {exch /W get exch 65 sub get 0 setcharwidth} >>");
  } else {
    line->push('/').append(font).append(
        " findfont dup length dict begin {1 index /FID ne {def} {pop pop} ifelse} forall");
    line->append(" /Encoding UEnc");
    put_int(*line, page);
    line->append(" def currentdict end");
  }
  close_font_definition(*line, *name);
  return define(*name, *line, kept, 1u << page);
}

// Out of line: the texts that need nothing more keep the registers.
VELDRIS_NOINLINE bool define_instance(const TextFont &font);

}  // namespace

TextFont current_text_font() {
  TextFont font;
  font.name = current_font_name();
  // The font of the latest text, the usual case, without a search.
  static VELDRIS_THREAD_LOCAL const fonts::FontRecord *latest = nullptr;
  static VELDRIS_THREAD_LOCAL unsigned latest_serial = 0;
  static VELDRIS_THREAD_LOCAL bool known = false;
  unsigned serial = font_selection_serial();
  if (!known || latest_serial != serial) {
    latest = fonts::find_font(font.name);
    latest_serial = serial;
    known = true;
  }
  font.record = latest;
  return font;
}

GlyphList::GlyphList(const fonts::FontRecord *font, const char *text, std::size_t length) {
  // A character is at least one byte: the text's length is room enough.
  if (length > kInline) glyphs_ = static_cast<Glyph *>(mem_alloc(length * sizeof(Glyph)));
  if (!glyphs_) return;
  // In locals, which the stores of the glyphs cannot be taken to change.
  unsigned pages = 0, common = kTextPages;
  Glyph *out = glyphs_;
  long replaced = 0;
  auto other = [&](uint32_t c) {
    Glyph glyph;
    Mapped mapped = map_char(font, c, glyph);
    if (mapped == Mapped::kDropped) return;
    if (mapped == Mapped::kReplaced) ++replaced;
    if (glyph.index != kNoIndex) common &= fonts::glyph_pages(glyph.index);
    pages |= 1u << glyph.page;
    *out++ = glyph;
  };
  if (font && font->set == fonts::kTextSet && !ps_state.printer_safe && !font->blank[0]) {
    // A text font's own glyphs, the usual case, with the tables at hand.
    const uint16_t(*blocks)[128] = fonts::kTextMap.blocks;
    const uint8_t *block_of = fonts::kTextMap.block_of;
    const uint16_t *home = fonts::kHomeCodes, *held = fonts::kGlyphPages;
    for_each_char(text, length, [&](uint32_t c) {
      if (c < 0x80) {
        *out++ = {kBasePage, static_cast<uint8_t>(c), kNoIndex, true};
        return;
      }
      bool plain = c < 0x2000 ? c != 0xAD : c > 0x2060 && c < 0x10000;
      unsigned value = plain ? blocks[block_of[c >> 7]][c & 127] : 0;
      if (value <= fonts::kAsciiGlyphs) return other(c);
      unsigned beyond = value - 1 - fonts::kAsciiGlyphs, where = home[beyond];
      common &= static_cast<unsigned>(held[beyond]) << 1;
      pages |= 1u << (where >> 8);
      *out++ = {static_cast<uint8_t>(where >> 8), static_cast<uint8_t>(where),
                static_cast<uint16_t>(value - 1), false};
    });
  } else {
    for_each_char(text, length, other);
  }
  count_ = static_cast<std::size_t>(out - glyphs_);
  replaced_ = replaced;
  pages_ = pages;
  common_ = common;
}

GlyphList::~GlyphList() {
  if (glyphs_ != inline_) mem_free(glyphs_);
}

void choose_pages(TextFont &font, const GlyphList &glyphs) {
  unsigned common = glyphs.common(), pages = glyphs.pages();
  font.pages = pages;
  font.single = 0;
  if ((pages & ~kBase) && !(pages & ~(kBase | kTextPages)) && common) {
    font.single = __builtin_ctz(common);
    font.pages = kBase | 1u << font.single;
  }
}

bool define_text_font(const TextFont &font, bool &select) {
  select = (font.pages & ~kBase) != 0;
  if (!select) return true;
  // A page the library broke itself begins with its set-up, and with it a
  // new record of what the page has: the set-up comes first.
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  // The instances the latest texts used, while the page's record keeps all
  // that was defined: a text in one of them needs nothing more.  (A
  // standard font's record names it; others are not remembered.)
  const fonts::FontRecord *record = font.record;
  unsigned version = page_resources_version(), pages = font.pages;
  Records *records = record ? held_records.get() : nullptr;
  if (records)
    for (const Defined &d : records->latest)
      if (d.version == version && d.pages == pages && d.font == record) return true;
  if (!define_instance(font)) return false;
  if (records && page_resources_version() == version)
    records->latest[records->next_latest++ % 8] = {version, pages, record};
  return true;
}

namespace {

bool define_instance(const TextFont &font) {
  for (int page = 1; page <= kLastTextPage; ++page)
    if (font.pages & 1u << page && !define_vector(page)) return false;
  for (int page = 1; page < kPageCount; ++page)
    if (font.pages & 1u << page && !define_page_font(font.name, page)) return false;
  if (!composite(font)) return true;
  if (!define_glyphwise()) return false;
  Line name, line;
  put_text_font_name(*name, font);
  if (page_has(name->c_str())) return true;
  open_font_definition(*line, *name);
  line->append("<< /FontType 0 /FMapType 3 /EscChar 255 /FontMatrix [1 0 0 1 0 0]");
  line->append(" /Encoding [0 1 2 3 4 5 6 7 8 9 10 11 12 13 14] /FDepVector [\n");
  // Pages the text does not use hold the font itself, which is defined.
  for (int page = 0; page < kPageCount; ++page) {
    put_page_font_name(*line, font.name, font.pages & 1u << page ? page : kBasePage);
    line->append(" findfont\n");
  }
  line->append("] >>");
  close_font_definition(*line, *name);
  return define(*name, *line);
}

}  // namespace

bool shows_glyphwise(const TextFont &font) { return composite(font); }

void put_text_font_name(Buffer &out, const TextFont &font) {
  if (font.single) {
    put_page_font_name(out, font.name, font.single);
    return;
  }
  out.push('/').append(font.name).append("-UC");
  static const char kHex[] = "0123456789abcdef";
  unsigned pages = font.pages | kBase;
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[pages & 15];
    pages >>= 4;
  } while (pages);
  while (n) out.push(digits[--n]);
}

void put_selection(Buffer &out, const TextFont &font) {
  put_current_matrix(out);
  out.push(' ');
  put_text_font_name(out, font);
  out.append(" ssf ");
}

bool put_line_selection(Buffer &out, const TextFont &font) {
  // A page's lines take turns with a few instances at one matrix: each is
  // a procedure of the page, "/UT... {currentfont [ ... ]  /name-U1 ssf}
  // def", named after the selection it makes, and a line calls it by
  // name.  The latest selections are kept formatted, with their names and
  // the page's record they were last defined under.
  Records *records = held_records.get();
  unsigned serial = font_selection_serial(), version = page_resources_version();
  Selection *known = nullptr;
  if (font.record && records) {
    for (Selection &s : records->kept) {
      if (s.font == font.record && s.pages == font.pages && s.precision == ps_state.precision &&
          (s.serial == serial ||
           std::memcmp(s.matrix, current_font_matrix(), sizeof s.matrix) == 0)) {
        // The same font selected again (as each page does) keeps it.
        s.serial = serial;
        known = &s;
        break;
      }
    }
  }
  if (known && known->version == version && ps_state.loop_depth == 0) {
    out.append(known->name);
    out.push(' ');
    return true;
  }
  Line selection, name;
  if (known) {
    selection->append(known->text, known->length);
    name->append(known->name);
  } else {
    // The instance is selected with the latest matrix as written now:
    // after a change of precision it may have no inverse, and the
    // interpreter would stop at the text.
    if (!current_matrix_usable()) return false;
    put_selection(*selection, font);
    if (selection->size()) selection->truncate(selection->size() - 1);  // its blank
    put_resource_name(*name, "UT", selection->data(), selection->size());
  }
  if (!selection->ok() || !name->ok()) return false;
  if (!page_has(name->c_str())) {
    Line definition;
    definition->push('/').append(name->c_str()).append(" {currentfont ");
    definition->append(selection->data(), selection->size()).append("} def");
    if (!define(*name, *definition)) return false;
  }
  if (!known && font.record && records && selection->size() <= sizeof known->text &&
      name->size() < sizeof known->name) {
    known = &records->kept[records->next++ % 8];
    *known = {serial, font.pages, ~0u, ps_state.precision, font.record, {},
              static_cast<uint8_t>(selection->size()), {}, {}};
    std::memcpy(known->matrix, current_font_matrix(), sizeof known->matrix);
    std::memcpy(known->text, selection->data(), selection->size());
    std::memcpy(known->name, name->c_str(), name->size() + 1);
  }
  // Defined on the page as it stands now, unless inside a loop, where
  // nothing is recorded.
  if (known) known->version = ps_state.loop_depth == 0 ? page_resources_version() : ~0u;
  out.append(name->c_str());
  out.push(' ');
  return true;
}

void put_text_literal(Buffer &out, const TextFont &font, const GlyphList &glyphs) {
  // Each glyph takes at most its escape, its page as an octal escape and
  // its code with a backslash: seven bytes.
  char *start = glyphs.ok() ? out.room(7 * glyphs.size() + 12) : nullptr;
  if (!start) {
    out.lose();
    return;
  }
  char *at = start;
  *at++ = '(';
  bool switches = composite(font);
  int current = kBasePage;
  char *blanks = at;  // where the text's trailing blanks begin
  auto put_page = [&](char *to, int page) {
    to[0] = kEscape;
    to[1] = '\\';
    to[2] = '0';
    to[3] = static_cast<char>('0' + page / 8);
    to[4] = static_cast<char>('0' + page % 8);
    return to + 5;
  };
  for (const Glyph &glyph : glyphs) {
    // ASCII has its codes in every text page; a text glyph stays in the
    // current page when that holds it.
    int page = glyph.page;
    unsigned code = glyph.code;
    if (glyph.ascii && current <= kLastTextPage) page = current;
    if (glyph.index != kNoIndex) {
      if (font.single) page = font.single;
      else if (fonts::glyph_pages(glyph.index) & 1u << current) page = current;
      if (page != glyph.page) code = fonts::page_code(glyph.index, static_cast<unsigned>(page));
    }
    if (switches && page != current) {
      at = put_page(at, page);
      current = page;
    }
    if (code == '(' || code == ')' || code == '\\') {
      *at++ = '\\';
    } else if (code == '\r') {
      *at++ = '\\';
      code = 'r';
    }
    *at++ = static_cast<char>(code);
    if (!(glyph.ascii && code == ' ')) blanks = at;
  }
  if (switches && current != kBasePage) {
    // Back to the font itself, before the trailing blanks: the paragraph
    // procedures join the strings, trim the blanks at a line's end and
    // widen the blanks of font number 0.
    std::memmove(blanks + 5, blanks, static_cast<std::size_t>(at - blanks));
    put_page(blanks, kBasePage);
    at += 5;
  }
  *at++ = ')';
  *at++ = ' ';
  out.commit(static_cast<std::size_t>(at - start));
  if (long replaced = glyphs.replaced()) {
    long total = ps_state.replaced_chars + replaced;
    ps_state.replaced_chars = static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
  }
}

}  // namespace veldris

// --- The usual case, in one pass over the text -------------------------------

namespace veldris {

namespace {

// The text glyph + 1 of c (beyond ASCII) when the font's own glyph shows
// it with nothing more to decide, else 0: the characters that are dropped
// or that the font lacks take the general way.
VELDRIS_INLINE unsigned plain_glyph(uint32_t c) {
  bool plain = c < 0x2000 ? c >= 0xA0 && c != 0xAD
                          : (c < 0x200B || c > 0x200D) && c != 0x2060 && c != 0xFEFF;
  return plain ? fonts::find(fonts::kTextMap, c) : 0;
}

// The character at at, beyond ASCII, moving at past it: the two-byte
// sequences of the alphabets in line, the rest as next_char reads them.
VELDRIS_INLINE uint32_t next_beyond_ascii(const unsigned char *&at, const unsigned char *end) {
  unsigned b = at[0];
  if (b >= 0xC2 && b <= 0xDF && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
    uint32_t c = (b << 6) + at[1] - 0x3080;
    at += 2;
    return c;
  }
  return next_char(at, end);
}

// The text pages that hold every glyph of the text, or 0 when none does
// or a character is not plain.
unsigned common_pages(const unsigned char *at, const unsigned char *end) {
  unsigned common = kTextPages;
  while ((at = skip_ascii(at, end)) < end) {
    unsigned value = plain_glyph(next_beyond_ascii(at, end));
    if (!value) return 0;
    if (value > fonts::kAsciiGlyphs) common &= fonts::glyph_pages(value - 1);
  }
  return common;
}

enum class Quick { kWritten, kOtherPage, kNotPlain };

// The codes of page (from 1) by text glyph beyond ASCII, from
// kAsciiGlyphs on.
const uint8_t *codes_of(int page) {
  const std::size_t per_page = static_cast<std::size_t>(fonts::kTextGlyphCount - fonts::kAsciiGlyphs);
  return fonts::kPageCodes + static_cast<std::size_t>(page - 1) * per_page - fonts::kAsciiGlyphs;
}

// The page's codes of the characters of two bytes (see Records), or
// nullptr without memory for them.
const uint8_t *two_byte_codes(Records *records, int page) {
  if (!records) return nullptr;
  uint8_t *&table = records->two_byte_codes[page];
  if (!table && (table = static_cast<uint8_t *>(mem_alloc(kTwoByteChars)))) {
    const uint8_t *codes = codes_of(page);
    for (int i = 0; i < kTwoByteChars; ++i) {
      unsigned value = plain_glyph(static_cast<uint32_t>(0x80 + i));
      table[i] = value > fonts::kAsciiGlyphs ? codes[value - 1] : 0;
    }
  }
  return table;
}

// Writes the literal of the text in page from to on, moving to past it;
// a page of 0 is chosen by the first glyph beyond ASCII, the first page
// that holds it.  kOtherPage when a glyph is not in that page.
Quick put_page_literal(char *&out, const unsigned char *at, const unsigned char *end, int &page,
                       Records *records) {
  char *to = out;  // in a register, not stored at each byte
  const uint8_t *codes = page ? codes_of(page) : nullptr;
  const uint8_t *two_byte = page ? two_byte_codes(records, page) : nullptr;
  *to++ = '(';
  while (at < end) {
    unsigned b = *at;
    if (b >= 0x80) {
      // The letters of the alphabets, two bytes each, straight to their
      // codes; the rest, and a letter the page lacks, decided below.
      if (two_byte && b - 0xC2 < 30 && end - at >= 2) {
        unsigned next = at[1] ^ 0x80u;
        if (next < 0x40) {
          if (uint8_t code = two_byte[(b - 0xC2) * 64 + next]) {
            *to++ = static_cast<char>(code);
            at += 2;
            continue;
          }
        }
      }
      unsigned value = plain_glyph(next_beyond_ascii(at, end));
      if (!value) return Quick::kNotPlain;
      unsigned glyph = value - 1;
      if (glyph < fonts::kAsciiGlyphs) {
        // One of ASCII's glyphs (a curly apostrophe is the font's quoteright),
        // at its code in every page.
        b = glyph + 32;
        if (b == '(' || b == ')' || b == '\\') *to++ = '\\';
        *to++ = static_cast<char>(b);
        continue;
      }
      if (!codes) {
        codes = codes_of(page = __builtin_ctz(fonts::glyph_pages(glyph)));
        two_byte = two_byte_codes(records, page);
      }
      // Codes in a page begin at 128: 0 is a glyph the page lacks.
      if (!(*to++ = static_cast<char>(codes[glyph]))) return Quick::kOtherPage;
      continue;
    }
#if defined(__SSE2__)
    // ASCII that needs no escape goes as it is, sixteen bytes at a time.
    if (end - at >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
      __m128i special = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('(')), _mm_cmpeq_epi8(v, _mm_set1_epi8(')'))),
          _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(to), v);
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, special)));
      unsigned plain = mask ? static_cast<unsigned>(__builtin_ctz(mask)) : 16;
      to += plain;
      at += plain;
      if (plain) continue;
    }
#endif
    ++at;
    if (b == '(' || b == ')' || b == '\\') {
      *to++ = '\\';
    } else if (b == '\r') {
      *to++ = '\\';
      b = 'r';
    }
    *to++ = static_cast<char>(b);
  }
  *to++ = ')';
  *to++ = ' ';
  out = to;
  return Quick::kWritten;
}

}  // namespace

bool put_single_page_text(Buffer &out, TextFont &font, const char *text, std::size_t length) {
  const fonts::FontRecord *record = font.record;
  if (!record || record->set != fonts::kTextSet || ps_state.printer_safe || record->blank[0])
    return false;
  // At most two bytes a byte of text (an escaped parenthesis), and room for
  // a whole block of sixteen stored past the end.
  char *start = out.room(2 * length + 19);
  if (!start) return false;
  const unsigned char *at = reinterpret_cast<const unsigned char *>(text), *end = at + length;
  int page = 0;
  char *to = start;
  Records *records = held_records.get();
  Quick quick = put_page_literal(to, at, end, page, records);
  if (quick == Quick::kOtherPage) {
    // The first glyph's page lacks a later one: the first page that holds
    // them all, if any.
    unsigned common = common_pages(at, end);
    if (!common) return false;
    page = __builtin_ctz(common);
    to = start;
    quick = put_page_literal(to, at, end, page, records);
  }
  if (quick != Quick::kWritten || !page) return false;
  out.commit(static_cast<std::size_t>(to - start));
  // The page choose_pages takes, the first that holds every glyph: the
  // first glyph's first page, when it holds the others.
  font.single = page;
  font.pages = kBase | 1u << page;
  return true;
}

}  // namespace veldris
