/* An EPS figure for embedding in another document: an encapsulated
 * document (eps 1) with its bounding box in the header, where importers
 * (LaTeX through dvips, gs -dEPSCrop, drawing programs) look for it.
 *
 *   figure [output]      (default figure.eps; figure.pdf gives a PDF
 *                         cropped to the box) */
#include <math.h>

#include <veldris.h>

int main(int argc, char **argv) {
  ps_point wave[60];
  int i;
  ps_set_output(argc > 1 ? argv[1] : "figure.eps");
  ps_set_header_bbox(40, 40, 360, 240); /* what the figure covers, in points */
  if (!ps_init(0, 1, "Damped wave", "figure.c", "2026-12-22", "Readers", NULL, NULL, 1))
    return 1;
  ps_page_comment(NULL);

  ps_setlinewidth(0.5);
  ps_rectangle(50, 50, 350, 230);
  for (i = 0; i < 60; ++i) {
    double t = i / 59.0;
    wave[i].x = 60 + 280 * t;
    wave[i].y = 140 + 70 * exp(-3 * t) * cos(24 * t);
  }
  ps_setlinewidth(1.5);
  ps_polyline(60, wave, 0);
  ps_font("Helvetica", 10, 0);
  ps_text(200, 60, 'c', "exp(-3t) cos(24t)");
  ps_end(1);
  return ps_error == PS_OK ? 0 : 1;
}
