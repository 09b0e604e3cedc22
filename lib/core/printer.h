// The print spooler's client.
#pragma once

#include <cstdio>

namespace veldris {

// The print spooler's client (lp, else lpr), fed through a pipe; closing
// waits for the client and fails when it did.
FILE *spooler_open();
bool spooler_close(FILE *pipe);

}  // namespace veldris
