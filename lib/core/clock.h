// The local date of a document's header.
#pragma once

#include "core/buffer.h"

namespace veldris {

// The 24-character local date text, with English day and month names.
void local_date_text(Buffer &out);

}  // namespace veldris
