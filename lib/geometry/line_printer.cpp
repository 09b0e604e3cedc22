// The line-printer mode: lines of text flowing down the text area of the
// page, a new page when the position passes the bottom.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/emitter.h"
#include "core/always_inline.h"
#include "core/literal.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "core/page_setup.h"
#include "core/run.h"
#include "geometry/orientation.h"
#include "text/embedded_text.h"
#include "text/fonts.h"
#include "text/mixed_text.h"
#include "text/placement.h"
#include "text/text_line.h"

using namespace veldris;

namespace {

constexpr double kPointsPerInch = 72;
// A little above 1/6 inch: 12.000000000000023 points.
constexpr double kDefaultLeading = 0.166666666666667;

bool inverted() { return ps_state.inverted_y == 1; }

// A self-contained page: a page tool that picks it out of the document
// prints it as it stands there.  The transforms bring the default portrait
// system to the orientation and axis the library keeps.
void write_page_setup() {
  ps_page_comment(nullptr);
  const ps_lp_state_t &lp = ps_lp_state;
  double short_side = std::min(lp.page_width, lp.page_height);
  double long_side = std::max(lp.page_width, lp.page_height);
  write_page_geometry(ps_state.orientation == 2 ? short_side : long_side);
  reselect_font();
}

// Compact lines.  A listing is mostly lines that stand one leading below
// the line before, at the same x: the interpreter can keep that position
// and the step itself.  The first line of a run of them names its place
// and the step, "(text) x y step N"; each following one is "(text) n".
// The record below is what the interpreter was last told, so that "n" is
// written only when it lands where the line belongs.
struct Compact {
  bool on = false;
  bool known = false;       // the interpreter holds a position and step
  double x = 0, y = 0;      // the baseline of the line written last
  double step = 0;          // the signed distance to the next baseline
  unsigned version = 0;     // of the page's definitions, when told
  long pages = 0;           // pages ended, when told
  // The document whose set-up defines the procedures (0: none does), so
  // that its pages need not.
  unsigned long setup_document = 0;
};
VELDRIS_THREAD_LOCAL Compact compact;

// The procedures: the position and step kept in the current dictionary, the
// text shown as "l" shows it, leaving the graphics state as it was.
const char kCompactProcedures[] =
    "/N {/lpd exch def /lpy exch def /lpx exch def gs lpx lpy m show gr} bind def\n"
    "/n {/lpy lpy lpd add def gs lpx lpy m show gr} bind def";

// A refused write is the error word's to tell; the document goes on as if
// it had been taken, as everywhere in the library.
void define_procedures() {
  Line definition;
  definition->append(kCompactProcedures);
  emit_line(*definition);
}

// A position at the current precision, as a whole number when that is what
// it would be written as; at has number_room() + 1 bytes.
char *put_position(char *at, double value) {
  double written = as_written(value);
  if (written == std::floor(written) && std::fabs(written) < 1e15) {
    at = put_int(at, static_cast<long long>(written));
    *at++ = ' ';
    return at;
  }
  return put_operands(at, &value, 1);
}

// The step is summed by the interpreter line after line: written to the
// nearest millionth when it is not whole, whatever the precision, so that
// a page of lines does not drift from where the mode counts them.
char *put_step(char *at, double step) {
  double whole = std::round(step);
  if (std::fabs(step - whole) < 5e-7 && std::fabs(whole) < 1e15) {
    at = put_int(at, static_cast<long long>(whole));
    *at++ = ' ';
    return at;
  }
  return put_numbers(at, &step, 1, std::max(6, static_cast<int>(ps_state.precision)));
}

// Whether the interpreter's position, moved by one step, is the line's.
bool follows(double x, double y, double step) {
  const Compact &c = compact;
  return c.known && c.x == x && c.y + c.step == y && c.step == step &&
         c.version == page_resources_version() && c.pages == ps_state.page_count;
}

// What follows the literal of a line one step below the line before: "n",
// or "/n Ueach" for a text shown glyph by glyph.
void put_following(Buffer &line, bool glyphwise) { line.append(glyphwise ? "/n Ueach" : "n"); }

// Writes the line at (x, y) in the compact form; false when it was not
// written (the caller then writes it as any text).
bool print_compact(double x, double y, double step, const char *text) {
  Compact &c = compact;
  // A page the mode began owes its set-up (its page comment among it)
  // before its first token: written first, so that the record below is of
  // the page the line goes on.
  if (owed_page_setup && ps_state.is_open == 1) write_owed_page_setup();
  if (ps_state.is_open != 1 || !finite({x, y, step})) return false;
  // A loaded font's texts are shaped, each glyph placed: written as any
  // text, not for the compact procedures' show.
  if (current_embedded_font()) return false;
  bool next = follows(x, y, step);
  if (!next && c.setup_document != document_number() &&
      page_needs("line printer: compact lines"))
    define_procedures();
  std::size_t length = std::strlen(text);
  auto nothing = [](Buffer &) {};
  // After the literal and its blank.
  auto after = [&](Buffer &line, bool glyphwise) {
    if (next) return put_following(line, glyphwise);
    char *at = line.room(3 * (number_room() + 1) + 3);
    if (!at) return;
    char *end = put_step(put_position(put_position(at, x), y), step);
    if (glyphwise) *end++ = '/';
    *end++ = 'N';
    line.commit(static_cast<std::size_t>(end - at));
    if (glyphwise) line.append(" Ueach");
  };
  int written;
  if (char *at = line_in_block(literal_room(length) + 3 * (number_room() + 1) + 3)) {
    // ASCII, the usual text, goes straight into the output block; the
    // literal tells whether the text goes beyond ASCII, which is then
    // written the other way, and a text with pieces in fallback fonts as
    // any text.
    bool beyond = false;
    char *end = put_literal(at, text, length, &beyond);
    if (beyond && !ps_state.text_bytes && shows_in_fallbacks(text, length)) return false;
    if (beyond && !ps_state.text_bytes) {
      written = write_text_line(text, length, nothing, after);
    } else {
      // The literal's own blank separates it from what follows.
      if (next) {
        *end++ = 'n';
      } else {
        end = put_step(put_position(put_position(end, x), y), step);
        *end++ = 'N';
      }
      written = stored_text_line(end);
    }
  } else if (maps_text(text, length)) {
    if (shows_in_fallbacks(text, length)) return false;
    written = write_text_line(text, length, nothing, after);
  } else {
    Line line;
    put_literal(*line, text);
    after(*line, false);
    written = emit_line(*line);
  }
  if (!written && ps_error != PS_ERR_WRITE) {
    // Refused, nothing written, as ps_text would have it: the interpreter
    // holds what it held.
    return true;
  }
  c.known = true;
  c.x = x;
  c.y = y;
  c.step = step;
  c.version = page_resources_version();
  c.pages = ps_state.page_count;
  return true;
}

// The usual compact line, one step below the line before, where the
// interpreter has its position: "(text) n", straight into the output block
// when it is ASCII.  False, with nothing written, when the line goes the
// general way.
VELDRIS_INLINE bool print_following(const char *text, double step) {
  const ps_lp_state_t &lp = ps_lp_state;
  if (owed_page_setup || ps_state.is_open != 1 || ps_state.loop_depth != 0 ||
      !follows(lp.x, lp.y, step) || current_embedded_font())
    return false;
  std::size_t length = std::strlen(text);
  char *at = line_in_block(literal_room(length) + 1);
  if (!at) return false;
  bool beyond = false;
  char *end = put_literal(at, text, length, &beyond);
  int written;
  // A text with pieces in fallback fonts goes the general way.
  if (beyond && !ps_state.text_bytes && shows_in_fallbacks(text, length)) return false;
  if (beyond && !ps_state.text_bytes) {
    // The literal is left uncommitted: the text goes in the instance of the
    // font that shows it.
    written = write_text_line(text, length, [](Buffer &) {}, put_following);
  } else {
    *end++ = 'n';
    written = stored_text_line(end);
  }
  // Refused (nothing written), the interpreter is where it was.
  if (written || ps_error == PS_ERR_WRITE) compact.y = lp.y;
  return true;
}

// A listing line under the compact setting, kept apart from ps_lp_print so
// that the usual line costs no more than it did.
VELDRIS_NOINLINE void print_compact_listing_line(int align, const char *text) {
  ps_lp_state_t &lp = ps_lp_state;
  double step = inverted() ? lp.leading : -lp.leading;
  if (align == 'l' && print_following(text, step)) {
    ps_lp_set_position(lp.x, lp.y + step);
    return;
  }
  // Lines in a repeat loop's body are shown as often as the printer runs
  // it: each names its place.
  bool compact_line = align == 'l' && ps_state.loop_depth == 0;
  if (!compact_line || !print_compact(lp.x, lp.y, step, text)) {
    compact.known = false;
    place_listing_text(lp.x, lp.y, align, text);
  }
  ps_lp_set_position(lp.x, lp.y + step);
}

}  // namespace

