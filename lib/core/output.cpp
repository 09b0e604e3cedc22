// The document's output: a named file, or the printer.
//
// The library keeps a block of its own in front of the stream and hands it
// over whole, so that a token costs a copy, not a call into the C library
// or the system.
#include "core/internal.h"

namespace veldris {

namespace {

bool to_spooler = false;

constexpr std::size_t kBlockSize = 1 << 16;
char block[kBlockSize];
std::size_t block_used = 0;
// Once a write has failed, bytes of the document are lost: every later text
// is reported as failed too.
bool write_failed = false;

bool names_printer(const char *name) {
  static const char printer[] = "prn";
  for (int i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != printer[i]) return false;
  return name[3] == '\0';
}

bool hand_over(FILE *stream, const char *bytes, std::size_t length) {
  if (!write_failed && length) write_failed = std::fwrite(bytes, 1, length, stream) != length;
  return !write_failed;
}

bool drain(FILE *stream) {
  bool drained = hand_over(stream, block, block_used);
  block_used = 0;
  return drained;
}

}  // namespace

FILE *output_open(const char *name) {
  to_spooler = names_printer(name);
  FILE *stream = to_spooler ? spooler_open() : std::fopen(name, "w");
  if (!stream) {
    to_spooler = false;
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  block_used = 0;
  write_failed = false;
  return stream;
}

bool output_close(FILE *stream) {
  bool written = drain(stream);
  bool closed = to_spooler ? spooler_close(stream) : std::fclose(stream) == 0;
  to_spooler = false;
  return written && closed;
}

bool file_write(const char *bytes, std::size_t length) {
  FILE *stream = ps_state.output;
  if (!stream || write_failed) return false;
  if (block_used + length > kBlockSize) {
    if (!drain(stream)) return false;
    if (length > kBlockSize) return hand_over(stream, bytes, length);
  }
  std::memcpy(block + block_used, bytes, length);
  block_used += length;
  return true;
}

bool file_write_token(const char *bytes, std::size_t length, char separator) {
  if (block_used + length + 1 > kBlockSize || !ps_state.output || write_failed)
    return file_write(bytes, length) && (separator == '\0' || file_write(&separator, 1));
  char *at = block + block_used;
  std::memcpy(at, bytes, length);
  at[length] = separator;
  block_used += length + (separator != '\0');
  return true;
}

}  // namespace veldris

using namespace veldris;

extern "C" int ps_file_writer(const char *text) {
  return text && file_write(text, std::strlen(text)) ? 0 : 1;
}
