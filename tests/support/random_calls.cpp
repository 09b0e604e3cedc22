#include "random_calls.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "veldris.h"

namespace test {

uint32_t SeededChoices::next() {
  // splitmix64: small, and the same on every platform.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Numbers the library must refuse: not finite, or beyond the interpreter's
// reals.
const double kRefused[] = {kNaN, kInfinity, -kInfinity, 1e39, -1e39, 1e300, -1e300};
// Numbers it must write so that the interpreter takes them: zeros, tiny
// values that round to 0, the edges of the thresholds, large ones.  Larger
// values than a million, up to the largest real, are written too, but on
// the page they can exceed what the interpreter allows a device coordinate
// (see docs/reliability.md), a limit of the device and the current matrix
// that the library cannot know.
const double kAccepted[] = {0, -0.0, 1e-300, 1e-320, 0.0004, 0.0005, 0.005, 0.01, 0.011, 0.2,
                            1, -1, 2, 12, 72, 360, -90, 612, 792, 1e6, -1e6};

std::string number_text(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INFINITY" : "-INFINITY";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string c_string(const char *text) {
  if (!text) return "NULL";
  std::string out = "\"";
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c) {
    if (*c == '"' || *c == '\\') {
      out += '\\';
      out += static_cast<char>(*c);
    } else if (*c < ' ' || *c >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", *c);
      out += escape;
    } else {
      out += static_cast<char>(*c);
    }
  }
  return out + "\"";
}

// One call being made up: its arguments are drawn and written down as they
// are drawn.
class Call {
 public:
  Call(Choices &c, const char *name) : c_(c), text_(std::string(name) + "(") {}
  const std::string &text() {
    if (!closed_) text_ += ")", closed_ = true;
    return text_;
  }

