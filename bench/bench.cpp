// The benchmark: four workloads, each written by VELDRIS (to a file, and
// into memory through its block sink), by the I/O floor (the same bytes
// prepared in memory and written in large blocks), by a naive fprintf
// emitter of the same bytes and, when they were found at build time, by
// pslib and cairo's PostScript surface.  Every run is a child process of
// its own, so that its peak memory is its own; the table gives the median
// of interleaved rounds.
//
//   veldris-bench [--rounds N] [--quick] [--no-peers] [--dir DIR] [--threads]
//                 [--check-numbers N]
//
// --no-peers leaves pslib and cairo out, which take most of the time.
// W6 writes W1 on 1, 2, 4, ... threads at once, up to the number of cores,
// each thread its own document to its own file (--threads: W6 alone).
//
// The files go to DIR, by default /dev/shm where there is one: on a
// memory file system the floor is steady, while a disk's page cache takes
// the same bytes at speeds that vary severalfold from run to run as the
// kernel writes earlier files back.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <charconv>

#include "core/buffer.h"
#include "core/number_format.h"
#include "veldris.h"

#ifdef VELDRIS_BENCH_PSLIB
#include <libps/pslib.h>
#endif
#ifdef VELDRIS_BENCH_JPEG
#include <jpeglib.h>
#endif
#ifdef VELDRIS_BENCH_CAIRO
#include <cairo-ps.h>
#include <cairo.h>
#endif

