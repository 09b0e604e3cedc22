// The document's output: a named file, or the printer.
//
// The library keeps a block of its own in front of the stream and hands it
// over whole, so that a token costs a copy, not a call into the C library
// or the system.
#include "core/output.h"
#include "core/printer.h"
#include "veldris.h"

namespace veldris {

namespace {

bool to_spooler = false;

bool names_printer(const char *name) {
  static const char printer[] = "prn";
  for (int i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != printer[i]) return false;
  return name[3] == '\0';
}

// Once a write has failed, bytes of the document are lost: every later text
// is reported as failed too.
// The count fwrite returns is not to be trusted on its own: an unbuffered
// stream whose write failed can still count the byte it kept back.  The
// stream's error flag tells.
bool hand_over(FILE *stream, const char *bytes, std::size_t length) {
  OutputBlock &block = output_block;
  if (!block.failed && length)
    block.failed = std::fwrite(bytes, 1, length, stream) != length || std::ferror(stream);
  if (block.failed) block.limit = 0;
  return !block.failed;
}

bool drain(FILE *stream) {
  bool drained = hand_over(stream, output_block.data, output_block.used);
  output_block.used = 0;
  return drained;
}

}  // namespace

OutputBlock output_block;

FILE *output_open(const char *name) {
  to_spooler = names_printer(name);
  FILE *stream = to_spooler ? spooler_open() : std::fopen(name, "w");
  if (!stream) {
    to_spooler = false;
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  output_block.used = 0;
  output_block.limit = OutputBlock::kSize;
  output_block.failed = false;
  return stream;
}

bool output_close(FILE *stream) {
  bool written = drain(stream);
  output_block.limit = 0;
  bool closed = to_spooler ? spooler_close(stream) : std::fclose(stream) == 0;
  to_spooler = false;
  return written && closed;
}

char *block_room(std::size_t most) {
  FILE *stream = ps_state.output;
  OutputBlock &block = output_block;
  if (!stream || block.failed || most > OutputBlock::kSize) return nullptr;
  if (block.used + most > OutputBlock::kSize && !drain(stream)) return nullptr;
  return block.data + block.used;
}

bool file_write(const char *bytes, std::size_t length) {
  FILE *stream = ps_state.output;
  OutputBlock &block = output_block;
  if (!stream || block.failed) return false;
  if (block.used + length > OutputBlock::kSize) {
    if (!drain(stream)) return false;
    if (length > OutputBlock::kSize) return hand_over(stream, bytes, length);
  }
  std::memcpy(block.data + block.used, bytes, length);
  block.used += length;
  return true;
}

}  // namespace veldris

using namespace veldris;

extern "C" int ps_file_writer(const char *text) {
  return text && file_write(text, std::strlen(text)) ? 0 : 1;
}
