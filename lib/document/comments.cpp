// Document structuring comments: the header, the page comment and the trailer.
#include <cfloat>
#include <cmath>

#include "core/buffer.h"
#include "core/emitter.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "core/page_setup.h"
#include "document/language_level.h"

using namespace veldris;

namespace {

// The longest line of the structuring conventions.
constexpr std::size_t kCommentLimit = 255;

// A comment ends at a line feed, a carriage return or a form feed; one of
// them inside a value would end the comment early and turn the rest of the
// value into PostScript code.  They are written as blanks.
void put_comment_text(Buffer &out, const char *text) {
  for (const char *run = text;; ) {
    std::size_t length = std::strcspn(run, "\n\r\f");
    out.append(run, length);
    if (run[length] == '\0') break;
    out.push(' ');
    run += length + 1;
  }
}

// A page label as it stands when structuring-comment text can hold it: one
// word of printable characters that cannot be taken for the start of a
// string.  Any other label is written as a string in parentheses, with
// escapes for parentheses, backslashes and every byte that is not
// printable, as page tools read it.  Either way at most kLabelLimit
// characters.
constexpr std::size_t kLabelLimit = 244;

bool plain_label(const char *label, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(label[i]);
    if (c <= ' ' || c >= 0x7f || c == '(' || c == ')' || c == '\\') return false;
  }
  return true;
}

void put_label(Buffer &out, const char *label) {
  std::size_t length = strnlen(label, kLabelLimit);
  if (plain_label(label, length)) {
    out.append(label, length);
    return;
  }
  out.push('(');
  std::size_t used = 2;  // the parentheses
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(label); *c; ++c) {
    char escape[5] = {static_cast<char>(*c), '\0'};
    if (*c == '(' || *c == ')' || *c == '\\') {
      escape[0] = '\\';
      escape[1] = static_cast<char>(*c);
      escape[2] = '\0';
    } else if (*c < ' ' || *c >= 0x7f) {
      escape[0] = '\\';
      escape[1] = static_cast<char>('0' + (*c >> 6));
      escape[2] = static_cast<char>('0' + (*c >> 3 & 7));
      escape[3] = static_cast<char>('0' + (*c & 7));
      escape[4] = '\0';
    }
    std::size_t n = std::strlen(escape);
    if (used + n > kLabelLimit) break;
    out.append(escape, n);
    used += n;
  }
  out.push(')');
}

// The bounding box in whole points, rounded outward, as readers demand.
void put_whole_box(Buffer &out) {
  const float *box = ps_state.bbox;
  const double whole[4] = {std::floor(box[0]), std::floor(box[1]),
                           std::ceil(box[2]), std::ceil(box[3])};
  for (int i = 0; i < 4; ++i) {
    if (i) out.push(' ');
    put_number(out, whole[i] + 0.0, 0);  // + 0.0 turns -0 into 0
  }
}

void put_exact_box(Buffer &out) {
  for (int i = 0; i < 4; ++i) {
    if (i) out.push(' ');
    put_number(out, ps_state.bbox[i]);
  }
}

void write_box() {
  Line box;
  put_whole_box(*box);
  ps_dsc_comment("BoundingBox:", box->c_str());
  box->clear();
  put_exact_box(*box);
  ps_dsc_comment("HiResBoundingBox:", box->c_str());
}

// Whether each value can be stored in the box: a float takes it, and it is
// finite.
bool box_values(const double (&values)[4]) {
  for (double v : values)
    if (!(v >= -FLT_MAX && v <= FLT_MAX)) {
      ps_error = PS_ERR_ARGUMENT;
      return false;
    }
  return true;
}

}  // namespace

