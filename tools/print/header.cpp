// Header and footer of a page.
#include "header.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "veldris.h"

namespace print {

namespace {

// "Page n of N" in text, which has room for it: the header of every page
// has one, and it is made without the heap.
const char *page_of(const Job &job, int page, char (&text)[40]) {
  std::memcpy(text, "Page ", 5);
  char *at = std::to_chars(text + 5, text + 16, page).ptr;
  std::memcpy(at, " of ", 4);
  *std::to_chars(at + 4, text + 39, job.pages).ptr = '\0';
  return text;
}

constexpr int kPagePrecision = 0, kFullPrecision = 3;

bool whole(double value) { return value == std::floor(value); }

}  // namespace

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

double header_height(const Settings &settings) {
  return settings.header ? settings.size * 2.2 : 0;
}

double footer_height(const Settings &settings) {
  return settings.footer ? settings.size * 2.2 : 0;
}

void draw_header(const Settings &settings, const Faces &faces, const Job &job, int page) {
  if (!settings.header) {
    select_font(faces.regular, settings.size);
    line_width(0.5);
    return;
  }
  double left = std::round(settings.margin_left);
  double right = std::round(settings.width() - settings.margin_right);
  double baseline = std::round(settings.height() - settings.margin_top - settings.size);
  char number[40];
  select_font(faces.bold, settings.size);
  ps_text(left, baseline, 'l', job.name.c_str());
  select_font(faces.regular, settings.size);
  ps_text(std::round((left + right) / 2), baseline, 'c', job.time.c_str());
  ps_text(right, baseline, 'r', page_of(job, page, number));
  line_width(0.5);
  double rule = std::round(baseline - settings.size * 0.5);
  ps_line(left, rule, right, rule);
}

void draw_footer(const Settings &settings, const Job &job, int page) {
  if (!settings.footer) return;
  double left = std::round(settings.margin_left);
  double right = std::round(settings.width() - settings.margin_right);
  double baseline = std::round(settings.margin_bottom);
  double rule = std::round(baseline + settings.size * 1.2);
  char number[40];
  ps_line(left, rule, right, rule);
  ps_text(left, baseline, 'l', job.name.c_str());
  ps_text(right, baseline, 'r', page_of(job, page, number));
}

}  // namespace print
