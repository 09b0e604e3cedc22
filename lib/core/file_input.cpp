// Reading the files a program names.
#include "core/file_input.h"

#include <sys/stat.h>

#include <cstdio>

#include "veldris.h"

namespace veldris {

int read_whole_file(const char *path, Buffer &out) {
  std::FILE *file = std::fopen(path, "rb");
  if (!file) return PS_ERR_FILE;
  constexpr std::size_t kStep = 1 << 16;
  // A regular file is read in one step of its size and a byte more, into
  // one allocation: no copies as the buffer grows, and no pages touched
  // but the file's.
  std::size_t step = kStep;
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
      static_cast<unsigned long long>(status.st_size) < (std::size_t{1} << 40))
    step = static_cast<std::size_t>(status.st_size) + 1;
  for (;;) {
    char *at = out.room(step);
    if (!at) break;
    std::size_t got = std::fread(at, 1, step, file);
    out.commit(got);
    if (got < step) break;
    step = kStep;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !out.ok() ? PS_ERR_MEMORY : failed ? PS_ERR_FILE : PS_OK;
}

}  // namespace veldris
