// libFuzzer targets for the readers of placed files: the input is the
// file's bytes.  What a reader accepts is then placed into a document on a
// writer that keeps nothing, at both levels.  Built once per format:
// VELDRIS_FUZZ_JPEG or VELDRIS_FUZZ_EPS choose the reader, PNG otherwise.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "figure/eps.h"
#include "image/image.h"
#include "veldris.h"

namespace {

int discard(const char *) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  veldris::Image image;
  int error = 0;
#if defined(VELDRIS_FUZZ_EPS)
  veldris::Figure figure;
  bool ok = veldris::read_eps(data, size, figure, error);
#elif defined(VELDRIS_FUZZ_JPEG)
  bool ok = veldris::read_jpeg(data, size, image, error);
#else
  bool ok = veldris::read_png(data, size, image, error);
#endif
  if (!ok || size > 4096) return 0;
  // Through the public calls too: from a file, into a document.
  static std::string path = "/tmp/veldris-fuzz-image-" + std::to_string(getpid());
  if (std::FILE *file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  for (int level : {2, 3}) {
    ps_set_language_level(level);
    ps_set_writer(discard);
    ps_init(1, 1, "fuzz", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
#ifdef VELDRIS_FUZZ_EPS
    ps_page_comment(nullptr);
    ps_place_eps(path.c_str(), 0, 0, 100, 100);
#else
    int number = ps_load_image(path.c_str());
    ps_page_comment(nullptr);
    ps_draw_image(number, 0, 0, 100, 100);
    ps_place_image(path.c_str(), 0, 0, 10, 10);
    ps_free_image(number);
#endif
    ps_end(1);
  }
  return 0;
}
