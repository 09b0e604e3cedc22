// A program the document is piped to.
#pragma once

#include <cstdio>

namespace veldris {

// Starts the program argv[0], searched on PATH, directly with the argument
// vector argv (never through a shell), its standard input fed through the
// returned stream and, when output is not -1, its standard output going to
// the file descriptor output.  Returns nullptr when it cannot be started.
// One client runs at a time: the one of the open document.
FILE *client_open(const char *const *argv, int output = -1);
// Closes the stream and waits for the client.  Returns false when the
// stream failed or the client did not exit with status 0.
bool client_close(FILE *stream);

}  // namespace veldris
