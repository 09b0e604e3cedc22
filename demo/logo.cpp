// The emblem: a rosette of the library's name with the publisher's credit.
//
// Not drawn yet: it needs text placement and repeat loops.
#include "pages.h"

void draw_logo(double scale, double x, double y) {
  (void)scale;
  (void)x;
  (void)y;
}
