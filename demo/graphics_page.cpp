// Test page 1: shapes painted automatically, with fill patterns.
//
// Not drawn yet: it needs the shapes and automatic painting.
#include "pages.h"

void test_graphics() {}
