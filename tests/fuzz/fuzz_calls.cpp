// libFuzzer target: the input is read as a sequence of public calls with
// their arguments.  Documents are opened and ended as the input says, on a
// writer that keeps nothing (or one that fails), or on /dev/null.  Each
// input is written by two threads at once.
//
// With VELDRIS_FUZZ_GHOSTSCRIPT set in the environment the input instead
// chooses a sequence of the drawing-level calls (as the randomized test
// makes them), and the document goes through Ghostscript: a PostScript
// error prints the calls and stops the fuzzer as a crash would.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "random_calls.h"
#include "veldris.h"

namespace {

class Input {
 public:
  Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int small() { return static_cast<int8_t>(byte()); }
  int integer() {
    static const int chosen[] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 15, 16, -1, -2, 255, 1000,
                                 32767, -32768, 2147483647, -2147483647 - 1};
    uint8_t b = byte();
    if (b < 200) return chosen[b % (sizeof chosen / sizeof *chosen)];
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return static_cast<int>(v);
  }
  double number() {
    static const double chosen[] = {0,     1,    -1,   0.5,    0.01,   0.011, 12,  72,
                                    612,   792,  360,  -90,    1e-300, 1e300, -1e300,
                                    0.0005, 2.675, 1e15 + 0.5, 123.456};
    uint8_t b = byte();
    if (b < 240) return chosen[b % (sizeof chosen / sizeof *chosen)];
    double v;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    std::memcpy(&v, &bits, sizeof v);
    return v;  // any double, infinities and NaNs included
  }
  std::string text() {
    size_t length = byte();
    if (length == 255) length = static_cast<size_t>(byte()) * 256 + byte();
    std::string t;
    while (t.size() < length && more()) t += static_cast<char>(byte());
    return t;
  }
  // NULL now and then, where a text is needed.
  const char *maybe(const std::string &t) { return byte() % 16 ? t.c_str() : nullptr; }
  std::vector<ps_point> points() {
    std::vector<ps_point> p(byte() % 40);
    for (ps_point &q : p) q = {number(), number()};
    return p;
  }

 private:
  const uint8_t *data_;
  size_t size_, at_ = 0;
};

int sink(const char *) { return 0; }
int refuse(const char *) { return 1; }
int refuse_one_character(const char *text) { return text[0] && !text[1]; }
// A block sink that takes every block when it has a context, none without.
int block_sink(void *context, const char *, size_t) { return context != nullptr; }

