// libFuzzer target: the input is a font file.  It is loaded (its first
// byte choosing the index in a collection), and when it loads, a text in
// it is shown on a writer that keeps nothing.  A font that cannot be read
// must give an error, never a crash, a leak or a document half written.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fonts/embedded.h"
#include "veldris.h"

namespace {

int discard(const char *) { return 0; }

// A file of the process's own, removed at exit.
struct File {
  std::string name;
  ~File() {
    if (!name.empty()) unlink(name.c_str());
  }
};

std::string path() {
  static File file;
  std::string &name = file.name;
  if (name.empty()) {
    char pattern[] = "/tmp/veldris-fuzz-font-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    name = pattern;
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::FILE *file = std::fopen(path().c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  int index = size ? data[0] % 3 : 0;
  // Fonts of CFF outlines are written only into Level 3 documents.
  ps_set_language_level(size && data[0] / 3 % 2 ? 3 : 2);
  ps_set_writer(discard);
  const char *name = ps_font_load(path().c_str(), index);
  if (!name && index) name = ps_font_load(path().c_str(), 0);
  if (name) {
    ps_init(1, 1, "F", "C", "D", "P", nullptr, nullptr, 0);
    ps_font(name, 12, 0);
    ps_text(72, 700, 'l', "Ab? \xc3\xa9\xe2\x82\xac");
    ps_show("AAbb");
    ps_end(1);
  }
  // Each input is a new file: the fonts loaded so far are let go.
  veldris::fonts::unload_fonts();
  return 0;
}