extern "C" {

void ps_dsc_comment(const char *keyword, const char *value) {
  // Without a keyword there is no comment to write; "%%" alone would leave
  // the line open and turn the next line into a comment.
  if (missing(keyword)) return;
  // The whole comment is one line, so that nothing can leave it open, and
  // at most the 255 characters structuring comments may have (a title of
  // a long file name; readers keep lines of that many): a longer one ends
  // there, between characters of UTF-8.
  Line line;
  line->append("%%");
  put_comment_text(*line, keyword);
  if (value) {
    line->push(' ');
    put_comment_text(*line, value);
  }
  if (line->size() > kCommentLimit) {
    std::size_t end = kCommentLimit;
    while (end > 2 && (static_cast<unsigned char>(line->data()[end]) & 0xC0) == 0x80) --end;
    line->truncate(end);
  }
  // A comment is no page content: a set-up the page owes waits for the
  // first token after it, so that the page's own comment comes first.
  PageSetup owed = owed_page_setup;
  forget_page_setup();
  emit_line(*line);
  if (owed) owe_page_setup(owed);
}

void ps_write_header(const char *extra_comments) {
  Line first;
  first->append(ps_state.header_line);
  if (ps_state.eps_mode == 1) first->push(' ').append(ps_state.eps_version);
  emit_line(*first);
  if (ps_state.title) ps_dsc_comment("Title:", ps_state.title);
  ps_dsc_comment("DocumentFonts:", "(atend)");
  if (ps_state.creator) ps_dsc_comment("Creator:", ps_state.creator);
  if (ps_state.creation_date)
    ps_dsc_comment("CreationDate:", ps_state.creation_date);
  if (ps_state.printed_for) ps_dsc_comment("For:", ps_state.printed_for);
  ps_dsc_comment("Pages:", "(atend)");
  if (ps_state.bbox_in_header == 1) {
    write_box();
  } else {
    ps_dsc_comment("BoundingBox:", "(atend)");
  }
  if (document_level() == 3) ps_dsc_comment("LanguageLevel:", "3");
  if (extra_comments && *extra_comments) ps_emit_line(extra_comments);
  ps_dsc_comment("EndComments", "");
}

void ps_page_comment(const char *label) {
  Line number, text;
  put_int(*number, static_cast<long long>(ps_state.page_count) + 1);
  if (label && *label)
    put_label(*text, label);
  else
    text->append(number->c_str());
  text->push(' ').append(number->c_str());
  ps_dsc_comment("Page:", text->c_str());
  forget_page_resources();
}

void ps_set_bbox(double llx, double lly, double urx, double ury) {
  // The box is kept in single precision: a value beyond it, or not finite,
  // would make the trailer's box unreadable.
  const double box[4] = {llx, lly, urx, ury};
  if (!box_values(box)) return;
  for (int i = 0; i < 4; ++i) ps_state.bbox[i] = static_cast<float>(box[i]);
}

void ps_set_header_bbox(double llx, double lly, double urx, double ury) {
  const double box[4] = {llx, lly, urx, ury};
  if (!box_values(box)) return;
  for (int i = 0; i < 4; ++i) ps_state.header_bbox[i] = static_cast<float>(box[i]);
  ps_state.header_bbox_set = 1;
}

void ps_write_trailer(void) {
  if (ps_state.structured != 1) return;
  ps_dsc_comment("Trailer", nullptr);
  Line pages;
  put_int(*pages, ps_state.page_count);
  ps_dsc_comment("Pages:", pages->c_str());
  if (ps_state.document_fonts) ps_emit_line(ps_state.document_fonts);
  if (ps_state.bbox_in_header != 1) write_box();
  char **texts[] = {&ps_state.title,          &ps_state.creator,
                    &ps_state.creation_date,  &ps_state.printed_for,
                    &ps_state.document_fonts, &ps_state.page_fonts};
  for (char **text : texts) store_text(text, nullptr);
}

char *ps_itoa(int16_t value, char *out, int radix) {
  if (!out) return out;
  Line text;
  if (radix == 10) {
    put_int(*text, value);
  } else if (radix == 16) {
    static const char digits[] = "0123456789ABCDEF";
    unsigned bits = static_cast<uint16_t>(value);
    char reversed[4];
    int n = 0;
    do reversed[n++] = digits[bits & 0xf]; while (bits >>= 4);
    while (n) text->push(reversed[--n]);
  }
  std::memcpy(out, text->c_str(), text->size() + 1);
  return out;
}

}  // extern "C"