extern "C" {

VELDRIS_THREAD_LOCAL ps_lp_state_t ps_lp_state = {
    1, 612, 792, 72, 720, 540, 72, kDefaultLeading * kPointsPerInch, 72, 720, 0, 0, 0, 0};

void ps_lp_set_margins(double left, double top, double right, double bottom) {
  if (!finite({kPointsPerInch * left, kPointsPerInch * top, kPointsPerInch * right,
               kPointsPerInch * bottom}))
    return;
  ps_lp_state_t &lp = ps_lp_state;
  lp.left = kPointsPerInch * left;
  if (inverted()) {
    // The limit mirrors the first baseline: the last line keeps as far from
    // the bottom edge as the first from the top edge.
    lp.top = kPointsPerInch * top + lp.leading;
    lp.bottom = lp.page_height - lp.top;
  } else {
    lp.top = lp.page_height - kPointsPerInch * top - lp.leading;
    lp.bottom = kPointsPerInch * bottom;
  }
  lp.right = lp.page_width - kPointsPerInch * right;
  lp.x = lp.left;
  lp.y = lp.top;
  lp.margin_left = left;
  lp.margin_top = top;
  lp.margin_right = right;
  lp.margin_bottom = bottom;
}

int ps_lp_set_page_size(double width, double height, int orientation) {
  if (!ps_ready(0)) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (!finite({kPointsPerInch * width, kPointsPerInch * height})) return 0;
  ps_lp_state_t &lp = ps_lp_state;
  lp.page_width = kPointsPerInch * width;
  lp.page_height = kPointsPerInch * height;
  lp.orientation = orientation == 2 ? 2 : 1;
  // The page is turned only when it must be; asking for the orientation in
  // force is no failure of this call.
  if (lp.orientation != ps_state.orientation)
    ps_set_orientation(lp.page_width, lp.page_height, lp.orientation);
  ps_lp_set_margins(lp.margin_left, lp.margin_top, lp.margin_right, lp.margin_bottom);
  return 1;
}

void ps_lp_set_leading(double leading) {
  if (!finite({kPointsPerInch * leading})) return;
  ps_lp_state.leading = kPointsPerInch * leading;
}

int ps_lp_init(double width, double height, int orientation) {
  if (!finite({kPointsPerInch * width, kPointsPerInch * height})) return 0;
  bool was_open = ps_ready(0);
  if (!ps_ready(1)) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  // A document the mode opened itself still gets the comment of its first
  // page.
  if (!was_open) ps_page_comment(nullptr);
  ps_lp_set_page_size(width, height, orientation);
  ps_lp_set_leading(kDefaultLeading);
  ps_lp_set_margins(1, 1, 1, 1);
  // Ready: the error word tells of nothing but a write of this call that
  // failed.
  if (ps_error != PS_ERR_WRITE) ps_error = PS_OK;
  return 1;
}

int ps_lp_init_default(void) { return ps_lp_init(8.5, 11, 1); }

void ps_lp_set_position(double x, double y) {
  if (!finite({x, y})) return;
  ps_lp_state_t &lp = ps_lp_state;
  lp.x = x;
  lp.y = y;
  bool past = inverted() ? y > lp.bottom : y < lp.bottom;
  if (!past) return;
  ps_end_page();
  lp.y = lp.top;
  // The interpreter begins the next page in its default portrait system;
  // the page gets its own set-up when something is written on it.
  if (ps_state.is_open) owe_page_setup(write_page_setup);
}

void ps_lp_set_compact(int on) {
  Compact &c = compact;
  c.on = on != 0;
  c.known = false;
  // Set before the document's first page, outside a save that would undo
  // them: defined once in its set-up, which every page keeps.
  if (c.on && ps_state.is_open == 1 && in_setup() && c.setup_document != document_number()) {
    define_procedures();
    c.setup_document = document_number();
  }
}

void ps_lp_print(int align, const char *text) {
  if (missing(text)) return;
  ps_lp_state_t &lp = ps_lp_state;
  if (compact.on) {
    print_compact_listing_line(align, text);
    return;
  }
  place_listing_text(lp.x, lp.y, align, text);
  ps_lp_set_position(lp.x, inverted() ? lp.y + lp.leading : lp.y - lp.leading);
}

void ps_lp_form_feed(void) {
  ps_lp_state_t &lp = ps_lp_state;
  ps_lp_set_position(lp.x, inverted() ? lp.bottom + 1.0 : lp.bottom - 1.0);
}

void ps_lp_home(void) {
  ps_lp_state.x = ps_lp_state.left;
  ps_lp_state.y = ps_lp_state.top;
}

void ps_lp_end(int form_feed) {
  if (form_feed) ps_lp_form_feed();
  ps_lp_home();
  ps_end(0);
}

}  // extern "C"
