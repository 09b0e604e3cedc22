// A program the document is piped to.
#pragma once

#include <cstdio>

#include <sys/types.h>

namespace veldris {

// A running client: the open document's, kept with its output.
struct Client {
  pid_t pid = -1;
  int input = -1;  // our end of the pipe
};

// Starts the program argv[0], searched on PATH, directly with the argument
// vector argv (never through a shell), its standard input fed through the
// returned stream and, when output is not -1, its standard output going to
// the file descriptor output.  Returns nullptr when it cannot be started.
FILE *client_open(Client &client, const char *const *argv, int output = -1);
// Closes the stream and waits for the client.  Returns false when the
// stream failed or the client did not exit with status 0.
bool client_close(Client &client, FILE *stream);

}  // namespace veldris
