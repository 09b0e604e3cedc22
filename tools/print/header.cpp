// Header and footer of a page.
#include "header.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fallback.h"
#include "veldris.h"

namespace print {

namespace {

// "Page n of N" in text, which has room for it: the header of every page
// has one, and it is made without the heap.
const char *page_of(const Job &job, int page, char (&text)[40]) {
  // The number may fill 11 characters, the longest int, so it ends by text + 16; with " of " and a
  // second number at most 31 are used, and the limit of 39 keeps a byte for the closing null.
  std::memcpy(text, "Page ", 5);
  char *at = std::to_chars(text + 5, text + 16, page).ptr;
  std::memcpy(at, " of ", 4);
  *std::to_chars(at + 4, text + 39, job.pages).ptr = '\0';
  return text;
}

// Decimals written for coordinates and sizes. The helpers below set full precision and then go
// back to 0 without saving what stood before, so page code must be running at 0 when it calls
// them.
constexpr int kPagePrecision = 0, kFullPrecision = 3;

bool whole(double value) { return value == std::floor(value); }

}  // namespace

// A size of 10 is written as it stands; 10.5 would lose its fraction at the page's precision.
void select_font(const std::string &name, double size) {
  if (whole(size)) return ps_font(name.c_str(), size, 0);
  ps_set_precision(kFullPrecision);
  ps_font(name.c_str(), size, 0);
  ps_set_precision(kPagePrecision);
}

void line_width(double width) {
  ps_set_precision(kFullPrecision);
  ps_setlinewidth(width);
  ps_set_precision(kPagePrecision);
}

void gray(double level) {
  ps_set_precision(kFullPrecision);
  ps_setgray(level);
  ps_set_precision(kPagePrecision);
}

void exact_line(double x1, double y1, double x2, double y2) {
  ps_set_precision(kFullPrecision);
  ps_line(x1, y1, x2, y2);
  ps_set_precision(kPagePrecision);
}

// The rule lies 1.5 sizes below the margin (see places_of), which leaves 0.7 of a size before the
// text: at size 10, 22 points with the rule at 15.
double header_height(const Settings &settings) {
  return settings.header ? settings.size * 2.2 : 0;
}

double footer_height(const Settings &settings) {
  return settings.footer ? settings.size * 2.2 : 0;
}

namespace {

// Where the header's parts go, on whole points.
struct Places {
  long left, centre, right, baseline, rule;
};

// The rule is measured from the rounded baseline, so both shift together. With height 842, margin
// 36 and size 10.5 the baseline is 795.5, rounded to 796, and the rule 790.75, rounded to 791.
Places places_of(const Settings &settings) {
  Places at;
  at.left = std::lround(settings.margin_left);
  at.right = std::lround(settings.width() - settings.margin_right);
  at.centre = std::lround((at.left + at.right) / 2.0);
  double baseline = std::round(settings.height() - settings.margin_top - settings.size);
  at.baseline = std::lround(baseline);
  at.rule = std::lround(baseline - settings.size * 0.5);
  return at;
}

bool printable_ascii(const std::string &text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

// The page text is the last operand and so on top of the stack: the parts are placed right,
// centre, left, the reverse of the order they are pushed in.
std::string header_procedure(const Settings &settings) {
  if (!settings.header) return "";
  Faces faces = faces_of(settings.font);
  Places at = places_of(settings);
  char size[64];
  *std::to_chars(size, size + sizeof size - 1, settings.size, std::chars_format::fixed, 3).ptr =
      '\0';
  std::string matrix = std::string("[ ") + size + " 0 0 " + size + " 0 0 ] /";
  auto place = [](long x, long y) { return " " + std::to_string(x) + " " + std::to_string(y); };
  return "/vhead {" + matrix + faces.regular + " ssf" + place(at.right, at.baseline) + " r" +
         place(at.centre, at.baseline) + " c " + matrix + faces.bold + " ssf" +
         place(at.left, at.baseline) + " l 0.5 sl np" + place(at.left, at.rule) + " m" +
         place(at.right, at.rule) + " lto sk} bind def";
}

// One text that cannot be quoted empties the whole result, since the procedure needs all its
// operands; draw_header takes empty as the sign to draw by calls.
std::string header_texts(const Job &job) {
  if (!printable_ascii(job.name) || !printable_ascii(job.time)) return "";
  std::string texts;
  for (const std::string *text : {&job.name, &job.time}) {
    char *literal = ps_quote(text->c_str());
    if (!literal) return "";
    texts += literal;
    std::free(literal);
  }
  return texts;
}

namespace {

// The face a text of the header or footer is shown in, with the fallback
// font for the characters the standard fonts lack when the text holds
// some.
std::string face_of(const Faces &faces, const std::string &face, const std::string &text) {
  // Looked up by the regular face even for bold text, so that both share one record of the
  // characters taken; serve is still given the face really used.
  Fallback &fallback = fallback_for(faces.regular);
  return fallback.takes_any(text) ? fallback.serve(face) : face;
}

}  // namespace

void draw_header(const Settings &settings, const Faces &faces, const Job &job, int page) {
  if (!settings.header) {
    select_font(faces.regular, settings.size);
    line_width(0.5);
    return;
  }
  char number[40];
  if (!job.header_texts.empty()) {
    // One line, by the document's procedure; the pages' font lists name
    // the bold face it shows the file's name in.
    std::string line = job.header_texts + "(" + page_of(job, page, number) + ") vhead";
    ps_emit_line(line.c_str());
    if (page == settings.first_page) {
      ps_font_list_add(&ps_state.page_fonts, faces.bold.c_str());
      ps_font_list_add(&ps_state.document_fonts, faces.bold.c_str());
    }
    // The procedure ends with the bold face selected, so the text font has to be chosen again.
    select_font(faces.regular, settings.size);
    return;
  }
  Places at = places_of(settings);
  select_font(face_of(faces, faces.bold, job.name), settings.size);
  ps_text(at.left, at.baseline, 'l', job.name.c_str());
  select_font(faces.regular, settings.size);
  ps_text(at.centre, at.baseline, 'c', job.time.c_str());
  ps_text(at.right, at.baseline, 'r', page_of(job, page, number));
  line_width(0.5);
  ps_line(at.left, at.rule, at.right, at.rule);
}

// Sets no line width: the rule takes the one in force, 0.5 after draw_header. The regular face
// must be selected already, as it is changed only for a name that needs the fallback.
void draw_footer(const Settings &settings, const Faces &faces, const Job &job, int page) {
  if (!settings.footer) return;
  double left = std::round(settings.margin_left);
  double right = std::round(settings.width() - settings.margin_right);
  double baseline = std::round(settings.margin_bottom);
  double rule = std::round(baseline + settings.size * 1.2);
  char number[40];
  ps_line(left, rule, right, rule);
  std::string face = face_of(faces, faces.regular, job.name);
  if (face != faces.regular) select_font(face, settings.size);
  ps_text(left, baseline, 'l', job.name.c_str());
  if (face != faces.regular) select_font(faces.regular, settings.size);
  ps_text(right, baseline, 'r', page_of(job, page, number));
}

}  // namespace print
