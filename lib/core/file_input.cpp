// Reading the files a program names.
#include "core/file_input.h"

#include <cstdio>

#include "veldris.h"

namespace veldris {

int read_whole_file(const char *path, Buffer &out) {
  std::FILE *file = std::fopen(path, "rb");
  if (!file) return PS_ERR_FILE;
  constexpr std::size_t kStep = 1 << 16;
  for (;;) {
    char *at = out.room(kStep);
    if (!at) break;
    std::size_t got = std::fread(at, 1, kStep, file);
    out.commit(got);
    if (got < kStep) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !out.ok() ? PS_ERR_MEMORY : failed ? PS_ERR_FILE : PS_OK;
}

}  // namespace veldris
