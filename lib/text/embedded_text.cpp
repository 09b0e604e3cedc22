// Texts in a loaded font: the glyphs of a text to the codes of the page's
// instances that show them, and the line that shows them where the text
// call puts them.
#include "text/embedded_text.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "core/always_inline.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "core/page_setup.h"
#include "core/run.h"
#include "text/fonts.h"
#include "text/runs.h"
#include "text/shape_cache.h"
#include "text/shaping.h"
#include "veldris.h"

namespace veldris {

namespace {

// The fonts of a text, at most one instance each, and the code of each of
// its glyphs there.
struct Instances {
  static constexpr int kMost = 32;
  fonts::EmbeddedFont *fonts[kMost];
  int digits[kMost];  // hexadecimal digits a code, as the instance has them
  Line names;  // "/name-E3/name-E1...", font k's from start[k] to start[k + 1]
  std::size_t start[kMost + 1] = {0};
  int count = 0;
};

// Chooses the instances that show the text's glyphs, defining on the page
// those it lacks, and puts each glyph's code in codes.  False when one
// cannot be written.
bool choose_instances(const ShapedText &shaped, Instances &instances, uint32_t *codes) {
  std::size_t n = shaped.size();
  Room<unsigned> glyphs(n);
  Room<uint32_t> texts(n), font_codes(n);
  if (!glyphs.data || !texts.data || !font_codes.data) return false;
  const ShapedGlyph *all = shaped.begin();
  for (std::size_t i = 0; i < n; ++i) {
    fonts::EmbeddedFont *font = all[i].font;
    int k = 0;
    while (k < instances.count && instances.fonts[k] != font) ++k;
    if (k < instances.count) continue;
    if (k == Instances::kMost || !fonts::usable_in_document(*font)) return false;
    instances.fonts[instances.count++] = font;
    std::size_t count = 0;
    for (std::size_t j = i; j < n; ++j)
      if (all[j].font == font) {
        glyphs.data[count] = all[j].glyph;
        texts.data[count++] = fonts::text_value(all[j].text);
      }
    if (!fonts::put_glyph_codes(*font, glyphs.data, texts.data, count, *instances.names,
                                font_codes.data, instances.digits[k]))
      return false;
    instances.start[k + 1] = instances.names->size();
    count = 0;
    for (std::size_t j = i; j < n; ++j)
      if (all[j].font == font) codes[j] = font_codes.data[count++];
  }
  return true;
}

// The place of font, one of the text's, among its instances.
VELDRIS_INLINE int index_of(const Instances &instances, const fonts::EmbeddedFont *font) {
  int k = 0;
  while (instances.fonts[k] != font) ++k;
  return k;
}

int digits_of(const Instances &instances, const fonts::EmbeddedFont *font) {
  return instances.digits[index_of(instances, font)];
}

// An instance of a CFF font past one-byte codes is a composite font (see
// fonts/cff.cpp), whose strings text readers misread: shown glyph by
// glyph (see text/runs.h).  TrueType fonts past them, and CID-keyed CFF
// fonts, are CID-keyed, read right.
bool glyphwise(const Instances &instances, int k) {
  const fonts::EmbeddedFont *font = instances.fonts[k];
  return font->cff && !font->cid_keyed && instances.digits[k] > 2;
}

// Defines the glyph-by-glyph procedures when an instance needs them.
bool define_glyphwise_for(const Instances &instances) {
  for (int k = 0; k < instances.count; ++k)
    if (glyphwise(instances, k)) return define_glyphwise();
  return true;
}

void put_instance_name(Buffer &out, Instances &instances, const fonts::EmbeddedFont *font) {
  int k = index_of(instances, font);
  out.append(instances.names->c_str() + instances.start[k],
             instances.start[k + 1] - instances.start[k]);
}

// The factor that squeezes a text of width into most, as the text
// procedures' fit finds it, in the interpreter's single precision.
float fit_factor(double width, double most) {
  float s = 1.0f, w = static_cast<float>(width), m = static_cast<float>(most);
  while (m > 0 && w * s > m) s = s - 0.01f;
  return s;
}

// A loaded font's glyphs are drawn by the interpreter's TrueType
// rasterizer, which fails where the standard fonts' does not: Ghostscript's
// stops with an unknown error at a glyph squeezed to less than a
// thousandth of a point, as a squeezed text, a loop's scaling or a matrix
// of [1 0 0 0.0004] may make it.  Such a glyph would show nothing: the
// text is shown in a stopped context, and an error ends the text alone,
// its operands cleared.
constexpr char kGuard[] = "mark {";
constexpr char kGuardEnd[] = "} stopped {cleartomark} {pop} ifelse";
constexpr char kGuardEndSaved[] = "} stopped {cleartomark gr} {pop} ifelse";

void count_replaced(long replaced) {
  if (!replaced) return;
  long total = ps_state.replaced_chars + replaced;
  ps_state.replaced_chars = static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total);
}

// "Ug": proc Ug runs proc guarded as kGuard and kGuardEnd do.
bool define_shaped_guard() {
  if (page_has("Ug")) return true;
  Line line;
  line->append("/Ug where {pop} {/Ug {mark exch stopped {cleartomark} {pop} ifelse} bind def} ifelse");
  if (!line->ok()) return false;
  if (page_needs("Ug")) emit_line(*line);
  return true;
}

// The procedure of the page that makes the font's space at the current
// matrix the coordinate system and selects first (if any) in it: its name
// "UE..." in name, its definition in definition.
bool shaped_space(Instances &instances, const fonts::EmbeddedFont *first, Buffer &name,
                  Buffer &definition) {
  Line body;
  put_current_matrix(*body);
  body->append(" concat");
  if (first) {
    body->push(' ');
    put_instance_name(*body, instances, first);
    body->append(" findfont setfont");
  }
  if (!body->ok()) return false;
  put_resource_name(name, "UE", body->data(), body->size());
  if (!name.ok()) return false;
  definition.push('/').append(name.c_str()).append(" {").append(body->data(), body->size());
  definition.append("} def");
  return definition.ok();
}

// Defines the procedure named name on the page when the page lacks it.
void define_space(const Buffer &name, const Buffer &definition) {
  if (page_needs(name.c_str())) emit_line(definition);
}

// A text of one font at its glyphs' own advances: the font's text
// procedures and operators show it as they show a standard font's.
int write_plain(const ShapedText &shaped, Instances &instances, const uint32_t *codes,
                const Placement &how, Buffer *into) {
  bool each = glyphwise(instances, 0) && !how.charpath;
  if (each && !define_glyphwise()) return 0;
  Line line;
  line->append("currentfont ");
  put_current_matrix(*line);
  line->push(' ');
  put_instance_name(*line, instances, instances.fonts[0]);
  line->append(" ssf ");
  line->append(kGuard);
  if (how.angle) put_number(*line, *how.angle), line->push(' ');
  put_codes(*line, codes, shaped.size(), instances.digits[0]);
  if (how.op) {
    line->append(each ? " Ush" : how.op);
  } else {
    line->push(' ');
    for (std::size_t i = 0; i < how.count; ++i) put_number(*line, how.numbers[i]), line->push(' ');
    if (each) line->push('/');
    line->push(static_cast<char>(how.align)).append(how.form);
    if (each) line->append(" Ueach");
  }
  // The text procedures fail, if they do, inside their gsave.
  line->append(how.op ? kGuardEnd : kGuardEndSaved).append(" setfont");
  return emit_line_into(*line, into);
}

// The room line_start asks for: its words and four numbers.
std::size_t start_room() { return 40 + 4 * (number_room() + 1); }

// put_line_start's work, kept in this file, where the lines written again
// take it in line.
char *line_start(char *at, double width_in_ems, const Placement &how, bool squeeze_only = false) {
  auto put = [&at](const char *text, std::size_t length) {
    std::memcpy(at, text, length);
    at += length;
  };
  if (how.op) {
    put("currentfont matrix currentmatrix ", 33);
    return at;
  }
  put("gs ", 3);
  at = put_operands(at, how.numbers + how.count - 2, 2);
  put("m ", 2);
  if (how.angle) {
    at = put_operands(at, how.angle, 1);
    put("rot ", 4);
  }
  // The width along x, as the text procedures measure it.
  auto width = [&] { return current_font_matrix()[0] * width_in_ems; };
  bool fit = how.form[0] && how.form[std::strlen(how.form) - 1] == 'f';
  if ((fit || how.align != 'l') && !writable(width())) {
    ps_error = PS_ERR_ARGUMENT;
    return nullptr;
  }
  if (fit) {
    // Squeezed into the width as the procedures' fit does it.
    const double factor = fit_factor(width(), how.numbers[0]), s[] = {factor, factor};
    if (!squeeze_only || factor != 1) {
      at = put_numbers(at, s, 2, 6);
      put("sc ", 3);
    }
  }
  if (how.align != 'l') {
    const double move = how.align == 'c' ? -width() / 2 : -width();
    at = put_numbers(at, &move, 1, 3);
    put("0 rmoveto ", 10);
  }
  return at;
}

// A shaped text: each glyph where shaping put it.  The text is set in the
// font's own space, the font matrix made part of the coordinate system and
// the instances selected at a size of 1, so that the places are the
// glyphs' own advances and offsets in ems, whatever the size, and readers
// that take xshow's numbers for the font's units read them right.  Each
// place is rounded where it lies on the line, not advance by advance, so
// that the roundings do not add up along it.  With keep, the line's rest
// and the space it sets are kept there for the text's next line.
int write_shaped(const ShapedText &shaped, Instances &instances, const uint32_t *codes,
                 const Placement &how, WrittenLine *keep, Buffer *into = nullptr) {
  constexpr int kDecimals = 5;
  constexpr double kScale = 1e5;
  auto round = [](double v) { return v == 0 ? v : std::round(v * kScale) / kScale; };
  auto number = [&](Buffer &out, double v) {
    put_number(out, v == 0 ? 0 : v, kDecimals);
    out.push(' ');
  };
  Line line;
  if (char *at = line->room(start_room())) {
    char *end = line_start(at, shaped.width(), how);
    if (!end) return 0;
    line->commit(static_cast<std::size_t>(end - at));
  }
  if (!how.charpath && !define_glyphwise_for(instances)) return 0;
  const ShapedGlyph *g = shaped.begin();
  std::size_t n = shaped.size();
  // The line's font space and its first font are set by a procedure of
  // the page, named after what it does, and the line is guarded by the
  // page's "Ug": a page's lines repeat them, and a line is the shorter.
  std::size_t rest = line->size();
  Line space, space_definition;
  if (!define_shaped_guard() ||
      !shaped_space(instances, n ? g[0].font : nullptr, *space, *space_definition))
    return 0;
  define_space(*space, *space_definition);
  line->push('{').append(space->c_str()).push(' ');
  // The pen before each glyph and after the last, and where each glyph
  // goes.
  Room<double> pen(2 * n + 2), origin(2 * n + 2), places(2 * n);
  if (!pen.data || !origin.data || !places.data) return 0;
  double pen_x = 0, pen_y = 0;
  for (std::size_t i = 0; i <= n; ++i) {
    pen.data[2 * i] = round(pen_x);
    pen.data[2 * i + 1] = round(pen_y);
    if (i == n) break;
    // Most glyphs sit on the pen: its place rounded once.
    origin.data[2 * i] = g[i].x_offset ? round(pen_x + g[i].x_offset) : pen.data[2 * i];
    origin.data[2 * i + 1] = g[i].y_offset ? round(pen_y + g[i].y_offset) : pen.data[2 * i + 1];
    pen_x += g[i].x_advance;
    pen_y += g[i].y_advance;
  }
  double current_x = 0, current_y = 0;
  auto move_to = [&](double x, double y) {
    if (x != current_x || y != current_y) {
      number(*line, x - current_x);
      number(*line, y - current_y);
      line->append("rmoveto ");
    }
    current_x = x, current_y = y;
  };
  for (std::size_t start = 0; start < n;) {
    std::size_t end = start;
    while (end < n && g[end].font == g[start].font) ++end;
    if (start) {
      put_instance_name(*line, instances, g[start].font);
      line->append(" findfont setfont ");
    }
    move_to(origin.data[2 * start], origin.data[2 * start + 1]);
    // Where each glyph sends the pen: to the next glyph of this run, the
    // last to the pen's place after the run.
    auto next = [&](std::size_t i, int axis) {
      return i + 1 < end ? origin.data[2 * (i + 1) + axis] : pen.data[2 * end + axis];
    };
    if (how.charpath) {
      for (std::size_t i = start; i < end; ++i) {
        put_codes(*line, codes + i, 1, digits_of(instances, g[i].font));
        line->append(how.op).push(' ');
        // charpath moves the pen by the glyph's own advance.
        current_x = origin.data[2 * i] + round(g[i].own_advance);
        current_y = origin.data[2 * i + 1];
        move_to(next(i, 0), next(i, 1));
      }
    } else {
      bool vertical = false;
      for (std::size_t i = start; i < end; ++i)
        if (next(i, 1) != origin.data[2 * i + 1]) vertical = true;
      // Where the glyphs sit at their own advances, one after the other,
      // show sets them so without a place for each: the run is shown in
      // pieces that end where shaping moved a glyph (a kerning pair, a
      // widened blank), each piece's pen moved on to the next.  Text that
      // kerns rarely, as Latin text does, is then a third of its size.
      // Where pieces would be short, one xshow of every place is shorter.
      const int digits = digits_of(instances, g[start].font);
      const bool each = glyphwise(instances, index_of(instances, g[start].font));
      // Whether glyph i leaves the pen where the next one begins.
      auto joins = [&](std::size_t i) {
        return g[i].x_advance == g[i].own_advance && g[i + 1].x_offset == g[i].x_offset;
      };
      std::size_t breaks = 0;
      for (std::size_t i = start; !vertical && i + 1 < end; ++i)
        if (!joins(i)) ++breaks;
      if (!vertical && 3 * breaks < end - start) {
        for (std::size_t piece = start; piece < end;) {
          std::size_t last = piece;
          while (last + 1 < end && joins(last)) ++last;
          put_codes(*line, codes + piece, last + 1 - piece, digits);
          line->append(each ? "Ush " : "show ");
          for (std::size_t i = piece; i <= last; ++i) current_x += g[i].own_advance;
          piece = last + 1;
          // The pen as the interpreter has it, moved by the rounded step:
          // the roundings do not add up from piece to piece.
          double target = piece < end ? origin.data[2 * piece] : pen.data[2 * end];
          double step = round(target - current_x);
          if (step != 0 && (piece < end || how.op || end < n)) {
            number(*line, step);
            line->append("0 rmoveto ");
            current_x += step;
          }
        }
        start = end;
        continue;
      }
      put_codes(*line, codes + start, end - start, digits);
      line->push('[');
      // The places formatted together, each as number() gives it.
      std::size_t count = 0;
      bool all_writable = true;
      auto place = [&](double v) {
        all_writable &= writable(v);
        places.data[count++] = v == 0 ? 0 : v;
      };
      for (std::size_t i = start; i < end; ++i) {
        place(next(i, 0) - origin.data[2 * i]);
        if (vertical) place(next(i, 1) - origin.data[2 * i + 1]);
      }
      if (!all_writable) line->refuse();
      else if (char *at = line->room(count * (number_room(kDecimals) + 1)))
        line->commit(static_cast<std::size_t>(put_numbers(at, places.data, count, kDecimals) - at));
      line->truncate(line->size() - 1);
      if (each)
        line->append(vertical ? "] Uxysh " : "] Uxsh ");
      else
        line->append(vertical ? "] xyshow " : "] xshow ");
      current_x = pen.data[2 * end], current_y = pen.data[2 * end + 1];
    }
    start = end;
  }
  line->truncate(line->size() - 1);
  line->append("} Ug").append(how.op ? " setmatrix setfont" : " gr");
  if (keep && line->ok()) {
    keep->rest.append(line->c_str() + rest, line->size() - rest);
    keep->space.append(space->c_str());
    keep->space_definition.append(space_definition->c_str());
  }
  return emit_line_into(*line, into);
}

// A text shown again (a listing's repeated line, a table's heads, a
// report's line on every page) writes the line it wrote before from its
// glyphs on, after a place of its own.  Shaping, the selection of the
// instances and the places for xshow come out the same when the text is
// the same shaping (ShapedText::kept_as), the same document, each of the
// text's fonts still has the same latest instance, and the matrix and the
// precision it is written at are the same.

// Whether the fonts' latest instances are those named in names.
bool same_instances(const WrittenLine &w) {
  const char *at = w.names.c_str();
  for (int k = 0; k < w.font_count; ++k) {
    const fonts::EmbeddedFont &f = *w.fonts[k];
    std::size_t length = f.instance.size();
    bool named = at[0] == '/' && !std::strncmp(at + 1, f.instance.c_str(), length) &&
                 (at[1 + length] == '/' || at[1 + length] == '\0');
    if (!named || f.document != document_number()) return false;
    at += 1 + length;
  }
  return *at == '\0';
}

VELDRIS_INLINE bool same_setting(const WrittenLine &w, const ShapedText &shaped,
                                 const Placement &how) {
  return w.shaping == shaped.kept_as() && w.document == document_number() &&
         w.precision == ps_state.precision &&
         !std::memcmp(w.matrix, current_font_matrix(), sizeof w.matrix) &&
         (w.op == how.op || (w.op && how.op && !std::strcmp(w.op, how.op))) &&
         w.charpath == how.charpath;
}

// Defines on the page the procedures the line kept in w calls: after a new
// page or a restore, the page may lack them.
bool define_for_line(WrittenLine &w) {
  if (!define_shaped_guard() || (w.glyphwise && !define_glyphwise())) return false;
  define_space(w.space, w.space_definition);
  w.version = page_resources_version();
  return true;
}

// Whether the line kept in w can be written again for shaped as how
// places it.  While the page has lost nothing since, it has what the line
// uses.  After a new page or a restore, the line is still good where each
// of its instances still stands on the page (the set-up's stand on every
// page): the page's procedures it uses are then defined again, and its
// glyphs marked as shown there, as choosing the instances marks them.
bool written_again(WrittenLine &w, const ShapedText &shaped, const Placement &how) {
  if (!same_setting(w, shaped, how) || !same_instances(w)) return false;
  if (w.version == page_resources_version()) return true;
  for (int k = 0; k < w.font_count; ++k)
    if (!fonts::instance_stands(*w.fonts[k])) return false;
  if (!shaped.ok() || !define_for_line(w)) return false;
  for (const ShapedGlyph &g : shaped) {
    uint32_t text = fonts::text_value(g.text);
    fonts::mark_shown(*g.font, &g.glyph, &text, 1);
  }
  return true;
}

// The line kept in w, after a place of its own: built in place in the
// output block when the emitter would only append it there.
// With kInto, appended to into as a piece of a longer line.
template <bool kInto>
VELDRIS_INLINE int write_again(const ShapedText &shaped, const Placement &how,
                               const WrittenLine &w, Buffer *into) {
  auto put = [&](char *at) -> char * {
    char *end = line_start(at, shaped.width(), how);
    if (!end) return nullptr;
    std::memcpy(end, w.rest.data(), w.rest.size());
    return end + w.rest.size();
  };
  if constexpr (kInto) {
    char *at = into->room(start_room() + w.rest.size());
    char *end = at ? put(at) : nullptr;
    if (!end) return 0;
    into->commit(static_cast<std::size_t>(end - at));
    return 1;
  } else {
    return write_folded_line(start_room() + w.rest.size(), put);
  }
}

// write_shaped_text, and with kInto put_shaped_piece.
template <bool kInto>
int shaped_text_line(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how,
                     Buffer *into);

}  // namespace

