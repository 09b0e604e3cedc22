/* A two-page report in C: a titled page with shapes and text, then a page
 * of listing lines from the line-printer mode.
 *
 *   report [output]      (default report.ps; report.pdf gives a PDF, "prn"
 *                         prints it) */
#include <stdio.h>

#include <veldris.h>

int main(int argc, char **argv) {
  static const ps_point triangle[] = {{396, 430}, {516, 430}, {456, 534}};
  int line;
  char label[32];

  ps_set_output(argc > 1 ? argv[1] : "report.ps");
  if (!ps_init(0, 1, "Quarterly report", "report.c", "2026-12-22", "Readers", NULL, NULL, 0)) {
    fprintf(stderr, "report: cannot open the output\n");
    return 1;
  }

  ps_page_comment("Summary");
  ps_font("Helvetica", 24, 0);
  ps_text(306, 720, 'c', "Quarterly report");
  ps_font("Times-Roman", 12, 0);
  ps_paragraph("Times-Roman", 12, 0, 72, 690, 15, 540, 'j',
               "Three figures sum the quarter up: a bar for each month, a triangle for "
               "the share of new customers and a circle for the whole.  The listing on "
               "the next page holds the figures line by line.");
  ps_set_fill(1);
  for (int month = 0; month < 3; ++month) {
    ps_setgray(0.2 + 0.25 * month);
    ps_filled_rectangle(90 + 70 * month, 430, 140 + 70 * month, 480 + 40 * month);
  }
  ps_setgray(0);
  ps_set_pattern(8);
  ps_polyline(3, triangle, 1);
  ps_set_pattern(1);
  ps_set_fill(0);
  ps_setlinewidth(2);
  ps_arc(306, 300, 0, 360, 80);
  ps_end_page();

  ps_page_comment("Listing");
  ps_lp_init(8.5, 11, 1);
  ps_font("Courier", 10, 0);
  for (line = 1; line <= 40; ++line) {
    snprintf(label, sizeof label, "%3d  item %02d  %8.2f", line, line, line * 12.5);
    ps_lp_print('l', label);
  }
  ps_lp_end(1);
  return ps_error == PS_OK ? 0 : 1;
}
