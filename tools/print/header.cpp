// Header and footer of a page.
#include "header.h"

#include <cmath>
#include <string>

#include "veldris.h"

namespace print {

namespace {

std::string page_of(const Job &job, int page) {
  return "Page " + std::to_string(page) + " of " + std::to_string(job.pages);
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

void draw_header(const Settings &settings, const Job &job, int page) {
  Faces faces = faces_of(settings.font);
  if (!settings.header) {
    select_font(faces.regular, settings.size);
    line_width(0.5);
    return;
  }
  double left = std::round(settings.margin_left);
  double right = std::round(settings.width() - settings.margin_right);
  double baseline = std::round(settings.height() - settings.margin_top - settings.size);
  select_font(faces.bold, settings.size);
  ps_text(left, baseline, 'l', job.name.c_str());
  select_font(faces.regular, settings.size);
  ps_text(std::round((left + right) / 2), baseline, 'c', job.time.c_str());
  ps_text(right, baseline, 'r', page_of(job, page).c_str());
  line_width(0.5);
  double rule = std::round(baseline - settings.size * 0.5);
  ps_line(left, rule, right, rule);
}

void draw_footer(const Settings &settings, const Job &job, int page) {
  if (!settings.footer) return;
  Faces faces = faces_of(settings.font);
  double left = std::round(settings.margin_left);
  double right = std::round(settings.width() - settings.margin_right);
  double baseline = std::round(settings.margin_bottom);
  double rule = std::round(baseline + settings.size * 1.2);
  ps_line(left, rule, right, rule);
  ps_text(left, baseline, 'l', job.name.c_str());
  ps_text(right, baseline, 'r', page_of(job, page).c_str());
}

}  // namespace print
