// Texts in a standard font with pieces in loaded fonts: the cutting, the
// width, and the one line that shows the pieces where the text goes.
#include "text/mixed_text.h"

#include <cstring>

#include "core/buffer.h"
#include "core/emitter.h"
#include "core/literal.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_setup.h"
#include "text/columns.h"
#include "text/fallback.h"
#include "text/fonts.h"
#include "text/glyph_map.h"
#include "text/shaping.h"
#include "text/text_line.h"
#include "text/utf8.h"

namespace veldris {

namespace {

// Blanks, digits and punctuation, which take the direction of the text
// around them: between two characters of a loaded font's piece, they go
// with it.
bool neutral(uint32_t c) {
  if (c < 0x80) return !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  return c == 0xA0 || (c >= 0x2000 && c <= 0x206F);
}

// Whether c belongs to a script written from right to left (Hebrew,
// Arabic, Syriac, Thaana, N'Ko and their neighbours, the presentation
// forms, the historic scripts of the supplementary planes), its marks
// among them.
bool right_to_left(uint32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

// The character that begins at byte at of text.
uint32_t text_char(const char *text, std::size_t at, std::size_t length) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(text) + at;
  return *p < 0x80 ? *p : next_char(p, reinterpret_cast<const unsigned char *>(text) + length);
}

// The fonts the latest characters beyond ASCII were found in, by the
// character's low bits: a character the font lacks takes a search (the
// font's substitutes, then each fallback's table) the first time only.
struct Owners {
  struct Entry {
    uint32_t c;
    unsigned serial;
    const fonts::FontRecord *font;
    fonts::EmbeddedFont *owner;
    bool printer_safe;
  };
  static constexpr unsigned kEntries = 256;
  Entry entries[kEntries];
};

thread_local Held<Owners> owners_of_chars;

// The loaded font that shows c in font, or nullptr for the font's own.
fonts::EmbeddedFont *owner(const fonts::FontRecord *font, uint32_t c, Owners *owners) {
  if (c < 0x80) return nullptr;
  Owners::Entry *e = owners ? &owners->entries[c % Owners::kEntries] : nullptr;
  // The serial starts at 1 when a fallback is named: 0 is never current.
  if (e && e->c == c && e->font == font && e->serial == fallbacks_serial &&
      e->printer_safe == (ps_state.printer_safe != 0))
    return e->owner;
  Glyph glyph;
  fonts::EmbeddedFont *f =
      map_char(font, c, glyph) == Mapped::kReplaced ? standard_fallback(font, c) : nullptr;
  if (e) *e = {c, fallbacks_serial, font, f, ps_state.printer_safe != 0};
  return f;
}

}  // namespace

MixedText::MixedText(const fonts::FontRecord *font, const char *text, std::size_t length)
    : font_(font), text_(text) {
  // The usual text has no such character: one pass finds it out, and
  // where the first is.  ASCII is always the font's own.
  const unsigned char *begin = reinterpret_cast<const unsigned char *>(text), *at = begin,
                      *end = begin + length;
  auto skip = [&] { at = skip_ascii(at, end); };
  fonts::EmbeddedFont *first = nullptr;
  std::size_t from = 0;
  Owners *owners = owners_of_chars.get();
  // (What follows the first such character is cut below, ASCII too.)
  while (!first && (skip(), at < end)) {
    from = static_cast<std::size_t>(at - begin);
    first = owner(font, next_char(at, end), owners);
  }
  if (!first) {
    add(0, length, nullptr, false);
    return;
  }
  mixed_ = true;
  if (from) add(0, from, nullptr, false);
  // The run so far, from run_start in run_font, right to left or not;
  // neutral characters of the font's own after a loaded font's run wait
  // from pending on for the next character's font.  A loaded font's run
  // is of one direction: shaped alone, a run that begins right to left
  // would set what follows in it to its left, where in a text of the
  // standard font's it follows to the right.
  std::size_t run_start = from, pending = 0;
  fonts::EmbeddedFont *run_font = first;
  bool run_rtl = right_to_left(text_char(text, from, length)), waiting = false;
  while (at < end) {
    // In the font's own run, its ASCII stays there.
    if (!run_font) {
      skip();
      if (at == end) break;
    }
    std::size_t start = static_cast<std::size_t>(at - begin);
    uint32_t c = *at < 0x80 ? *at++ : next_char(at, end);
    fonts::EmbeddedFont *f = owner(font, c, owners);
    if (!f && run_font && neutral(c) && fonts::embedded_glyph(*run_font, c)) {
      if (!waiting) pending = start, waiting = true;
      continue;
    }
    bool rtl = f && right_to_left(c);
    bool same = f == run_font && rtl == run_rtl;
    if (waiting) {
      waiting = false;
      // Between two of the run's font and direction: the run's; else the
      // font's own.
      if (!same) {
        add(run_start, pending, run_font, run_rtl);
        run_start = pending, run_font = nullptr, run_rtl = false;
        same = !f;
      }
    }
    if (!same) {
      add(run_start, start, run_font, run_rtl);
      run_start = start, run_font = f, run_rtl = rtl;
    }
  }
  if (waiting) {
    add(run_start, pending, run_font, run_rtl);
    run_start = pending, run_font = nullptr, run_rtl = false;
  }
  add(run_start, length, run_font, run_rtl);
}

MixedText::~MixedText() {
  if (pieces_ != inline_) mem_free(pieces_);
}

void MixedText::add(std::size_t start, std::size_t end, fonts::EmbeddedFont *font, bool rtl) {
  if (!pieces_) return;
  if (count_ && pieces_[count_ - 1].font == font && pieces_[count_ - 1].rtl == rtl &&
      pieces_[count_ - 1].end == start) {
    pieces_[count_ - 1].end = end;
    return;
  }
  if (count_ == room_) {
    std::size_t room = 2 * room_;
    Piece *more = static_cast<Piece *>(pieces_ == inline_ ? mem_alloc(room * sizeof(Piece))
                                                          : mem_realloc(pieces_, room * sizeof(Piece)));
    if (!more) {
      if (pieces_ != inline_) mem_free(pieces_);
      pieces_ = nullptr;
      return;
    }
    if (pieces_ == inline_) std::memcpy(more, inline_, sizeof inline_);
    pieces_ = more;
    room_ = room;
  }
  pieces_[count_++] = {start, end, font, rtl};
}

double MixedText::column() const {
  auto advance = [&](char c) {
    return advance_of(*font_, {kBasePage, static_cast<uint8_t>(c), kNoIndex, true});
  };
  int blank = advance(' ');
  return blank == advance('M') && blank == advance('i') ? blank / 1000.0 : 0;
}

double MixedText::columns_width(const Piece &p) const {
  long columns = 0;
  for_each_char(text_ + p.start, p.end - p.start, [&](uint32_t c) { columns += char_columns(c); });
  return static_cast<double>(columns) * column();
}

double MixedText::width(bool columns) const {
  double width = 0;
  columns = columns && column() > 0;
  for (const Piece &p : *this) {
    if (p.font) {
      width += columns ? columns_width(p) : ShapedText(*p.font, text_ + p.start, p.end - p.start).width();
      continue;
    }
    width += static_cast<double>(text_advance(*font_, text_ + p.start, p.end - p.start)) / 1000;
  }
  return width;
}

long MixedText::missing() const {
  long missing = 0;
  for (const Piece &p : *this) {
    if (p.font) {
      ShapedText shaped(*p.font, text_ + p.start, p.end - p.start);
      missing += shaped.replaced();
      continue;
    }
    missing += replaced_chars(font_, text_ + p.start, p.end - p.start);
  }
  return missing;
}

namespace {

// Writes the pieces as one line, placed as how says, each blank widened
// by extra points.
int write_pieces(const MixedText &mixed, const Placement &how, double extra) {
  if (!mixed.ok()) return 0;
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  const char *text = mixed.text();
  // A placed text is framed as the text procedures frame it; the pieces
  // are shown from its start one after the other, each at the current
  // point.
  Line line;
  if (!how.op) {
    char *at = line->room(line_start_room());
    if (!at) return 0;
    // Only the squeeze and the alignment take the width.
    bool fit = how.form[0] && how.form[std::strlen(how.form) - 1] == 'f';
    char *end = put_line_start(at, fit || how.align != 'l' ? mixed.width(how.columns) : 0, how);
    if (!end) return 0;
    line->commit(static_cast<std::size_t>(end - at));
  }
  const char *op = how.op ? how.op : " show";
  const Placement shown{op, how.charpath, 0, "", nullptr, nullptr, 0};
  const double size = current_font_matrix()[0];
  const bool columns = how.columns && mixed.column() > 0;
  for (const Piece &p : mixed) {
    const char *piece = text + p.start;
    std::size_t length = p.end - p.start;
    int put;
    if (p.font) {
      ShapedText shaped(*p.font, piece, length);
      if (extra != 0) shaped.widen_blanks(extra / size);
      if (!columns) {
        put = put_shaped_piece(*p.font, shaped, shown, *line);
      } else {
        // In its columns: squeezed into them when wider, the pen then
        // moved to their end.  A piece of no column (marks over the
        // character before it) keeps its own width and moves back.
        double own = shaped.width(), room = mixed.columns_width(p);
        bool squeezed = own > room && room > 0;
        if (squeezed) {
          const double s = room / own;
          line->append("gs ");
          put_number(*line, s, 6), line->push(' ');
          put_number(*line, s, 6), line->append(" sc ");
        }
        put = put_shaped_piece(*p.font, shaped, shown, *line);
        double move = (squeezed ? room : room - own) * size;
        if (squeezed) line->append(" gr");
        if (squeezed || !written_as_zero(move)) {
          line->push(' ');
          put_number(*line, move);
          line->append(" 0 rmoveto");
        }
      }
    } else if (!beyond_ascii(piece, length) && extra == 0) {
      // ASCII, in the font itself.
      // The literal ends with its blank.
      const char *word = *op == ' ' ? op + 1 : op;
      std::size_t word_length = std::strlen(word);
      char *at = line->room(literal_room(length) + word_length);
      if (!at) return 0;
      char *end = put_literal(at, piece, length);
      std::memcpy(end, word, word_length);
      line->commit(static_cast<std::size_t>(end + word_length - at));
      put = 1;
    } else {
      // A justified line's blanks, code 32 in every instance, widened by
      // widthshow.
      bool widen = extra != 0 && std::memchr(piece, ' ', length);
      auto before = [&](Buffer &out) {
        if (widen) put_number(out, extra), out.append(" 0 32 ");
      };
      auto after = [&](Buffer &out, bool glyphwise) {
        const char *word = widen ? (glyphwise ? " Uwsh" : " widthshow")
                                 : how.charpath || !glyphwise ? op : " Ush";
        if (*word == ' ' && out.size() && out.data()[out.size() - 1] == ' ') ++word;
        out.append(word);
      };
      put = put_text_line(piece, length, before, after, *line);
    }
    if (!put) return 0;
    line->push(' ');
  }
  if (how.op) line->truncate(line->size() - 1);
  else line->append("gr");
  return emit_line(*line);
}

}  // namespace

bool has_mixed_pieces(const char *text, std::size_t length) {
  TextFont font = current_text_font();
  return has_fallbacks(font.record) && MixedText(font.record, text, length).mixed();
}

bool write_mixed_pieces(const char *text, std::size_t length, const Placement &how, int &written) {
  TextFont font = current_text_font();
  if (!has_fallbacks(font.record)) return false;
  MixedText mixed(font.record, text, length);
  if (!mixed.mixed()) return false;
  written = write_pieces(mixed, how, 0);
  return true;
}

int write_mixed_line(const MixedText &mixed, double x, double y, double extra) {
  const double numbers[] = {x, y};
  return write_pieces(mixed, {nullptr, false, 'l', "", nullptr, numbers, 2}, extra);
}

bool declare_mixed_pieces(const char *text, std::size_t length, int &declared) {
  TextFont font = current_text_font();
  if (!has_fallbacks(font.record)) return false;
  MixedText mixed(font.record, text, length);
  if (!mixed.mixed()) return false;
  declared = 0;
  if (!mixed.ok()) return true;
  // Each loaded font's pieces in one text, one subset.
  for (const Piece *p = mixed.begin(); p != mixed.end(); ++p) {
    if (!p->font) {
      if (!define_for_text(text + p->start, p->end - p->start)) return true;
      continue;
    }
    bool first = true;
    for (const Piece *q = mixed.begin(); q != p && first; ++q) first = q->font != p->font;
    if (!first) continue;
    Line joined;
    for (const Piece *q = p; q != mixed.end(); ++q)
      if (q->font == p->font) joined->append(text + q->start, q->end - q->start).push('\n');
    if (!joined->ok() || !declare_embedded_text(*p->font, joined->data(), joined->size()))
      return true;
  }
  declared = 1;
  return true;
}

}  // namespace veldris
