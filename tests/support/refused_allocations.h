// Documents written with the library's allocations refused one by one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/memory.h"
#include "ghostscript.h"

namespace test {

// Writes the document once to count the library's allocations, then once
// with each of them refused in turn, and expects every document so written
// to print without error: what memory lacks is left out whole.
template <class Write>
void expect_prints_with_each_allocation_refused(Write write) {
  veldris::allocations_made = 0;
  veldris::allocation_to_fail = 0;
  write();
  long requests = veldris::allocations_made;
  for (long k = 1; k <= requests; ++k) {
    veldris::allocations_made = 0;
    veldris::allocation_to_fail = k;
    std::string written = write();
    veldris::allocation_to_fail = 0;
    EXPECT_EQ(render_errors_of_text(written), "") << "k " << k;
  }
}

}  // namespace test
