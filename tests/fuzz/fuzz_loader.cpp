// libFuzzer targets for the readers of placed files: the input is the
// file's bytes.  What a reader accepts is then placed into a document on a
// writer that keeps nothing, at both levels.  Built once per format:
// VELDRIS_FUZZ_JPEG or VELDRIS_FUZZ_EPS choose the reader, PNG otherwise.
//
// A JPEG that passes through is decoded whole by libjpeg, the decoder
// behind Ghostscript's DCT filter: any error it raises (not a warning,
// which the filter paints over) is a file the reader should have refused,
// and aborts the run.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "figure/eps.h"
#include "image/image.h"
#include "veldris.h"

#ifdef VELDRIS_FUZZ_DECODE
#include <jpeglib.h>
#endif

namespace {

int discard(const char *) { return 0; }

#ifdef VELDRIS_FUZZ_DECODE
struct Failure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void on_error(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1); }
void on_message(j_common_ptr, int) {}

// Whether libjpeg decodes the bytes to their last row without an error.
bool decodes(jpeg_decompress_struct *info, Failure *failure, const unsigned char *bytes,
             std::size_t size, unsigned char *row) {
  if (setjmp(failure->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  info->scale_num = 1;
  info->scale_denom = 8;  // every block decoded, few samples kept
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) jpeg_read_scanlines(info, &row, 1);
  jpeg_finish_decompress(info);
  return true;
}

void check_decodes(const veldris::Buffer &dct) {
  if (!dct.size()) return;
  jpeg_decompress_struct info;
  Failure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = on_error;
  failure.manager.emit_message = on_message;
  static unsigned char row[65536 / 8 * 4 + 64];
  bool ok = decodes(&info, &failure, reinterpret_cast<const unsigned char *>(dct.data()),
                    dct.size(), row);
  jpeg_destroy_decompress(&info);
  if (!ok) std::abort();
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  veldris::Image image;
  int error = 0;
#if defined(VELDRIS_FUZZ_EPS)
  veldris::Figure figure;
  bool ok = veldris::read_eps(data, size, figure, error);
#elif defined(VELDRIS_FUZZ_JPEG)
  veldris::Buffer file;
  file.append(reinterpret_cast<const char *>(data), size);
  bool ok = veldris::read_jpeg(file, image, error);
#ifdef VELDRIS_FUZZ_DECODE
  if (ok) check_decodes(image.dct);
#endif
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
