// The document's output: a named file, or the printer.
#include "core/internal.h"

namespace veldris {

namespace {

bool to_spooler = false;

bool names_printer(const char *name) {
  static const char printer[] = "prn";
  for (int i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != printer[i]) return false;
  return name[3] == '\0';
}

}  // namespace

FILE *output_open(const char *name) {
  to_spooler = names_printer(name);
  FILE *stream = to_spooler ? spooler_open() : std::fopen(name, "w");
  if (!stream) to_spooler = false;
  return stream;
}

bool output_close(FILE *stream) {
  bool closed = to_spooler ? spooler_close(stream) : std::fclose(stream) == 0;
  to_spooler = false;
  return closed;
}

}  // namespace veldris

using namespace veldris;

extern "C" int ps_file_writer(const char *text) {
  FILE *out = ps_state.output;
  // Once a write has failed, bytes of the document are lost: every later
  // text is reported as failed too, though the stream's buffer may take it.
  if (!out || !text || std::ferror(out)) return 1;
  return std::fputs(text, out) == EOF ? 1 : 0;
}
