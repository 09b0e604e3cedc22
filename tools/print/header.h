// The band at the top of each page (file name, time, "Page n of N") and
// the optional footer.
#pragma once

#include "layout.h"

namespace print {

// Height the header takes from the top margin, 0 without one.
double header_height(const Settings &settings);
double footer_height(const Settings &settings);

void draw_header(const Settings &settings, const Job &job, int page);
void draw_footer(const Settings &settings, const Job &job, int page);

}  // namespace print