  // Any number: refused ones, edge cases and ordinary page coordinates.
  double number() { return put(draw(kAccepted, sizeof kAccepted / sizeof *kAccepted, 1e3)); }
  // Numbers that, once accepted, stay within the interpreter's device
  // coordinates when an arc is drawn of them (see docs/reliability.md).
  double arc_number() { return put(draw(nullptr, 0, 1e3)); }
  // Font sizes and matrix elements: moderate, tiny, zero or refused.  The
  // interpreter's font rasterizer takes no glyph of tens of thousands of
  // device pixels (see docs/reliability.md).
  double font_number() {
    static const double sizes[] = {0, -0.0, 1e-300, 0.0004, 0.5, 1, 12, -12, 72, 200};
    if (c_.below(10) == 0) return put(kRefused[c_.below(7)]);
    return put(sizes[c_.below(10)]);
  }
  // Within a page or two, or refused.
  double size() { return put(draw(nullptr, 0, 1.5e3)); }
  // A loop's factor per pass: below, at and above the 0.01 threshold, kept
  // near 1 so that passes do not overflow the interpreter's matrix.
  double factor(double unit = 1) {
    static const double factors[] = {0, 0.005, -0.01, 0.011, 0.5, 0.9, 1, 1.1, -1, 1.2};
    if (c_.below(8) == 0) return put(kRefused[c_.below(7)]);
    return put(factors[c_.below(10)] * unit);
  }
  // A loop's count: small, since passes cost the interpreter time, not
  // validity; or negative.
  int count() {
    static const int counts[] = {0, 1, 2, 3, -1, -2147483647 - 1};
    return put_int(counts[c_.below(c_.below(4) ? 4 : 6)]);
  }
  // True once in a long while (the choice is not written down).
  bool rarely() { return c_.below(8) == 0; }
  int integer(int low, int high) {
    static const int hostile[] = {-1, -2, -32768, 32767, 32768, 40000, 2147483647,
                                  -2147483647 - 1, 1000};
    int v = c_.below(6) == 0 ? hostile[c_.below(9)]
                             : low + static_cast<int>(c_.below(static_cast<unsigned>(high - low + 1)));
    return put_int(v);
  }
  int alignment() {
    static const int aligns[] = {'l', 'c', 'r', 'j', 'x', 0, -1, 'L'};
    return put_int(aligns[c_.below(c_.below(4) ? 3 : 8)]);
  }
  // Texts: ordinary words, the empty text, NULL now and then, and bytes of
  // any value but 0, parentheses, backslashes and line ends among them.
  const char *text(std::string &store) {
    switch (c_.below(6)) {
      case 0: store = "";
        break;
      case 1: {
        store.clear();
        unsigned length = c_.below(40);
        for (unsigned i = 0; i < length; ++i) store += static_cast<char>(1 + c_.below(255));
        break;
      }
      case 2: store = "(unbalanced \\ text) ) ( \r\n%%EOF\f";
        break;
      default: {
        static const char *const words[] = {"Hello", "a b  c", "veldris", "Justified text of a few words", " leading"};
        store = words[c_.below(5)];
      }
    }
    const char *t = c_.below(20) == 0 ? nullptr : store.c_str();
    return put_text(t);
  }
  const char *font_name() {
    static const char *const names[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold",
                                        "Times-Italic", "AvantGarde-Demi", "Symbol", "NoSuchFont",
                                        "", "Bad Name", "(x)", "/x", nullptr};
    // Now and then a font loaded from a file, when the library can: its
    // texts are shaped.
    static const char *loaded =
        ps_font_load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    if (loaded && c_.below(8) == 0) return put_text(loaded);
    return put_text(names[c_.below(c_.below(3) ? 6 : 13)]);
  }
  const ps_point *points(std::vector<ps_point> &store, int &count) {
    store.resize(c_.below(12));
    for (ps_point &p : store) {
      double x = draw(kAccepted, sizeof kAccepted / sizeof *kAccepted, 1e3);
      p = {x, draw(kAccepted, sizeof kAccepted / sizeof *kAccepted, 1e3)};
    }
    count = static_cast<int>(store.size());
    if (c_.below(8) == 0) count = -static_cast<int>(c_.below(3));
    text_ += (text_.back() == '(' ? "" : ", ") + std::to_string(count) + ", {";
    for (const ps_point &p : store) text_ += "{" + number_text(p.x) + ", " + number_text(p.y) + "}";
    text_ += "}";
    return store.empty() ? nullptr : store.data();
  }
  const double *lengths(double *store, int n) {
    text_ += (text_.back() == '(' ? "" : ", ") + std::string("{");
    for (int i = 0; i < n; ++i) {
      static const double usual[] = {0, 1, 3, 0.0001, -1, 12};
      store[i] = c_.below(10) == 0 ? kRefused[c_.below(7)] : usual[c_.below(6)];
      text_ += (i ? ", " : "") + number_text(store[i]);
    }
    text_ += "}";
    return store;
  }

 private:
  double draw(const double *edges, std::size_t count, double ordinary) {
    unsigned kind = c_.below(10);
    if (kind == 0) return kRefused[c_.below(7)];
    if (kind == 1 && edges) return edges[c_.below(static_cast<unsigned>(count))];
    if (kind == 2) return kAccepted[c_.below(10)];  // zeros and tiny values
    return (static_cast<double>(c_.below(20001)) / 10000 - 0.5) * ordinary;
  }
  void separate() {
    if (text_.back() != '(') text_ += ", ";
  }
  double put(double v) {
    separate();
    text_ += number_text(v);
    return v;
  }
  int put_int(int v) {
    separate();
    text_ += std::to_string(v);
    return v;
  }
  const char *put_text(const char *t) {
    separate();
    text_ += c_string(t);
    return t;
  }