void run(Input &in) {
  const ps_writer_fn writers[] = {sink, sink, refuse, refuse_one_character, nullptr};
  double m[6];
  std::string t1, t2;
  switch (in.byte() % 76) {
    case 0: {
      // A writer of the program's own, or the library's file writer on
      // /dev/null, so that its in-place paths are fuzzed too.
      uint8_t choice = in.byte() % 6;
      bool to_file = choice == 5;
      ps_set_writer(to_file ? nullptr : writers[choice]);
      if (to_file) ps_set_output("/dev/null");
      // The block sink, taking or refusing, and a box for the header.
      static int taken;
      uint8_t extra = in.byte();
      ps_set_sink(extra & 1 ? block_sink : nullptr, extra & 2 ? &taken : nullptr);
      if (extra & 4) ps_set_header_bbox(in.number(), in.number(), in.number(), in.number());
      t1 = in.text();
      ps_init(to_file ? 0 : 1, in.small(), in.maybe(t1), in.maybe(t1), nullptr, in.maybe(t1),
              in.maybe(t1), in.maybe(t1), in.small());
      break;
    }
    case 1: ps_end(in.small()); break;
    case 2: ps_end_page(); break;
    case 3: ps_set_precision(in.small() % 40); break;
    case 4: ps_set_draw_mode(in.small()); break;
    case 5: ps_set_fill(in.small()); break;
    case 6: ps_set_pattern(in.small()); break;
    case 7: ps_set_pattern_use(in.small(), in.small()); break;
    case 8: ps_set_keep_path(in.small()); break;
    case 9: ps_set_copies(in.integer()); break;
    case 10: ps_set_eoj_char(in.integer()); break;
    case 11: ps_set_pixel_lock(in.integer()); break;
    case 12: t1 = in.text(); ps_emit(in.maybe(t1)); break;
    case 13: t1 = in.text(); ps_emit_line(in.maybe(t1)); break;
    case 14: t1 = in.text(); ps_emit_string(in.maybe(t1)); break;
    case 15: t1 = in.text(); ps_op2(in.number(), in.number(), in.maybe(t1)); break;
    case 16: t1 = in.text(); ps_op5(in.number(), in.number(), in.number(), in.number(), in.number(), in.maybe(t1)); break;
    case 17: {
      for (double &v : m) v = in.number();
      char out[64];
      ps_format_array(m, in.small() % 7, out, in.byte() % sizeof out);
      break;
    }
    case 18: t1 = in.text(); t2 = in.text(); ps_dsc_comment(in.maybe(t1), in.maybe(t2)); break;
    case 19: t1 = in.text(); ps_page_comment(in.maybe(t1)); break;
    case 20: ps_set_bbox(in.number(), in.number(), in.number(), in.number()); break;
    case 21: t1 = in.text(); ps_font_list_add(&ps_state.page_fonts, in.maybe(t1)); break;
    case 22: {
      char out[8];
      ps_itoa(static_cast<int16_t>(in.integer()), out, in.small());
      break;
    }
    case 23: t1 = in.text(); ps_show(in.maybe(t1)); break;
    case 24: t1 = in.text(); ps_charpath(in.maybe(t1), in.small()); break;
    case 25: ps_setgray(in.number()); ps_setlinewidth(in.number()); break;
    case 26: ps_setlinecap(in.integer()); ps_setlinejoin(in.integer()); ps_setmiterlimit(in.number()); break;
    case 27: ps_gsave(); ps_grestore(); ps_save(); ps_restore(); ps_clip(); ps_initclip(); break;
    case 28: {
      for (double &v : m) v = in.number();
      const double *matrix = in.byte() % 2 ? m : nullptr;
      ps_translate(in.number(), in.number(), matrix);
      ps_rotate(in.number(), matrix);
      ps_scale(in.number(), in.number(), matrix);
      break;
    }
    case 29: ps_moveto(in.number(), in.number()); break;
    case 30: ps_lto(in.number(), in.number()); ps_rlt(in.number(), in.number()); break;
    case 31: ps_curveto(in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 32: ps_arc_op(in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 33: ps_arcto_op(in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 34: ps_line(in.number(), in.number(), in.number(), in.number()); break;
    case 35: ps_lineto(in.number(), in.number()); ps_rlineto(in.number(), in.number()); break;
    case 36: ps_rectangle(in.number(), in.number(), in.number(), in.number()); break;
    case 37: ps_filled_rectangle(in.number(), in.number(), in.number(), in.number()); break;
    case 38: ps_arc(in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 39: ps_ellipse(in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 40: ps_curve(in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 41: {
      std::vector<ps_point> p = in.points();
      int count = in.byte() % 8 ? static_cast<int>(p.size()) : in.small();
      if (count > static_cast<int>(p.size())) count = static_cast<int>(p.size());
      switch (in.byte() % 4) {
        case 0: ps_polyline(count, p.data(), in.small()); break;
        case 1: ps_rpolyline(count, p.data(), in.small()); break;
        case 2: ps_bezier(in.number(), in.number(), count, p.data(), in.small()); break;
        default: ps_clip_polygon(count, p.data()); break;
      }
      break;
    }
    case 42: ps_paint(in.small()); break;
    case 43: ps_setpattern(in.integer()); ps_stroke(); ps_fill(); break;
    case 44: ps_set_dash(in.small(), in.number(), in.number()); break;
    case 45: {
      double lengths[8];
      for (double &l : lengths) l = in.number();
      int count = in.small() % 9;
      if (in.byte() % 2)
        ps_define_dash(in.small(), lengths, count);
      else
        ps_setdash(lengths, count < 0 ? 0 : count, in.number());
      break;
    }
    case 46: ps_set_orientation(in.number(), in.number(), in.small()); break;
    case 47: ps_invert_y(in.number()); break;
    case 48: for (double &v : m) v = in.number(); ps_setmatrix(m); ps_initmatrix(); break;
    case 49: ps_lp_init(in.number(), in.number(), in.small()); break;
    case 50: ps_lp_set_page_size(in.number(), in.number(), in.small()); break;
    case 51: ps_lp_set_margins(in.number(), in.number(), in.number(), in.number()); break;
    case 52: ps_lp_set_leading(in.number()); break;
    case 53: {
      t1 = in.text();
      int lines = in.byte();
      ps_lp_set_compact(lines & 1);
      for (int i = 0; i < lines; ++i) ps_lp_print(in.small(), in.maybe(t1));
      break;
    }
    case 54: ps_lp_set_position(in.number(), in.number()); ps_lp_form_feed(); ps_lp_home(); break;
    case 55: ps_lp_end(in.small()); break;
    case 56: ps_repeat(in.number(), in.number(), in.integer(), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 57: ps_end_repeat(); break;
    case 58: t1 = in.text(); ps_font(in.maybe(t1), in.number(), in.number()); break;
    case 59: {
      t1 = in.text();
      for (double &v : m) v = in.number();
      ps_font_matrix(in.maybe(t1), m);
      ps_findfont(in.maybe(t1));
      ps_makefont(m);
      ps_scalefont(in.number());
      ps_setfont();
      break;
    }
    case 60: t1 = in.text(); ps_text(in.number(), in.number(), in.small(), in.maybe(t1)); break;
    case 61: t1 = in.text(); ps_text_fit(in.number(), in.number(), in.small(), in.number(), in.maybe(t1)); break;
    case 62: t1 = in.text(); ps_text_rotfit(in.number(), in.number(), in.small(), in.number(), in.number(), in.maybe(t1)); break;
    // Texts beyond ASCII in the standard fonts, under each text setting,
    // and measured on the host.
    case 64: {
      static const char *const fonts[] = {"Helvetica", "Times-Roman", "Courier-Bold", "Symbol",
                                          "ZapfDingbats", "Palatino-Italic", "Optima"};
      ps_set_text_bytes(in.byte() % 4 == 0);
      ps_set_printer_safe(in.byte() % 2);
      ps_font(fonts[in.byte() % 7], in.number(), in.number());
      t1 = in.text();
      ps_text_rot(in.number(), in.number(), in.small(), in.number(), in.maybe(t1));
      ps_show(in.maybe(t1));
      ps_paragraph(fonts[in.byte() % 7], in.number(), in.number(), in.number(), in.number(),
                   in.number(), in.number(), in.small(), in.maybe(t1));
      ps_set_text_bytes(0);
      ps_set_printer_safe(0);
      break;
    }
    case 65: {
      t1 = in.text();
      t2 = in.text();
      ps_metrics metrics;
      ps_text_width(in.maybe(t2), in.number(), in.maybe(t1));
      ps_font_metrics(in.maybe(t2), in.number(), in.byte() % 2 ? &metrics : nullptr);
      ps_replaced_chars();
      break;
    }
    // Color, gradients and images.
    case 66: ps_setrgbcolor(in.number(), in.number(), in.number()); break;
    case 67: ps_setcmykcolor(in.number(), in.number(), in.number(), in.number()); break;
    case 68: t1 = in.text(); ps_setspotcolor(in.maybe(t1), in.number(), in.number(), in.number(), in.number(), in.number()); break;
    case 69: ps_set_language_level(in.small()); break;
    case 70: {
      ps_color_stop stops[6];
      for (ps_color_stop &stop : stops) {
        stop.offset = in.number();
        for (double &c : stop.color) c = in.number();
      }
      ps_gradient g = {in.byte() % 2, in.small(), in.number(), in.number(), in.number(),
                       in.number(), in.number(), in.number(), in.small() % 7, stops};
      if (in.byte() % 2) ps_set_gradient(&g); else ps_shfill(&g);
      break;
    }
    case 71: ps_set_tiling_patterns(in.byte() % 2); break;
    case 72: {
      unsigned char samples[8 * 8 * 4];
      for (unsigned char &b : samples) b = in.byte();
      int image = ps_load_samples(in.byte() % 9, in.byte() % 9, in.byte() % 5, samples);
      ps_draw_image(image, in.number(), in.number(), in.number(), in.number());
      ps_free_image(image);
      break;
    }
    // Shaped texts in a loaded font, with a fallback or none, shaped or
    // glyph by glyph, and in a standard font with those fallbacks.  Fonts are the thread's: each loads its own.
    case 73: {
      thread_local const char *loaded =
          ps_font_load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
      thread_local const char *devanagari =
          ps_font_load("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf", 0);
      if (!loaded) break;
      ps_set_shaping(in.byte() % 4 != 0);
      ps_font_fallback(loaded, devanagari && in.byte() % 2 ? devanagari : nullptr);
      ps_font(loaded, in.number(), in.number());
      t1 = in.text();
      ps_text(in.number(), in.number(), in.small(), in.maybe(t1));
      ps_text_rotfit(in.number(), in.number(), in.small(), in.number(), in.number(), in.maybe(t1));
      ps_show(in.maybe(t1));
      ps_charpath(in.maybe(t1), in.byte() % 2);
      ps_text_width(loaded, in.number(), in.maybe(t1));
      ps_paragraph(loaded, in.number(), in.number(), in.number(), in.number(), in.number(),
                   in.number(), in.small(), in.maybe(t1));
      // The same text in a standard font that falls back to them.
      ps_font_fallback("Times-Roman", in.byte() % 2 ? loaded : nullptr);
      if (devanagari && in.byte() % 2) ps_font_fallback("Times-Roman", devanagari);
      ps_font("Times-Roman", in.number(), in.number());
      ps_text_rotfit(in.number(), in.number(), in.small(), in.number(), in.number(), in.maybe(t1));
      ps_show(in.maybe(t1));
      ps_paragraph("Times-Roman", in.number(), in.number(), in.number(), in.number(), in.number(),
                   in.number(), in.small(), in.maybe(t1));
      ps_set_shaping(1);
      break;
    }
    case 74: t1 = in.text(); ps_declare_text(in.maybe(t1)); break;
    default: {
      t1 = in.text();
      t2 = in.text();
      ps_paragraph(in.maybe(t2), in.number(), in.number(), in.number(), in.number(),
                   in.number(), in.number(), in.small(), in.maybe(t1));
      break;
    }
  }
}

// The input's bytes as the choices of a random sequence; zeros once they
// are used up.
class ByteChoices : public test::Choices {
 public:
  ByteChoices(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  uint32_t next() override {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | (at_ < size_ ? data_[at_++] : 0);
    return v;
  }

 private:
  const uint8_t *data_;
  size_t size_, at_ = 0;
};

std::string document;
int keep(const char *text) {
  document += text;
  return 0;
}

// The document of the input's calls through Ghostscript, as a printer at
// 600 dpi would take it.
int run_through_ghostscript(const uint8_t *data, size_t size) {
  ByteChoices choices(data, size);
  document.clear();
  ps_set_writer(keep);
  ps_set_output("/dev/null");
  ps_init(1, static_cast<int>(choices.below(2)), "Fuzz", nullptr, nullptr, nullptr, nullptr,
          nullptr, 0);
  std::vector<std::string> calls;
  test::random_calls(choices, static_cast<int>(size / 4 < 300 ? size / 4 : 300), calls);
  ps_end(static_cast<int>(choices.below(2)));
  ps_set_writer(nullptr);
  ps_set_precision(3);
  ps_lp_set_compact(0);
  ps_set_output(nullptr);

  char path[] = "/tmp/veldris-fuzz-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  bool written = write(fd, document.data(), document.size()) ==
                 static_cast<ssize_t>(document.size());
  close(fd);
  std::string command = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -r600 -sDEVICE=nullpage ") +
                        path + " 2>&1 </dev/null";
  std::string report;
  int status = -1;
  if (written) {
    if (FILE *gs = popen(command.c_str(), "r")) {
      char chunk[4096];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, gs)) > 0) report.append(chunk, n);
      status = pclose(gs);
    }
  }
  unlink(path);
  if (status != 0 || report.find("Error") != std::string::npos) {
    std::fprintf(stderr, "Ghostscript (status %d) reports:\n%s\nafter these calls:\n", status,
                 report.substr(0, 2000).c_str());
    for (const std::string &call : calls) std::fprintf(stderr, "  %s;\n", call.c_str());
    std::abort();
  }
  return 0;
}

// One document of the calls data holds, on the calling thread.
void write_calls(const uint8_t *data, size_t size, bool leave_open) {
  Input in(data, size);
  // Half the inputs start on the library's file writer (to /dev/null).
  bool to_file = size > 0 && data[0] % 2;
  ps_set_writer(to_file ? nullptr : sink);
  ps_set_output("/dev/null");
  ps_init(to_file ? 0 : 1, 1, "Fuzz", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  while (in.more()) run(in);
  // A thread may end with its document open: its end gives back what the
  // library held.
  if (leave_open) return;
  // Leave the library as a new input expects it.
  while (ps_state.loop_depth > 0) ps_end_repeat();
  ps_end(0);
  ps_set_writer(nullptr);
  ps_set_sink(nullptr, nullptr);
  ps_state.header_bbox_set = 0;
  ps_set_precision(3);
  ps_set_output(nullptr);
  ps_set_text_bytes(0);
  ps_set_printer_safe(0);
  ps_set_language_level(2);
  ps_set_tiling_patterns(0);
  ps_lp_set_compact(0);
}

}  // namespace

// The input's calls are one document on this thread and, at the same time,
// another on a second thread: the calls of its second half, starting where
// its first half does, so that the two threads' writes meet in time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool through_ghostscript = std::getenv("VELDRIS_FUZZ_GHOSTSCRIPT") != nullptr;
  if (through_ghostscript) return run_through_ghostscript(data, size);
  size_t half = size / 2;
  std::atomic<bool> go{false};
  std::thread second([&] {
    while (!go.load()) std::this_thread::yield();
    write_calls(data + half, size - half, size > 0 && data[size - 1] % 4 == 0);
  });
  go = true;
  write_calls(data, size, false);
  second.join();
  return 0;
}