std::size_t line_start_room() { return start_room(); }

char *put_line_start(char *at, double width_in_ems, const Placement &how) {
  return line_start(at, width_in_ems, how, true);
}

void put_codes(Buffer &out, const uint32_t *codes, std::size_t count, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  if (digits == 2) {
    // One-byte codes as a string literal where it is no longer than
    // hexadecimal: a Type 42 instance gives ASCII text its own codes, so
    // that the line reads as the text.  The codes beyond printable ASCII
    // are escaped, so that the document stays 7-bit.
    std::size_t length = 3;
    for (std::size_t i = 0; i < count; ++i) {
      uint32_t c = codes[i];
      length += c < 0x20 || c > 0x7E ? 4 : c == '(' || c == ')' || c == '\\' ? 2 : 1;
    }
    if (length <= 2 * count + 3) {
      char *at = out.room(length);
      if (!at) return;
      char *p = at;
      *p++ = '(';
      for (std::size_t i = 0; i < count; ++i) {
        uint32_t c = codes[i];
        if (c < 0x20 || c > 0x7E) {
          *p++ = '\\';
          *p++ = static_cast<char>('0' + (c >> 6 & 3));
          *p++ = static_cast<char>('0' + (c >> 3 & 7));
          *p++ = static_cast<char>('0' + (c & 7));
          continue;
        }
        if (c == '(' || c == ')' || c == '\\') *p++ = '\\';
        *p++ = static_cast<char>(c);
      }
      *p++ = ')';
      *p++ = ' ';
      out.commit(length);
      return;
    }
  }
  std::size_t length = count * static_cast<std::size_t>(digits) + 3;
  char *at = out.room(length);
  if (!at) return;
  char *p = at;
  *p++ = '<';
  for (std::size_t i = 0; i < count; ++i)
    for (int shift = 4 * digits - 4; shift >= 0; shift -= 4) *p++ = kHex[codes[i] >> shift & 15];
  *p++ = '>';
  *p++ = ' ';
  out.commit(length);
}

