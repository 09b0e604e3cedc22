/* A one-page brochure in color: a header in a gradient, a colored table, a
 * photograph, a logo and a chart another program wrote as EPS.
 *
 *   brochure [output [pictures-folder]]   (default brochure.ps;
 *                                          brochure.pdf gives a PDF)
 *
 * The pictures (photo.jpg, logo.png, chart.eps) are read from the folder
 * given, by default examples/pictures of the source tree. */
#include <stdio.h>
#include <string.h>

#include <veldris.h>

#ifndef BROCHURE_PICTURES
#define BROCHURE_PICTURES "pictures"
#endif

static const char *picture(const char *folder, const char *name, char *path, size_t size) {
  snprintf(path, size, "%s/%s", folder, name);
  return path;
}

int main(int argc, char **argv) {
  static const char *const rows[][3] = {{"Tour", "Days", "From"},
                                        {"Lakes and hills", "5", "EUR 640"},
                                        {"Coast by rail", "7", "EUR 890"},
                                        {"Mountain huts", "4", "EUR 520"},
                                        {"City and river", "3", "EUR 410"}};
  static const ps_color_stop header_stops[] = {
      {0, {0.05, 0.20, 0.45}}, {0.6, {0.15, 0.55, 0.75}}, {1, {0.95, 0.75, 0.30}}};
  const char *folder = argc > 2 ? argv[2] : BROCHURE_PICTURES;
  char path[1024];
  ps_gradient header = {0, PS_COLOR_RGB, 36, 0, 0, 576, 0, 0, 3, header_stops};
  int logo, row;

  /* Gradients need Level 3. */
  ps_set_language_level(3);
  ps_set_output(argc > 1 ? argv[1] : "brochure.ps");
  if (!ps_init(0, 1, "Summer tours", "brochure.c", "2026-12-22", "Readers", NULL, NULL, 0)) {
    fprintf(stderr, "brochure: cannot open the output\n");
    return 1;
  }
  /* The logo is loaded before the first page: written once, drawn by name. */
  logo = ps_load_image(picture(folder, "logo.png", path, sizeof path));
  if (!logo) fprintf(stderr, "brochure: logo.png: error %d\n", ps_error);

  ps_page_comment("Tours");
  ps_set_fill(1);
  ps_set_gradient(&header);
  ps_rectangle(36, 670, 576, 756);
  ps_setgray(1);
  ps_font("Helvetica-Bold", 34, 0);
  ps_text(60, 700, 'l', "Summer tours 2027");

  /* The photograph, and the chart beside it. */
  if (!ps_place_image(picture(folder, "photo.jpg", path, sizeof path), 36, 400, 300, 200))
    fprintf(stderr, "brochure: photo.jpg: error %d\n", ps_error);
  if (!ps_place_eps(picture(folder, "chart.eps", path, sizeof path), 356, 420, 220, 157))
    fprintf(stderr, "brochure: chart.eps: error %d\n", ps_error);
  ps_setrgbcolor(0.1, 0.1, 0.1);
  ps_font("Helvetica", 10, 0);
  ps_text(466, 404, 'c', "Bookings by quarter");

  /* The table: a colored head row, rows in alternating tints of a spot
   * color, which a separating printer puts on a plate of its own. */
  for (row = 0; row < 5; ++row) {
    double y = 340 - 26 * row;
    if (row == 0)
      ps_setcmykcolor(0.85, 0.45, 0, 0.2);
    else
      ps_setspotcolor("Tour Orange", row % 2 ? 0.25 : 0.1, 0, 0.45, 0.9, 0);
    ps_rectangle(36, y - 8, 576, y + 18);
    if (row == 0)
      ps_setgray(1);
    else
      ps_setrgbcolor(0.1, 0.1, 0.1);
    ps_font(row == 0 ? "Helvetica-Bold" : "Helvetica", 13, 0);
    ps_text(48, y, 'l', rows[row][0]);
    ps_text(380, y, 'r', rows[row][1]);
    ps_text(564, y, 'r', rows[row][2]);
  }
  ps_setrgbcolor(0.05, 0.2, 0.45);
  ps_font("Times-Italic", 12, 0);
  ps_text(306, 160, 'c', "Prices per person, in a double room, with breakfast.");
  /* Its transparent surround is composited over white: the logo stands on
   * the white of the page. */
  if (logo) ps_draw_image(logo, 500, 60, 76, 76);
  ps_font("Helvetica", 9, 0);
  ps_text(490, 94, 'r', "Quillmark Tours, since 1987");
  ps_end(1);
  ps_free_image(logo);
  return 0;
}
