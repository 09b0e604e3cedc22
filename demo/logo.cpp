// The emblem: a rosette of the library's file name in light gray, the name
// in black over its centre, and the publisher's credit below.
#include "pages.h"
#include "publisher.h"
#include "veldris.h"

void draw_logo(double scale, double x, double y) {
  ps_gsave();
  ps_setgray(0.8);
  ps_translate(x, y, nullptr);
  ps_scale(scale, scale, nullptr);
  ps_font("AvantGarde-Demi", 14, 14);
  // 24 copies turned 15 degrees apart: a full circle of rays, written once.
  ps_repeat(0, 0, 24, 15, 0, 0, 0, 0);
  ps_text(0, 0, 'l', "veldris.lib");
  ps_end_repeat();
  ps_font("AvantGarde-Demi", 20, 20);
  ps_setgray(0);
  ps_text(-6.5, -5.5, 'l', "veldris.lib");
  ps_font("Times-Roman", 10, 10);
  ps_text(0, -66, 'c', publisher::name);
  ps_text(0, -76, 'c', publisher::telephone);
  ps_grestore();
}