int write_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length,
                        const Placement &how) {
  ShapedText shaped(font, text, length);
  return write_shaped_text(font, shaped, how);
}

int declare_embedded_text(fonts::EmbeddedFont &font, const char *text, std::size_t length) {
  // Each line shaped on its own, as each is shown: the end of one and the
  // start of the next form no cluster, ligature or kerned pair, which the
  // pages would not find among the declared glyphs.
  const char *feed = static_cast<const char *>(std::memchr(text, '\n', length));
  ShapedText shaped(font, text, feed ? static_cast<std::size_t>(feed - text) : length);
  const char *end = text + length;
  while (feed && shaped.ok()) {
    const char *start = feed + 1;
    std::size_t rest = static_cast<std::size_t>(end - start);
    feed = static_cast<const char *>(std::memchr(start, '\n', rest));
    ShapedText line(font, start, feed ? static_cast<std::size_t>(feed - start) : rest);
    shaped.append(line);
  }
  if (!shaped.ok()) return 0;
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  Room<uint32_t> codes(shaped.size());
  Instances instances;
  if (!codes.data || !choose_instances(shaped, instances, codes.data)) return 0;
  bool kept = true;
  for (int k = 0; k < instances.count; ++k)
    kept = fonts::keep_instance_for_pages(*instances.fonts[k]) && kept;
  return kept;
}

