// The printer: the document is piped to the system print spooler's client,
// lp, or lpr where there is no lp.
#include "core/printer.h"

#include <cstring>

#include "core/client.h"

namespace veldris {

bool valid_destination(const char *name) {
  // The name reaches the client as an argument of its own.  These are the
  // characters of queue names and of "queue@host"; a name of them cannot be
  // taken for an option or for more than one destination.
  static const char others[] = "-_.@:";
  if (!*name) return false;
  for (const char *c = name; *c; ++c) {
    bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    bool digit = *c >= '0' && *c <= '9';
    if (!letter && !digit && !std::strchr(others, *c)) return false;
  }
  return true;
}

FILE *spooler_open(Client &client, const char *destination) {
  const char *lp[] = {"lp", destination ? "-d" : nullptr, destination, nullptr};
  const char *lpr[] = {"lpr", destination ? "-P" : nullptr, destination, nullptr};
  FILE *stream = client_open(client, lp);
  return stream ? stream : client_open(client, lpr);
}

}  // namespace veldris
