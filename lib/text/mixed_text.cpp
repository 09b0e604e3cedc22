// Texts in a standard font with pieces in loaded fonts: the cutting, the
// width, and the one line that shows the pieces where the text goes.
#include "text/mixed_text.h"

#include <cstring>

#include "core/buffer.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_setup.h"
#include "text/fallback.h"
#include "text/fonts.h"
#include "text/glyph_map.h"
#include "text/shaping.h"
#include "text/text_line.h"
#include "text/utf8.h"

namespace veldris {

namespace {

// The characters that take the direction of the text around them: they go
// with a loaded font's piece on both sides of them.
bool neutral(uint32_t c) {
  if (c < 0x80) return !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  return c == 0xA0 || (c >= 0x2000 && c <= 0x206F);
}

// Calls each(c, start, end) for the characters of text, with their bytes.
template <class Each>
void for_each_placed_char(const char *text, std::size_t length, Each each) {
  const unsigned char *begin = reinterpret_cast<const unsigned char *>(text), *at = begin,
                      *end = begin + length;
  while (at < end) {
    const unsigned char *start = at;
    uint32_t c = *at < 0x80 ? *at++ : next_char(at, end);
    each(c, static_cast<std::size_t>(start - begin), static_cast<std::size_t>(at - begin));
  }
}

// The loaded font that shows c in font, or nullptr for the font's own.
fonts::EmbeddedFont *owner(const fonts::FontRecord *font, uint32_t c) {
  if (c < 0x80) return nullptr;
  Glyph glyph;
  return map_char(font, c, glyph) == Mapped::kReplaced ? standard_fallback(font, c) : nullptr;
}

}  // namespace

MixedText::MixedText(const fonts::FontRecord *font, const char *text, std::size_t length)
    : font_(font), text_(text) {
  // The usual text has no such character: one pass finds it out.
  bool any = false;
  for_each_char(text, length, [&](uint32_t c) { any = any || owner(font, c); });
  if (!any) {
    add(0, length, nullptr);
    return;
  }
  mixed_ = true;
  // Neutral characters of the font's own after a loaded font's piece wait
  // from pending on for the next character's font.
  std::size_t pending = 0;
  bool waiting = false;
  fonts::EmbeddedFont *last = nullptr;
  for_each_placed_char(text, length, [&](uint32_t c, std::size_t start, std::size_t end) {
    fonts::EmbeddedFont *f = owner(font, c);
    if (!f && last && neutral(c) && fonts::embedded_glyph(*last, c)) {
      if (!waiting) pending = start, waiting = true;
      return;
    }
    if (waiting) {
      add(pending, start, f == last ? last : nullptr);
      waiting = false;
    }
    add(start, end, f);
    last = f;
  });
  if (waiting) add(pending, length, nullptr);
}

MixedText::~MixedText() {
  if (pieces_ != inline_) mem_free(pieces_);
}

void MixedText::add(std::size_t start, std::size_t end, fonts::EmbeddedFont *font) {
  if (!pieces_) return;
  if (count_ && pieces_[count_ - 1].font == font && pieces_[count_ - 1].end == start) {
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
  pieces_[count_++] = {start, end, font};
}

double MixedText::width() const {
  double width = 0;
  for (const Piece &p : *this) {
    if (p.font) {
      ShapedText shaped(*p.font, text_ + p.start, p.end - p.start);
      width += shaped.width();
      continue;
    }
    long total = 0;
    for_each_char(text_ + p.start, p.end - p.start, [&](uint32_t c) {
      Glyph glyph;
      if (map_char(font_, c, glyph) != Mapped::kDropped) total += advance_of(*font_, glyph);
    });
    width += static_cast<double>(total) / 1000;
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
    for_each_char(text_ + p.start, p.end - p.start, [&](uint32_t c) {
      Glyph glyph;
      if (map_char(font_, c, glyph) == Mapped::kReplaced) ++missing;
    });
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
    char *end = put_line_start(at, mixed.width(), how);
    if (!end) return 0;
    line->commit(static_cast<std::size_t>(end - at));
  }
  const char *op = how.op ? how.op : " show";
  const Placement shown{op, how.charpath, 0, "", nullptr, nullptr, 0};
  for (const Piece &p : mixed) {
    const char *piece = text + p.start;
    std::size_t length = p.end - p.start;
    int put;
    if (p.font) {
      ShapedText shaped(*p.font, piece, length);
      if (extra != 0) shaped.widen_blanks(extra / current_font_matrix()[0]);
      put = put_shaped_piece(shaped, shown, *line);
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
      put = write_text_line(piece, length, before, after, &*line);
    }
    if (!put) return 0;
    line->push(' ');
  }
  if (how.op) line->truncate(line->size() - 1);
  else line->append("gr");
  return emit_line(*line);
}

}  // namespace

bool write_mixed_text(const char *text, std::size_t length, const Placement &how, int &written) {
  TextFont font = current_text_font();
  if (!has_fallbacks(font.record)) return false;
  MixedText mixed(font.record, text, length);
  if (!mixed.mixed()) return false;
  written = write_pieces(mixed, how, 0);
  return true;
}

int write_mixed_line(const char *text, std::size_t length, double x, double y, double extra) {
  MixedText mixed(current_text_font().record, text, length);
  const double numbers[] = {x, y};
  return write_pieces(mixed, {nullptr, false, 'l', "", nullptr, numbers, 2}, extra);
}

bool declare_mixed_text(const char *text, std::size_t length, int &declared) {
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
