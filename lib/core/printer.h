// The print spooler's client.
#pragma once

#include <cstdio>

#include "core/client.h"

namespace veldris {

// The spooler's client, lp, else lpr, fed through a pipe (client_close
// ends it); destination names the spooler's destination, or is nullptr
// for the default one.
FILE *spooler_open(Client &client, const char *destination);
// Whether name may be handed to the spooler as a destination: letters,
// digits and "-_.@:", at least one of them.
bool valid_destination(const char *name);

}  // namespace veldris
