// Test pages 4 and 5: nested repeat loops, and hairlines with and without the
// pixel lock.
//
// Not drawn yet: they need repeat loops, shapes and text placement.
#include "pages.h"

void test_looping() {}
void test_pixel_lock() {}
