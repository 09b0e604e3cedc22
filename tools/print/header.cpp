// Header and footer of a page.
#include "header.h"

#include <string>

#include "veldris.h"

namespace print {

namespace {

std::string page_of(const Job &job, int page) {
  return "Page " + std::to_string(page) + " of " + std::to_string(job.pages);
}

}  // namespace

double header_height(const Settings &settings) {
  return settings.header ? settings.size * 2.2 : 0;
}

double footer_height(const Settings &settings) {
  return settings.footer ? settings.size * 2.2 : 0;
}

void draw_header(const Settings &settings, const Job &job, int page) {
  if (!settings.header) return;
  Faces faces = faces_of(settings.font);
  double left = settings.margin_left;
  double right = settings.width() - settings.margin_right;
  double baseline = settings.height() - settings.margin_top - settings.size;
  ps_font(faces.bold.c_str(), settings.size, 0);
  ps_text(left, baseline, 'l', job.name.c_str());
  ps_font(faces.regular.c_str(), settings.size, 0);
  ps_text((left + right) / 2, baseline, 'c', job.time.c_str());
  ps_text(right, baseline, 'r', page_of(job, page).c_str());
  ps_setlinewidth(0.5);
  double rule = baseline - settings.size * 0.5;
  ps_line(left, rule, right, rule);
}

void draw_footer(const Settings &settings, const Job &job, int page) {
  if (!settings.footer) return;
  Faces faces = faces_of(settings.font);
  double left = settings.margin_left;
  double right = settings.width() - settings.margin_right;
  double baseline = settings.margin_bottom;
  ps_setlinewidth(0.5);
  double rule = baseline + settings.size * 1.2;
  ps_line(left, rule, right, rule);
  ps_font(faces.regular.c_str(), settings.size, 0);
  ps_text(left, baseline, 'l', job.name.c_str());
  ps_text(right, baseline, 'r', page_of(job, page).c_str());
}

}  // namespace print