namespace {

const char kText[] = "The quick brown fox jumps over the lazy dog, 0123456789";
const char kDate[] = "Tue Dec 22 01:21:03 2026";
const double kLeading = 72 * 0.166666666666667;

// W5's lines: the same kind of sentence in several scripts, one script a
// line.
const char *const kScriptLines[] = {
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich",
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία, 0123456789",
    "Съешь же ещё этих мягких французских булок, да выпей чаю",
    "Pchnąć w tę łódź jeża lub ośm skrzyń fig, 0123456789",
    "Voix ambiguë d’un cœur qui, au zéphyr, préfère les jattes",
    "Příliš žluťoučký kůň úpěl ďábelské ódy, 0123456789",
};

// W13's lines: two scripts in each text, which one call shows through a
// composite font, glyph by glyph.
const char *const kMixedLines[] = {
    "Zwölf Boxkämpfer jagen — Ξεσκεπάζω την ψυχοφθόρα",
    "Ξεσκεπάζω την — Съешь же ещё этих мягких булок",
    "Съешь же ещё — Pchnąć w tę łódź jeża lub ośm",
    "Pchnąć w tę łódź — Ξεσκεπάζω βδελυγμία, 0123",
    "Voix ambiguë d’un cœur — Съешь же ещё этих",
    "Příliš žluťoučký kůň — Ξεσκεπάζω την ψυχοφθόρα",
};

// W14's line: W2's with a Hebrew phrase, which Helvetica lacks and its
// fallback font shows.
const char kFallbackLine[] =
    "The quick brown fox \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d jumps over the lazy dog";

struct Workload {
  const char *name;
  const char *what;
  long count;
};

// --- VELDRIS ----------------------------------------------------------------

// Opens the document on the file path, or on the block sink alone when
// path is nullptr.
// first_page: begins the first page (W12 declares its text before it).
void veldris_begin(const char *path, bool declare_scripts = false, bool first_page = true) {
  if (path) ps_set_output(path);
  ps_init(path ? 0 : 1, 1, "Benchmark", "veldris-bench", kDate, "bench", nullptr, nullptr, 0);
  if (declare_scripts) {
    // W11: W5's scripts declared before the first page, their definitions
    // in the set-up.
    ps_font("Helvetica", 12, 0);
    for (const char *line : kScriptLines) ps_declare_text(line);
  }
  if (first_page) ps_page_comment(nullptr);
}

// W7's photograph, beside the workloads' files.
std::string photo_path;

// W10's font: DejaVu Sans, loaded in each process that writes W10.
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// n lines of text_of(i) in font at 12 points, 50 a page; each page after
// the first has its page comment and selects the font again.
template <class Text>
void lines_on_pages(const char *font, long n, Text text_of) {
  for (long i = 0; i < n; ++i) {
    if (i > 0 && i % 50 == 0) {
      ps_end_page();
      ps_page_comment(nullptr);
      ps_font(font, 12, 0);
    }
    ps_text(72, 720 - 12 * (i % 50), 'l', text_of(i));
  }
}

void veldris_run(int w, long n, const char *path) {
  if (w == 5) {
    // The photo is loaded before the first page, written once and drawn
    // by name.
    if (path) ps_set_output(path);
    ps_init(path ? 0 : 1, 1, "Benchmark", "veldris-bench", kDate, "bench", nullptr, nullptr, 0);
    int photo = ps_load_image(photo_path.c_str());
    ps_page_comment(nullptr);
    for (long i = 0; i < n; ++i) ps_draw_image(photo, i % 10 * 50, i / 10 % 10 * 70, 120, 80);
    ps_free_image(photo);
    ps_end(1);
    return;
  }
  if (w == 7) {
    // W4's listing in the line printer's compact lines, set before the
    // first page so that the set-up defines their procedures once.
    if (path) ps_set_output(path);
    ps_init(path ? 0 : 1, 1, "Benchmark", "veldris-bench", kDate, "bench", nullptr, nullptr, 0);
    ps_lp_set_compact(1);
    ps_page_comment(nullptr);
    ps_lp_init_default();
    for (long i = 0; i < n; ++i) ps_lp_print('l', kText);
    ps_lp_end(1);
    ps_lp_set_compact(0);
    return;
  }
  veldris_begin(path, w == 9, w != 10);
  switch (w) {
    case 0:
      for (long i = 0; i < n; ++i) {
        double x = i % 500 + 0.25, y = (7 * i) % 700 + 0.5;
        ps_line(x, y, x + 20, y + 10);
      }
      break;
    case 1:
      ps_font("Helvetica", 12, 0);
      for (long i = 0; i < n; ++i) {
        if (i > 0 && i % 50 == 0) {
          ps_end_page();
          ps_font("Helvetica", 12, 0);
        }
        ps_text(72, 720 - 12 * (i % 50), 'l', kText);
      }
      break;
    case 2:
      for (long i = 0; i < n; ++i) {
        double x = i % 500 + 0.25, y = (7 * i) % 700 + 0.5;
        ps_setgray((i % 101) / 100.0);
        ps_filled_rectangle(x, y, x + 8, y + 8);
      }
      break;
    case 3:
      ps_lp_init_default();
      for (long i = 0; i < n; ++i) ps_lp_print('l', kText);
      ps_lp_end(1);
      return;
    case 4:
    case 9:
    case 11:
      ps_font("Helvetica", 12, 0);
      lines_on_pages("Helvetica", n,
                     [w](long i) { return (w == 11 ? kMixedLines : kScriptLines)[i % 6]; });
      break;
    case 8:
    case 10:
      // W2's lines shaped in an embedded font; W12 declares them before
      // the first page, so that the set-up holds their glyphs.
      if (const char *font = ps_font_load(kDejaVu, 0)) {
        ps_font(font, 12, 0);
        if (w == 10) {
          ps_declare_text(kText);
          ps_page_comment(nullptr);
        }
        lines_on_pages(font, n, [](long) { return kText; });
      }
      break;
    case 12:
      // W2 with a phrase from DejaVu Sans, Helvetica's fallback.
      if (const char *font = ps_font_load(kDejaVu, 0)) {
        ps_font_fallback("Helvetica", font);
        ps_font("Helvetica", 12, 0);
        lines_on_pages("Helvetica", n, [](long) { return kFallbackLine; });
        ps_font_fallback("Helvetica", nullptr);
      }
      break;
    case 6:
      for (long i = 0; i < n; ++i) {
        if (i % 10 == 0) ps_setrgbcolor((i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0);
        double x = i % 500 + 0.25, y = (7 * i) % 700 + 0.5;
        ps_line(x, y, x + 20, y + 10);
      }
      break;
  }
  ps_end(1);
}

// --- VELDRIS into memory, through its block sink ------------------------------

// A program's own growing buffer, as a document kept in memory would be.
struct Memory {
  char *bytes = nullptr;
  std::size_t length = 0, capacity = 0;
};

int keep_block(void *context, const char *data, std::size_t length) {
  Memory &m = *static_cast<Memory *>(context);
  if (m.length + length > m.capacity) {
    std::size_t grown = m.capacity ? 2 * m.capacity : std::size_t{1} << 20;
    while (grown < m.length + length) grown *= 2;
    char *bigger = static_cast<char *>(std::realloc(m.bytes, grown));
    if (!bigger) return 0;
    m.bytes = bigger;
    m.capacity = grown;
  }
  std::memcpy(m.bytes + m.length, data, length);
  m.length += length;
  return 1;
}

// The document of workload w in memory; the seconds it took.
double sink_run(int w, long n, Memory &memory) {
  auto start = std::chrono::steady_clock::now();
  ps_set_sink(keep_block, &memory);
  veldris_run(w, n, nullptr);
  ps_set_sink(nullptr, nullptr);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_all(const Memory &memory, const char *path) {
  FILE *f = std::fopen(path, "wb");
  if (f) {
    std::fwrite(memory.bytes, 1, memory.length, f);
    std::fclose(f);
  }
}

// --- W6: threads, each writing its own W1 document to its own file -----------

void floor_run(const std::string &bytes, const char *path);
std::string read_all(const char *path);

// How W6's threads write: VELDRIS to files, the I/O floor's bytes to
// files (what the file system gives n writers), or VELDRIS to /dev/null
// (what the library and the machine give n threads without a file system).
enum class ThreadsMode { kVeldris, kFloor, kNull };
const char *const kThreadsModes[] = {"veldris", "floor", "null"};

// Runs n threads at once, thread i writing W1 of count lines to
// base-i.ps; returns the seconds from the first start to the last end.
double threads_run(int n, long count, const std::string &base, ThreadsMode mode) {
  std::vector<std::string> paths;
  for (int i = 0; i < n; ++i)
    paths.push_back(mode == ThreadsMode::kNull ? "/dev/null"
                                               : base + "-" + std::to_string(i) + ".ps");
  bool floor = mode == ThreadsMode::kFloor;
  std::string bytes;
  if (floor) {
    veldris_run(0, count, paths[0].c_str());
    bytes = read_all(paths[0].c_str());
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      if (floor)
        floor_run(bytes, paths[i].c_str());
      else
        veldris_run(0, count, paths[i].c_str());
    });
  for (std::thread &t : threads) t.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (mode != ThreadsMode::kNull)
    for (const std::string &path : paths) std::remove(path.c_str());
  return seconds;
}

// The thread counts of W6: 1, 2, 4, ... and the number of cores.
std::vector<int> thread_counts() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  std::vector<int> counts;
  for (int n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores > 1 ? cores : 1);
  return counts;
}

// --- The naive emitter: the same bytes with fprintf -------------------------

// The header, prolog and first page comment, as any emitter would hold them
// as constant text.
std::string preamble() {
  static std::string text;
  if (text.empty()) {
    ps_set_writer([](const char *t) {
      text += t;
      return 0;
    });
    ps_init(1, 1, "Benchmark", "veldris-bench", kDate, "bench", nullptr, nullptr, 0);
    ps_page_comment(nullptr);
    ps_set_writer([](const char *) { return 0; });  // the rest is not needed
    ps_end(0);
    ps_set_writer(nullptr);
  }
  return text;
}

void naive_page_end(FILE *f, const char *fonts) {
  std::fprintf(f, "/#copies 1 def\n%%%%PageFonts: %s\nshowpage\n", fonts);
}

void naive_trailer(FILE *f, long pages, const char *fonts) {
  std::fprintf(f,
               "%%%%Trailer\n%%%%Pages: %ld\n%%%%DocumentFonts: %s\n%%%%BoundingBox: 0 0 612 792\n"
               "%%%%HiResBoundingBox: 0.000 0.000 612.000 792.000\n\x04 ",
               pages, fonts);
}

void naive_run(int w, long n, const char *path) {
  FILE *f = std::fopen(path, "w");
  const std::string &start = preamble();
  std::fwrite(start.data(), 1, start.size(), f);
  long pages = 1;
  switch (w) {
    case 0:
    case 6:
      for (long i = 0; i < n; ++i) {
        if (w == 6 && i % 10 == 0)
          std::fprintf(f, "%.3f %.3f %.3f setrgbcolor\n", (i % 7) / 7.0, (i % 11) / 11.0,
                       (i % 13) / 13.0);
        double x = i % 500 + 0.25, y = (7 * i) % 700 + 0.5;
        std::fprintf(f, "np\n%.3f %.3f m\n%.3f %.3f lto\ncpxy\nsk\ncpm\n", x, y, x + 20, y + 10);
      }
      naive_page_end(f, "Courier ");
      naive_trailer(f, pages, "Courier ");
      break;
    case 1: {
      const char *font = "[ 12.000 0.000 0.000 12.000 0.000 0.000 ]  /Helvetica ssf\n";
      std::fputs(font, f);
      for (long i = 0; i < n; ++i) {
        if (i > 0 && i % 50 == 0) {
          naive_page_end(f, "Courier Helvetica ");
          ++pages;
          std::fputs(font, f);
        }
        std::fprintf(f, "(%s)  %.3f %.3f l \n", kText, 72.0, 720.0 - 12 * (i % 50));
      }
      naive_page_end(f, "Courier Helvetica ");
      naive_trailer(f, pages, "Courier Helvetica ");
      break;
    }
    case 2:
      for (long i = 0; i < n; ++i) {
        double x = i % 500 + 0.25, y = (7 * i) % 700 + 0.5;
        std::fprintf(f,
                     "%.3f sg\nnp\n%.3f %.3f m\n%.3f %.3f lto\n%.3f %.3f lto\n%.3f %.3f lto\nep\n"
                     "cpxy\nfill\ncpm\n",
                     (i % 101) / 100.0, x, y, x, y + 8, x + 8, y + 8, x + 8, y);
      }
      naive_page_end(f, "Courier ");
      naive_trailer(f, pages, "Courier ");
      break;
    case 3: {
      double top = 792 - 72 - kLeading, y = top;
      bool owed = false;
      auto setup = [&] {
        std::fprintf(f, "%%%%Page: %ld %ld\n", pages, pages);
        std::fputs("[ 12.000 0.000 0.000 12.000 0.000 0.000 ]  /Courier ssf\n", f);
        owed = false;
      };
      for (long i = 0; i < n; ++i) {
        if (owed) setup();
        std::fprintf(f, "(%s)  %.3f %.3f l \n", kText, 72.0, y);
        y -= kLeading;
        if (y < 72) {
          naive_page_end(f, "Courier ");
          ++pages;
          y = top;
          owed = true;
        }
      }
      if (owed) setup();  // the closing form feed ends a page of its own
      naive_page_end(f, "Courier ");
      naive_trailer(f, pages, "Courier ");
      break;
    }
  }
  std::fclose(f);
}

// --- The I/O floor ---------------------------------------------------------------

std::string read_all(const char *path) {
  std::string data;
  FILE *f = std::fopen(path, "rb");
  char chunk[1 << 16];
  for (size_t n; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) data.append(chunk, n);
  if (f) std::fclose(f);
  return data;
}

void floor_run(const std::string &bytes, const char *path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  for (size_t at = 0; at < bytes.size(); at += 1 << 20) {
    size_t n = std::min<size_t>(1 << 20, bytes.size() - at);
    if (write(fd, bytes.data() + at, n) < 0) break;
  }
  close(fd);
}

// --- Peers ------------------------------------------------------------------------

#ifdef VELDRIS_BENCH_PSLIB
bool pslib_run(int w, long n, const char *path) {
  PS_boot();
  PSDoc *ps = PS_new();
  // pslib needs the fonts' metrics files; Ghostscript's URW fonts have them.
  PS_set_parameter(ps, "SearchPath", "/usr/share/fonts/type1/urw-base35");
  if (PS_open_file(ps, path) < 0) return false;
  PS_begin_page(ps, 612, 792);
  int font = 0;
  if (w == 1 || w == 3) {
    font = PS_findfont(ps, w == 1 ? "NimbusSans-Regular" : "NimbusMonoPS-Regular", "", 0);
    if (font <= 0) return false;
    PS_setfont(ps, font, 12);
  }
  double y = 708;
  for (long i = 0; i < n; ++i) {
    double x0 = i % 500 + 0.25, y0 = (7 * i) % 700 + 0.5;
    switch (w) {
      case 0:
        PS_moveto(ps, x0, y0);
        PS_lineto(ps, x0 + 20, y0 + 10);
        PS_stroke(ps);
        break;
      case 1:
        if (i > 0 && i % 50 == 0) {
          PS_end_page(ps);
          PS_begin_page(ps, 612, 792);
          PS_setfont(ps, font, 12);
        }
        PS_show_xy(ps, kText, 72, 720 - 12 * (i % 50));
        break;
      case 2:
        PS_setcolor(ps, "fill", "gray", (i % 101) / 100.0, 0, 0, 0);
        PS_rect(ps, x0, y0, 8, 8);
        PS_fill(ps);
        break;
      case 3:
        PS_show_xy(ps, kText, 72, y);
        y -= kLeading;
        if (y < 72) {
          PS_end_page(ps);
          PS_begin_page(ps, 612, 792);
          PS_setfont(ps, font, 12);
          y = 708;
        }
        break;
    }
  }
  PS_end_page(ps);
  PS_close(ps);
  PS_delete(ps);
  PS_shutdown();
  return true;
}
#endif

#ifdef VELDRIS_BENCH_CAIRO
bool cairo_run(int w, long n, const char *path) {
  cairo_surface_t *surface = cairo_ps_surface_create(path, 612, 792);
  cairo_t *cr = cairo_create(surface);
  cairo_set_line_width(cr, 1);
  if (w == 1 || w == 3) {
    cairo_select_font_face(cr, w == 1 ? "Helvetica" : "Courier", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
  }
  double y = 84;
  for (long i = 0; i < n; ++i) {
    double x0 = i % 500 + 0.25, y0 = 792 - ((7 * i) % 700 + 0.5);
    switch (w) {
      case 0:
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + 20, y0 - 10);
        cairo_stroke(cr);
        break;
      case 1:
        if (i > 0 && i % 50 == 0) cairo_show_page(cr);
        cairo_move_to(cr, 72, 72 + 12 * (i % 50));
        cairo_show_text(cr, kText);
        break;
      case 2:
        cairo_set_source_rgb(cr, (i % 101) / 100.0, (i % 101) / 100.0, (i % 101) / 100.0);
        cairo_rectangle(cr, x0, y0 - 8, 8, 8);
        cairo_fill(cr);
        break;
      case 3:
        cairo_move_to(cr, 72, y);
        cairo_show_text(cr, kText);
        y += kLeading;
        if (y > 720) {
          cairo_show_page(cr);
          y = 84;
        }
        break;
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return true;
}
#endif

// --- W7's photograph ----------------------------------------------------------------

// A 1200 by 800 JPEG with a photograph's detail: smooth shapes under fine
// noise.  False when the benchmark was built without libjpeg.
bool make_photo(const std::string &path) {
#ifdef VELDRIS_BENCH_JPEG
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_stdio_dest(&info, f);
  info.image_width = 1200;
  info.image_height = 800;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(1200 * 3);
  std::mt19937 random(7);
  while (info.next_scanline < 800) {
    int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < 1200; ++x) {
      double r = std::hypot(x - 600.0, y - 400.0);
      int noise = static_cast<int>(random() % 24);
      row[x * 3] = static_cast<unsigned char>(120 + 100 * std::sin(r / 40) * 0.9 + noise);
      row[x * 3 + 1] = static_cast<unsigned char>(x * 200 / 1200 + noise);
      row[x * 3 + 2] = static_cast<unsigned char>(y * 200 / 800 + noise);
    }
    JSAMPROW at = row.data();
    jpeg_write_scanlines(&info, &at, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
  return true;
#else
  (void)path;
  return false;
#endif
}

// --- Measuring ------------------------------------------------------------------

struct Measure {
  double seconds = -1;  // < 0: could not run
  double peak_mib = 0;
  double bytes = 0;
};

// Runs one contender on one workload in a fresh process of this program
// ("--one"), which times its own work and prints the seconds and its peak
// memory.
std::string self;

// The process's peak resident memory since its program began (VmHWM), in
// KiB; 0 where the system does not say.
long own_peak_kib() {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

Measure measure(int workload, int contender, long count, const std::string &path,
                const std::string &bytes_file) {
  int report[2];
  if (pipe(report) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    dup2(report[1], STDOUT_FILENO);
    close(report[0]);
    close(report[1]);
    std::string w = std::to_string(workload), c = std::to_string(contender),
                n = std::to_string(count);
    execl(self.c_str(), self.c_str(), "--one", w.c_str(), c.c_str(), n.c_str(), path.c_str(),
          bytes_file.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(report[1]);
  char text[64] = {0};
  ssize_t got = read(report[0], text, sizeof text - 1);
  close(report[0]);
  int status;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Measure m;
  long peak_kib = 0;
  if (got <= 0 || std::sscanf(text, "%lf %ld", &m.seconds, &peak_kib) < 1) m.seconds = -1;
  // The kernel's figure for a child counts the pages it shared with this
  // process when it was forked; the child's own high-water mark does not.
  m.peak_mib = (peak_kib > 0 ? peak_kib : usage.ru_maxrss) / 1024.0;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (f) {
    std::fseek(f, 0, SEEK_END);
    m.bytes = static_cast<double>(std::ftell(f));
    std::fclose(f);
  }
  std::remove(path.c_str());
  return m;
}

// W6 with n threads in a fresh process ("--threads-one"); its seconds.
double measure_threads(int n, long count, const std::string &base, ThreadsMode mode) {
  int report[2];
  if (pipe(report) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    dup2(report[1], STDOUT_FILENO);
    close(report[0]);
    close(report[1]);
    std::string threads = std::to_string(n), lines = std::to_string(count);
    execl(self.c_str(), self.c_str(), "--threads-one", threads.c_str(), lines.c_str(),
          base.c_str(), kThreadsModes[static_cast<int>(mode)], static_cast<char *>(nullptr));
    _exit(127);
  }
  close(report[1]);
  char text[64] = {0};
  ssize_t got = read(report[0], text, sizeof text - 1);
  close(report[0]);
  int status;
  waitpid(child, &status, 0);
  return got > 0 ? std::atof(text) : -1;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

// --- Lines in a loaded font, VELDRIS alone ---------------------------------------

// Times rounds of a document of lines in font at size, a page every 50, in
// a document of the language level given; text_of(i, round, text) writes
// line i's text (at most 127 bytes).  The median in microseconds a line,
// and the document's size a page in KB.
struct LinesTiming {
  double us_a_line, kb_a_page;
};
template <class TextOf>
LinesTiming time_lines(const char *font, double size, int level, long lines, int rounds,
                       const std::string &path, TextOf text_of) {
  std::vector<double> seconds;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    ps_set_language_level(level);
    veldris_begin(path.c_str());
    ps_set_language_level(2);
    for (long i = 0; i < lines; ++i) {
      if (i % 50 == 0) {
        if (i) ps_end_page(), ps_page_comment(nullptr);
        ps_font(font, size, 0);
      }
      char text[128];
      text_of(i, r, text);
      ps_text(72, 720 - 12 * (i % 50), 'l', text);
    }
    ps_end(1);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double bytes = static_cast<double>(read_all(path.c_str()).size());
  std::remove(path.c_str());
  return {median(seconds) * 1e6 / lines, bytes / 1024 / ((lines + 49) / 50)};
}

// Pages of CJK text in a loaded font: each line 20 characters of chars
// (code points), the first ones more often, so that a page of the 3000
// commonest ideographs shows some 750 distinct glyphs and its font passes
// one-byte codes.
void report_cjk(const char *title, const char *file, int level, const std::vector<uint32_t> &chars,
                long lines, int rounds, const std::string &path) {
  const char *font = ps_font_load(file, 0);
  if (!font) {
    std::printf("\n%s: no %s or no HarfBuzz: not run\n", title, file);
    return;
  }
  std::size_t n = chars.size();
  unsigned seed = 1;
  LinesTiming t = time_lines(font, 10, level, lines, rounds, path, [&](long i, int, char *at) {
    if (i == 0) seed = 1;  // each round the same lines
    for (int k = 0; k < 20; ++k) {
      seed = seed * 1103515245u + 12345u;
      std::size_t pick = (seed >> 8) % n;
      uint32_t c = chars[pick * pick / n];
      *at++ = static_cast<char>(0xE0 | c >> 12);
      *at++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
      *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    *at = 0;
  });
  std::printf("\n%s: %ld lines of 20 characters in an embedded font, a page every 50:\n"
              "  %.0f us a line, %.0f KB a page\n",
              title, lines, t.us_a_line, t.kb_a_page);
}

void report_cjk(long lines, int rounds, const std::string &path) {
  // The 3000 commonest ideographs in Droid Sans Fallback (TrueType).
  std::vector<uint32_t> ideographs;
  for (uint32_t r = 0; r < 3000; ++r) ideographs.push_back(0x4E00 + r);
  report_cjk("CJK", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 2, ideographs,
             lines, rounds, path);
  // The CID-keyed CFF outlines of the large CJK .otf fonts, in the tests'
  // subset of Noto Sans CJK JP: its Japanese, Chinese and Korean letters.
  std::vector<uint32_t> letters;
  for (const char *c = "日本語の文字列中符漢テキスト한국어"; *c; c += 3)
    letters.push_back(static_cast<uint32_t>((c[0] & 0x0F) << 12 | (c[1] & 0x3F) << 6 | (c[2] & 0x3F)));
  report_cjk("CJK, CID-keyed CFF", VELDRIS_BENCH_CID_FONT, 3, letters, lines, rounds, path);
}

// Lines of Latin text in a loaded font, each a text of its own (W10's
// sentence with numbers of its own), as a report's lines are: every line
// shaped, nothing found again.
void report_distinct(long lines, int rounds, const std::string &path) {
  const char *font = ps_font_load(kDejaVu, 0);
  if (!font) {
    std::printf("\nDistinct lines: no %s or no HarfBuzz: not run\n", kDejaVu);
    return;
  }
  LinesTiming t = time_lines(font, 12, 2, lines, rounds, path, [](long i, int r, char *text) {
    std::snprintf(text, 128, "The quick brown fox %ld jumps over the lazy dog, %ld", i, 7 * i + r);
  });
  std::printf("\nDistinct lines: %ld lines of W10's sentence in DejaVu Sans, each with numbers\n"
              "of its own, a page every 50:\n  %.1f us a line, %.0f KB a page\n",
              lines, t.us_a_line, t.kb_a_page);
}

// W6: the rounds interleaved over the thread counts; the medians of the
// throughput of n threads against one thread's, per thread, its fastest
// rounds' too, and the same for the I/O floor's writers and for VELDRIS
// writing to /dev/null.
int report_threads(long count, int rounds, const std::string &base) {
  std::vector<int> counts = thread_counts();
  std::vector<std::vector<double>> mine(counts.size()), floor(counts.size()), null(counts.size());
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < counts.size(); ++i) {
      mine[i].push_back(measure_threads(counts[i], count, base, ThreadsMode::kVeldris));
      floor[i].push_back(measure_threads(counts[i], count, base, ThreadsMode::kFloor));
      null[i].push_back(measure_threads(counts[i], count, base, ThreadsMode::kNull));
    }
  auto best = [](const std::vector<double> &seconds) {
    double b = -1;
    for (double t : seconds)
      if (t > 0 && (b < 0 || t < b)) b = t;
    return b;
  };
  std::printf("\nW6: N threads, each writing its own W1 document of %ld lines to its own file\n",
              count);
  std::printf("%8s %10s %14s %10s %10s %10s %10s %10s\n", "threads", "seconds", "lines/s",
              "x one", "/ N", "best / N", "floor / N", "null / N");
  double one = median(mine[0]), one_best = best(mine[0]), one_floor = median(floor[0]),
         one_null = median(null[0]);
  for (size_t i = 0; i < counts.size(); ++i) {
    double t = median(mine[i]), n = counts[i];
    if (t <= 0 || one <= 0) {
      std::printf("%8d %10s\n", counts[i], "(did not run)");
      continue;
    }
    std::printf("%8d %10.3f %14.0f %10.2f %10.2f %10.2f %10.2f %10.2f\n", counts[i], t,
                n * count / t, n * one / t, one / t, one_best / best(mine[i]),
                one_floor / median(floor[i]), one_null / median(null[i]));
  }
  return one > 0 ? 0 : 1;
}

// --- The number formatter against to_chars ----------------------------------------

int check_numbers(long count) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  long differences = 0;
  veldris::Buffer mine;
  char theirs[400];
  for (long i = 0; i < count; ++i) {
    int precision = static_cast<int>(random() % 10);
    double magnitude = std::pow(10.0, static_cast<int>(random() % 18) - 6);
    double value = (unit(random) - 0.5) * magnitude;
    if (i % 4 == 0) value = std::round(value * 1000) / 1000 + 0.0005;
    mine.clear();
    veldris::put_number(mine, value, precision);
    auto end = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::fixed,
                             precision).ptr;
    if (std::string(theirs, end) != mine.c_str()) {
      if (++differences < 10)
        std::printf("differ: %.17g at %d: %s and %s\n", value, precision, mine.c_str(),
                    std::string(theirs, end).c_str());
    }
  }
  std::printf("%ld values compared with to_chars: %ld differences\n", count, differences);
  return differences ? 1 : 0;
}



// The contenders, by number: what "--one" runs.
// The sink's rows keep the document in a buffer of the program's that
// grows as needed: a fresh one, whose every page the system must first
// provide and clear, and one that an earlier document of the same process
// has grown already, as a program that writes many documents reuses it.
const char *const kContenders[] = {"VELDRIS", "I/O floor", "fprintf",    "pslib",
                                   "cairo",   "sink, fresh", "sink, reused"};
constexpr int kContenderCount = 7;
// The order of the table's rows.
const int kRowOrder[] = {0, 5, 6, 1, 2, 3, 4};

bool run_one(int workload, int contender, long count, const char *path, const char *bytes_file) {
  switch (contender) {
    case 0: veldris_run(workload, count, path); return true;
    case 1: {
      std::string bytes = read_all(bytes_file);  // prepared beforehand, not timed
      auto start = std::chrono::steady_clock::now();
      floor_run(bytes, path);
      std::printf("%.9f\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::exit(0);
    }
    case 2: naive_run(workload, count, path); return true;
    case 5:
    case 6: {
      // The document's bytes are written out after the timing, so that
      // their size is counted.
      Memory memory;
      if (contender == 6) {
        sink_run(workload, count, memory);
        memory.length = 0;
      }
      double seconds = sink_run(workload, count, memory);
      std::printf("%.9f\n", seconds);
      std::fflush(stdout);
      write_all(memory, path);
      std::exit(0);
    }
#ifdef VELDRIS_BENCH_PSLIB
    case 3: return pslib_run(workload, count, path);
#endif
#ifdef VELDRIS_BENCH_CAIRO
    case 4: return cairo_run(workload, count, path);
#endif
    default: return false;
  }
}

bool peers = true;  // --no-peers: VELDRIS, its sink, the floor and fprintf

bool available(int contender) {
  if (!peers && (contender == 3 || contender == 4)) return false;
#ifndef VELDRIS_BENCH_PSLIB
  if (contender == 3) return false;
#endif
#ifndef VELDRIS_BENCH_CAIRO
  if (contender == 4) return false;
#endif
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  self = argv[0];
  if (argc == 6 && std::string(argv[1]) == "--threads-one") {
    std::string mode = argv[5];
    std::printf("%.9f\n", threads_run(std::atoi(argv[2]), std::atol(argv[3]), argv[4],
                                        mode == "floor"  ? ThreadsMode::kFloor
                                        : mode == "null" ? ThreadsMode::kNull
                                                         : ThreadsMode::kVeldris));
    return 0;
  }
  if (argc == 7 && std::string(argv[1]) == "--one") {
    std::string beside = argv[6];
    photo_path = beside.substr(0, beside.rfind('/') + 1) + "photo.jpg";
    int workload = std::atoi(argv[2]), contender = std::atoi(argv[3]);
    auto start = std::chrono::steady_clock::now();
    bool ran = run_one(workload, contender, std::atol(argv[4]), argv[5], argv[6]);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ran) std::printf("%.9f %ld\n", seconds, own_peak_kib());
    return ran ? 0 : 1;
  }
  int rounds = 5;
  bool quick = false, threads_only = false;
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
    if (arg == "--dir" && i + 1 < argc) base = argv[++i];
    if (arg == "--quick") quick = true;
    if (arg == "--no-peers") peers = false;
    if (arg == "--threads") threads_only = true;
    if (arg == "--check-numbers" && i + 1 < argc) return check_numbers(std::atol(argv[++i]));
  }
  long scale = quick ? 10 : 1;
  const Workload workloads[] = {
      {"W1", "stroked line segments (ps_line)", 1000000 / scale},
      {"W2", "text lines, a page every 50 (ps_text)", 200000 / scale},
      {"W3", "filled rectangles, gray set before each", 500000 / scale},
      {"W4", "listing lines (line-printer mode)", 1000000 / scale},
      {"W5", "text lines of six scripts, a page every 50 (ps_text)", 200000 / scale},
      {"W7", "placements of a 1200 by 800 JPEG photo (ps_draw_image)", 100},
      {"W8", "W1 with an RGB color set every 10 segments", 1000000 / scale},
      {"W9", "W4 in compact lines (ps_lp_set_compact)", 1000000 / scale},
      {"W10", "W2's lines shaped in DejaVu Sans, embedded (ps_text)", 100000 / scale},
      {"W11", "W5, its scripts declared before the first page", 200000 / scale},
      {"W12", "W10, its text declared before the first page", 100000 / scale},
      {"W13", "W5's texts of two scripts each, in one call (ps_text)", 200000 / scale},
      {"W14", "W2's lines with a Hebrew phrase from Helvetica's fallback font", 100000 / scale},
  };
  // W5, W7 and W9 to W14 are VELDRIS's own: the other writers cannot
  // write the same document.  W8 has the plain emitter beside VELDRIS.  W6,
  // threads, is timed on its own (--threads, and after the table).
  constexpr int kWorkloads = 13, kShared = 4;
  auto plain = [&](int w) { return w < kShared || w == 6; };
  std::string dir_template = base + "/veldris-bench-XXXXXX";
  std::vector<char> dir(dir_template.begin(), dir_template.end());
  dir.push_back('\0');
  if (!mkdtemp(dir.data())) {
    std::printf("cannot make a directory in %s\n", base.c_str());
    return 1;
  }
  std::printf("Files in %s\n", base.c_str());
  std::string path = std::string(dir.data()) + "/out.ps";
  if (threads_only) {
    int failed = report_threads(4 * workloads[0].count, rounds, std::string(dir.data()) + "/w6");
    rmdir(dir.data());
    return failed;
  }
  photo_path = std::string(dir.data()) + "/photo.jpg";
  bool photo = make_photo(photo_path);
  bool dejavu = ps_font_load(kDejaVu, 0) != nullptr;
  if (!dejavu)
    std::printf("W10, W12 and W14 are not run: no %s, or built without HarfBuzz\n", kDejaVu);

  // Every digit as the plain formats give it, before anything is timed.
  std::vector<std::string> bytes_files;
  for (int w = 0; w < kWorkloads; ++w) {
    std::string kept = std::string(dir.data()) + "/W" + std::to_string(w + 1) + ".ps";
    veldris_run(w, workloads[w].count, kept.c_str());
    if (plain(w)) {
      naive_run(w, workloads[w].count, path.c_str());
      if (read_all(kept.c_str()) != read_all(path.c_str())) {
        std::printf("%s: VELDRIS and the plain fprintf emitter differ\n", workloads[w].name);
        return 1;
      }
      std::remove(path.c_str());
    }
    Memory memory;
    sink_run(w, workloads[w].count, memory);
    if (std::string(memory.bytes, memory.length) != read_all(kept.c_str())) {
      std::printf("%s: VELDRIS through its block sink and to a file differ\n", workloads[w].name);
      return 1;
    }
    std::free(memory.bytes);
    bytes_files.push_back(kept);
  }
  std::printf("VELDRIS output of W1 to W4 and W8 is byte for byte that of the plain emitter,\n"
              "to a file and through a memory sink.\n");
  if (photo) {
    std::string jpeg = read_all(photo_path.c_str()), doc = read_all(bytes_files[5].c_str());
    std::printf("W7: the photo is %zu bytes; the document of its 100 placements %zu.\n",
                jpeg.size(), doc.size());
  }
  std::printf("\n");

  std::vector<int> contenders;
  for (int c : kRowOrder)
    if (available(c)) contenders.push_back(c);
  std::vector<std::vector<std::vector<Measure>>> results(
      kWorkloads, std::vector<std::vector<Measure>>(kContenderCount));
  for (int r = 0; r < rounds; ++r)
    for (int w = 0; w < kWorkloads; ++w)
      for (int c : contenders)
        // W5, W7 and W9 to W14: VELDRIS's own rows and the floor; W8 the
        // plain emitter too.
        if ((w < kShared || c <= 1 || c >= 5 || (w == 6 && c == 2)) && (w != 5 || photo) &&
            ((w != 8 && w != 10 && w != 12) || dejavu))
          results[w][c].push_back(measure(w, c, workloads[w].count, path, bytes_files[w]));

  // The medians, as asked; and, since this kind of machine runs the same
  // work up to twice as long from one moment to the next, the ratio of the
  // fastest rounds too.
  std::printf("%-14s %12s %10s %10s %12s %12s %12s\n", "", "ns/primitive", "MB/s", "peak MiB",
              "/ I/O floor", "/ VELDRIS", "best / floor");
  double per_line[kWorkloads] = {0};
  for (int w = 0; w < kWorkloads; ++w) {
    std::printf("%s: %ld %s\n", workloads[w].name, workloads[w].count, workloads[w].what);
    double time[kContenderCount] = {0}, best[kContenderCount] = {0};
    for (int c : contenders) {
      if (results[w][c].empty()) {
        time[c] = -1;
        continue;
      }
      std::vector<double> seconds;
      for (const Measure &m : results[w][c]) seconds.push_back(m.seconds);
      time[c] = median(seconds);
      best[c] = -1;
      for (double t : seconds)
        if (t >= 0 && (best[c] < 0 || t < best[c])) best[c] = t;
    }
    per_line[w] = time[0] / workloads[w].count;
    for (int c : contenders) {
      if (results[w][c].empty()) continue;
      std::vector<double> peaks, bytes;
      for (const Measure &m : results[w][c]) peaks.push_back(m.peak_mib), bytes.push_back(m.bytes);
      if (time[c] < 0) {
        std::printf("  %-12s %12s\n", kContenders[c], "(did not run)");
        continue;
      }
      std::printf("  %-12s %12.1f %10.1f %10.1f %12.2f %12.2f %12.2f\n", kContenders[c],
                  time[c] * 1e9 / workloads[w].count, median(bytes) / time[c] / 1e6,
                  median(peaks), time[c] / time[1], time[c] / time[0], best[c] / best[1]);
    }
  }

  std::printf("\nW5 per line / W2 per line: %.2f\n", per_line[4] / per_line[1]);
  std::printf("W11 per line / W2 per line: %.2f\n", per_line[9] / per_line[1]);
  std::printf("W13 per line / W2 per line: %.2f\n", per_line[11] / per_line[1]);
  std::printf("W8 / W1, VELDRIS, per segment: %.2f\n", per_line[6] / per_line[0]);
  std::printf("W9 / W4, VELDRIS, per line: %.2f; bytes: %.2f\n", per_line[7] / per_line[3],
              static_cast<double>(read_all(bytes_files[7].c_str()).size()) /
                  static_cast<double>(read_all(bytes_files[3].c_str()).size()));
  if (dejavu) {
    std::printf("W10 per line / W2 per line: %.2f\n", per_line[8] / per_line[1]);
    std::printf("W12 per line / W2 per line: %.2f; bytes / W10's: %.2f\n",
                per_line[10] / per_line[1],
                static_cast<double>(read_all(bytes_files[10].c_str()).size()) /
                    static_cast<double>(read_all(bytes_files[8].c_str()).size()));
    std::printf("W14 per line / W2 per line: %.2f\n", per_line[12] / per_line[1]);
  }
  report_cjk(1000 / scale, rounds, path);
  report_distinct(2000 / scale, rounds, path);

  // Four times W1's lines: a thread's document takes a quarter of a second
  // or so, long beside starting the threads and the machine's hiccups.
  report_threads(4 * workloads[0].count, rounds, std::string(dir.data()) + "/w6");

  if (!quick) {
    // Memory does not grow with the document: ten million listing lines.
    Measure big = measure(3, 0, 10000000, path, "");
    std::printf("\nW4 at 10,000,000 lines: %.1f s, %.0f MB written, peak %.1f MiB\n",
                big.seconds, big.bytes / 1e6, big.peak_mib);
  }
  for (const std::string &kept : bytes_files) std::remove(kept.c_str());
  std::remove(photo_path.c_str());
  rmdir(dir.data());
  return 0;
}
