// Test page 9: labels across orientation switches and Y axis flips.
//
// Not drawn yet: it needs page orientation and text placement.
#include "pages.h"

void test_inverted_y() {}