int write_shaped_text(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how) {
  return shaped_text_line<false>(font, shaped, how, nullptr);
}

int put_shaped_piece(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how,
                     Buffer &into) {
  return shaped_text_line<true>(font, shaped, how, &into);
}

namespace {

template <bool kInto>
int shaped_text_line(fonts::EmbeddedFont &font, const ShapedText &shaped, const Placement &how,
                     Buffer *into) {
  if (!shaped.set()) return 0;
  // A page the library broke itself begins with its set-up, and with it a
  // new record of what the page has: the set-up comes first.
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  // Inside a repeat loop every use defines again what it needs: nothing
  // is taken from before.
  WrittenLine *kept = shaped.size() && !shaped.plain() && ps_state.loop_depth == 0
                          ? written_line(shaped)
                          : nullptr;
  // The line kept was written at the same matrix and precision: they were
  // usable then.
  if (kept && written_again(*kept, shaped, how)) {
    int written = write_again<kInto>(shaped, how, *kept, into);
    if (written) count_replaced(shaped.replaced());
    return written;
  }
  // The instances are selected with the latest matrix as written now:
  // after a change of precision it may have no inverse.
  if (!current_matrix_usable()) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (!shaped.ok()) return 0;
  Room<uint32_t> codes(shaped.size());
  Instances instances;
  if (!codes.data || !choose_instances(shaped, instances, codes.data) || !instances.names->ok())
    return 0;
  if (kept && instances.count <= 4) {
    WrittenLine &w = *kept;
    // A page that defined the same instances again (the glyphs the page
    // before showed, carried over) takes the line kept from before.
    if (same_setting(w, shaped, how) && !std::strcmp(w.names.c_str(), instances.names->c_str()) &&
        define_for_line(w)) {
      int written = write_again<kInto>(shaped, how, w, into);
      if (written) count_replaced(shaped.replaced());
      return written;
    }
    // Kept for the next line of the same text, when memory allows.
    w.shaping = 0;
    w.rest.clear();
    w.names.clear();
    w.space.clear();
    w.space_definition.clear();
    int written = write_shaped(shaped, instances, codes.data, how, &w, into);
    w.names.append(instances.names->c_str());
    if (w.rest.ok() && w.names.ok() && w.space.ok() && w.space_definition.ok() && w.rest.size()) {
      w.shaping = shaped.kept_as();
      w.document = document_number();
      w.version = page_resources_version();
      w.precision = ps_state.precision;
      std::memcpy(w.matrix, current_font_matrix(), sizeof w.matrix);
      w.op = how.op;
      w.charpath = how.charpath;
      w.glyphwise = false;
      w.font_count = instances.count;
      for (int k = 0; k < instances.count; ++k) {
        w.fonts[k] = instances.fonts[k];
        w.glyphwise |= !how.charpath && glyphwise(instances, k);
      }
    }
    if (written) count_replaced(shaped.replaced());
    return written;
  }
  // A text that shows nothing still selects the font's instance.
  if (!instances.count) {
    if (!fonts::usable_in_document(font) ||
        !fonts::choose_instance(font, nullptr, nullptr, 0, *instances.names))
      return 0;
    instances.digits[0] = 2 * (font.code_bytes > 1 ? font.code_bytes : 1);
    instances.fonts[instances.count++] = &font;
    instances.start[1] = instances.names->size();
  }
  int written = shaped.plain() ? write_plain(shaped, instances, codes.data, how, into)
                               : write_shaped(shaped, instances, codes.data, how, nullptr, into);
  if (written) count_replaced(shaped.replaced());
  return written;
}

}  // namespace

}  // namespace veldris
