// Test page 2: placed, squeezed and rotated text and a justified paragraph.
//
// Not drawn yet: it needs text placement and paragraphs.
#include "pages.h"

void test_text() {}
