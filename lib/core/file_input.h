// Reading the files a program names: images and figures to place.
#pragma once

#include "core/buffer.h"

namespace veldris {

// The whole file at path into out, read in steps, so that no size the file
// claims is ever allocated.  Returns PS_OK, PS_ERR_FILE or PS_ERR_MEMORY.
int read_whole_file(const char *path, Buffer &out);

}  // namespace veldris