  Choices &c_;
  std::string text_;
  bool closed_ = false;
};

using Maker = std::function<void(Call &)>;

struct Entry {
  const char *name;
  Maker make;
};

// The drawing-level calls.  The raw ones whose job is to write what they
// are given (ps_emit, the operator lines, an unbalanced ps_grestore, the
// thin operators of the graphics state) stay out, as do those that need a
// current point the caller must have made (ps_paint, ps_show).
const std::vector<Entry> &entries() {
  static const std::vector<Entry> table = {
      {"ps_line", [](Call &c) {
         double a = c.number(), b = c.number(), d = c.number(), e = c.number();
         ps_line(a, b, d, e);
       }},
      {"ps_rectangle", [](Call &c) {
         double a = c.number(), b = c.number(), d = c.number(), e = c.number();
         ps_rectangle(a, b, d, e);
       }},
      {"ps_filled_rectangle", [](Call &c) {
         double a = c.number(), b = c.number(), d = c.number(), e = c.number();
         ps_filled_rectangle(a, b, d, e);
       }},
      {"ps_arc", [](Call &c) {
         double x = c.arc_number(), y = c.arc_number(), a1 = c.number(), a2 = c.number(),
                r = c.arc_number();
         ps_arc(x, y, a1, a2, r);
       }},
      {"ps_ellipse", [](Call &c) {
         double x = c.arc_number(), y = c.arc_number(), a1 = c.number(), a2 = c.number(),
                rx = c.arc_number(), ry = c.arc_number(), rot = c.number();
         ps_ellipse(x, y, a1, a2, rx, ry, rot);
       }},
      {"ps_curve", [](Call &c) {
         double v[8];
         for (double &x : v) x = c.number();
         ps_curve(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       }},
      {"ps_polyline", [](Call &c) {
         std::vector<ps_point> store;
         int count;
         const ps_point *p = c.points(store, count);
         ps_polyline(count, p, c.integer(0, 1));
       }},
      {"ps_bezier", [](Call &c) {
         double x = c.number(), y = c.number();
         std::vector<ps_point> store;
         int count;
         const ps_point *p = c.points(store, count);
         ps_bezier(x, y, count, p, c.integer(0, 1));
       }},
      {"ps_clip_polygon", [](Call &c) {
         std::vector<ps_point> store;
         int count;
         const ps_point *p = c.points(store, count);
         ps_clip_polygon(count, p);
       }},
      {"ps_initclip", [](Call &) { ps_initclip(); }},
      // The shapes that go on from the current point, after a move.
      {"ps_moveto+ps_lineto", [](Call &c) {
         double x = c.number(), y = c.number(), dx = c.number(), dy = c.number();
         if (ps_moveto(x, y)) ps_lineto(dx, dy);
       }},
      {"ps_moveto+ps_rlineto", [](Call &c) {
         double x = c.number(), y = c.number(), dx = c.number(), dy = c.number();
         if (ps_moveto(x, y)) ps_rlineto(dx, dy);
       }},
      {"ps_moveto+ps_rpolyline", [](Call &c) {
         double x = c.number(), y = c.number();
         std::vector<ps_point> store;
         int count;
         const ps_point *p = c.points(store, count);
         if (ps_moveto(x, y)) ps_rpolyline(count, p, c.integer(0, 1));
       }},
      {"ps_set_draw_mode", [](Call &c) { ps_set_draw_mode(c.integer(0, 1)); }},
      {"ps_set_fill", [](Call &c) { ps_set_fill(c.integer(0, 1)); }},
      {"ps_set_keep_path", [](Call &c) { ps_set_keep_path(c.integer(0, 1)); }},
      {"ps_set_pattern_use", [](Call &c) {
         int s = c.integer(0, 2), f = c.integer(0, 2);
         ps_set_pattern_use(s, f);
       }},
      {"ps_set_pattern", [](Call &c) { ps_set_pattern(c.integer(-1, 17)); }},
      {"ps_setpattern", [](Call &c) { ps_setpattern(c.integer(-1, 17)); }},
      {"ps_setgray", [](Call &c) { ps_setgray(c.number()); }},
      {"ps_setlinewidth", [](Call &c) { ps_setlinewidth(c.number()); }},
      {"ps_set_dash", [](Call &c) {
         int i = c.integer(-1, 10);
         double scale = c.number(), offset = c.number();
         ps_set_dash(i, scale, offset);
       }},
      {"ps_define_dash", [](Call &c) {
         int i = c.integer(-1, 10);
         double store[8];
         const double *l = c.lengths(store, 8);
         ps_define_dash(i, l, c.integer(-1, 8));
       }},
      {"ps_setdash", [](Call &c) {
         double store[8];
         const double *l = c.lengths(store, 8);
         int n = c.integer(0, 8);
         ps_setdash(l, n > 8 ? 8 : n, c.number());
       }},
      {"ps_set_orientation", [](Call &c) {
         double w = c.size(), h = c.size();
         ps_set_orientation(w, h, c.integer(0, 3));
       }},
      {"ps_invert_y", [](Call &c) { ps_invert_y(c.size()); }},
      {"ps_set_shaping", [](Call &c) { ps_set_shaping(c.integer(0, 1)); }},
      {"ps_end_page", [](Call &) { ps_end_page(); }},
      {"ps_page_comment", [](Call &c) {
         std::string t;
         ps_page_comment(c.text(t));
       }},
      {"ps_dsc_comment", [](Call &c) {
         std::string k, v;
         const char *keyword = c.text(k);
         ps_dsc_comment(keyword, c.text(v));
       }},
      {"ps_repeat", [](Call &c) {
         double x = c.arc_number(), y = c.arc_number();
         int count = c.count();
         double angle = c.number(), dx = c.factor(100), dy = c.factor(100), sx = c.factor(),
                sy = c.factor();
         ps_repeat(x, y, count, angle, dx, dy, sx, sy);
       }},
      {"ps_end_repeat", [](Call &) { ps_end_repeat(); }},
      {"ps_font", [](Call &c) {
         const char *name = c.font_name();
         double size = c.font_number(), height = c.font_number();
         ps_font(name, size, height);
       }},
      {"ps_font_matrix", [](Call &c) {
         const char *name = c.font_name();
         double m[6];
         for (int i = 0; i < 6; ++i) m[i] = i < 4 ? c.font_number() : c.size();
         ps_font_matrix(name, m);
       }},
      {"ps_text", [](Call &c) {
         std::string t;
         double x = c.number(), y = c.number();
         int a = c.alignment();
         ps_text(x, y, a, c.text(t));
       }},
      {"ps_text_fit", [](Call &c) {
         std::string t;
         double x = c.number(), y = c.number();
         int a = c.alignment();
         double w = c.number();
         ps_text_fit(x, y, a, w, c.text(t));
       }},
      {"ps_text_rot", [](Call &c) {
         std::string t;
         double x = c.number(), y = c.number();
         int a = c.alignment();
         double angle = c.number();
         ps_text_rot(x, y, a, angle, c.text(t));
       }},
      {"ps_text_rotfit", [](Call &c) {
         std::string t;
         double x = c.number(), y = c.number();
         int a = c.alignment();
         double w = c.number(), angle = c.number();
         ps_text_rotfit(x, y, a, w, angle, c.text(t));
       }},
      {"ps_paragraph", [](Call &c) {
         std::string t;
         const char *name = c.font_name();
         double size = c.font_number(), height = c.font_number(), x = c.number(), y = c.number(),
                leading = c.number(), right = c.number();
         int a = c.alignment();
         ps_paragraph(name, size, height, x, y, leading, right, a, c.text(t));
       }},
      {"ps_lp_init", [](Call &c) {
         double w = c.size() / 72, h = c.size() / 72;
         ps_lp_init(w, h, c.integer(0, 3));
       }},
      {"ps_lp_set_page_size", [](Call &c) {
         double w = c.size() / 72, h = c.size() / 72;
         ps_lp_set_page_size(w, h, c.integer(0, 3));
       }},
      {"ps_lp_set_margins", [](Call &c) {
         double l = c.number() / 72, t = c.number() / 72, r = c.number() / 72,
                b = c.number() / 72;
         ps_lp_set_margins(l, t, r, b);
       }},
      {"ps_lp_set_leading", [](Call &c) { ps_lp_set_leading(c.number() / 72); }},
      {"ps_lp_print", [](Call &c) {
         std::string t;
         int a = c.alignment();
         ps_lp_print(a, c.text(t));
       }},
      {"ps_lp_set_position", [](Call &c) {
         double x = c.number(), y = c.number();
         ps_lp_set_position(x, y);
       }},
      {"ps_lp_set_compact", [](Call &c) { ps_lp_set_compact(c.integer(0, 1)); }},
      {"ps_lp_form_feed", [](Call &) { ps_lp_form_feed(); }},
      {"ps_lp_home", [](Call &) { ps_lp_home(); }},
      {"ps_lp_end", [](Call &c) {
         // It ends the document, and with it the sequence: seldom.
         if (c.rarely()) ps_lp_end(c.integer(0, 1));
       }},
      {"ps_set_precision", [](Call &c) { ps_set_precision(c.integer(0, 9)); }},
      {"ps_set_copies", [](Call &c) { ps_set_copies(c.integer(0, 3)); }},
      {"ps_set_eoj_char", [](Call &c) { ps_set_eoj_char(c.integer(0, 255)); }},
      {"ps_set_pixel_lock", [](Call &c) { ps_set_pixel_lock(c.integer(0, 1)); }},
      {"ps_set_bbox", [](Call &c) {
         double a = c.number(), b = c.number(), d = c.number(), e = c.number();
         ps_set_bbox(a, b, d, e);
       }},
      // Color, gradients and images.
      {"ps_setrgbcolor", [](Call &c) {
         double r = c.number(), g = c.number(), b = c.number();
         ps_setrgbcolor(r, g, b);
       }},
      {"ps_setcmykcolor", [](Call &c) {
         double cy = c.number(), m = c.number(), y = c.number(), k = c.number();
         ps_setcmykcolor(cy, m, y, k);
       }},
      {"ps_setspotcolor", [](Call &c) {
         std::string t;
         const char *name = c.text(t);
         double tint = c.number(), cy = c.number(), m = c.number(), y = c.number(), k = c.number();
         ps_setspotcolor(name, tint, cy, m, y, k);
       }},
      {"ps_set_tiling_patterns", [](Call &c) { ps_set_tiling_patterns(c.integer(0, 1)); }},
      {"ps_set_gradient", [](Call &c) {
         ps_color_stop stops[4];
         int count = c.integer(0, 4);
         for (ps_color_stop &s : stops) {
           s.offset = c.number();
           for (double &v : s.color) v = c.number();
         }
         int radial = c.integer(0, 1), space = c.integer(1, 4);
         double x0 = c.number(), y0 = c.number(), r0 = c.number(), x1 = c.number(),
                y1 = c.number(), r1 = c.number();
         ps_gradient g = {radial, space, x0, y0, r0, x1, y1, r1, count > 4 ? 4 : count, stops};
         if (c.integer(0, 1)) ps_set_gradient(&g); else ps_shfill(&g);
       }},
      {"ps_load_samples+ps_draw_image", [](Call &c) {
         static const unsigned char samples[4 * 4 * 4] = {0, 255, 17, 99, 200, 3, 45, 128};
         int w = c.integer(0, 4), h = c.integer(0, 4), space = c.integer(0, 4);
         int image = ps_load_samples(w > 4 ? 4 : w, h > 4 ? 4 : h, space, samples);
         // Within a page or two: an image a million points high takes the
         // interpreter a minute at 600 dpi, though it prints.
         double x = c.number(), y = c.number(), dw = c.size(), dh = c.size();
         ps_draw_image(image, x, y, dw, dh);
         ps_free_image(image);
       }},
  };
  return table;
}

}  // namespace

int random_calls(Choices &choices, int count, std::vector<std::string> &log) {
  const std::vector<Entry> &table = entries();
  int made = 0;
  while (made < count && ps_state.is_open == 1) {
    const Entry &entry = table[choices.below(static_cast<unsigned>(table.size()))];
    Call call(choices, entry.name);
    entry.make(call);
    log.push_back(call.text());
    ++made;
  }
  return made;
}

}  // namespace test
