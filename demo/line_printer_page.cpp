// Test 3: the line-printer mode in landscape, inverted portrait and landscape.
//
// Not written yet: it needs the line-printer mode.
#include "pages.h"

void test_line_printer() {}
