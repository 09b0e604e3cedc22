// Test pages 6 and 8: the dash patterns and the fill patterns, numbered.
//
// Not drawn yet: they need dash patterns, shapes and text placement.
#include "pages.h"

void test_dash_patterns() {}
void test_fill_patterns() {}
