// The document's output: a named file, the printer, a PDF made by
// Ghostscript, and the program's block sink.
//
// The library keeps a block of its own in front of them and hands it over
// whole, so that a token costs a copy, not a call into the C library, the
// system or the program.
#include "core/output.h"

#include "core/memory.h"
#include "core/printer.h"
#include "veldris.h"

namespace veldris {

namespace {

// "prn", or "prn:" and the spooler's destination, "prn" in any letter
// case.  *destination is the name after the colon, or nullptr.
bool names_printer(const char *name, const char **destination) {
  static const char printer[] = "prn";
  for (int i = 0; i < 3; ++i)
    if ((name[i] | 0x20) != printer[i]) return false;
  *destination = name[3] == ':' ? name + 4 : nullptr;
  return name[3] == '\0' || name[3] == ':';
}

bool names_pdf(const char *name) {
  static const char pdf[] = ".pdf";
  std::size_t length = std::strlen(name);
  if (length < 4) return false;
  for (int i = 0; i < 4; ++i)
    if ((name[length - 4 + i] | 0x20) != pdf[i]) return false;
  return true;
}

// Once a write has failed, bytes of the document are lost: every later text
// is reported as failed too.
// The count fwrite returns is not to be trusted on its own: an unbuffered
// stream whose write failed can still count the byte it kept back.  The
// stream's error flag tells.
bool hand_over(const char *bytes, std::size_t length) {
  OutputBlock &block = output_block;
  if (!block.failed && length) {
    if (block.sink && block.sink(block.context, bytes, length) == 0) block.failed = true;
    FILE *stream = block.stream;
    if (!block.failed && stream)
      block.failed = std::fwrite(bytes, 1, length, stream) != length || std::ferror(stream);
  }
  if (block.failed) block.limit = 0;
  return !block.failed;
}

bool drain() {
  bool drained = hand_over(output_block.data, output_block.used);
  output_block.used = 0;
  return drained;
}

}  // namespace

VELDRIS_THREAD_LOCAL OutputBlock output_block;

FILE *output_open(const char *name, bool eps_crop) {
  using Kind = OutputBlock::Kind;
  OutputBlock &block = output_block;
  const char *destination = nullptr;
  FILE *stream;
  if (names_printer(name, &destination)) {
    if (destination && !valid_destination(destination)) {
      ps_error = PS_ERR_ARGUMENT;
      return nullptr;
    }
    block.kind = Kind::spooler;
    stream = spooler_open(block.spooler, destination);
  } else if (names_pdf(name)) {
    block.kind = Kind::pdf;
    stream = pdf_open(block.pdf, name, eps_crop);
  } else {
    block.kind = Kind::file;
    stream = std::fopen(name, "w");
  }
  if (stream) std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

bool output_block_ready() {
  OutputBlock &block = output_block;
  if (!block.data) block.data = static_cast<char *>(mem_alloc(OutputBlock::kSize));
  return block.data != nullptr;
}

void output_abandon() {
  OutputBlock &block = output_block;
  // The program's sink may be gone with the thread; a PDF made of the pages
  // so far would look whole, so none is made.
  block.sink = nullptr;
  if (block.kind == OutputBlock::Kind::pdf) block.failed = true;
  output_end();
}

void release_output_block() {
  mem_free(output_block.data);
  output_block = OutputBlock();
}

void output_begin(FILE *stream) {
  OutputBlock &block = output_block;
  block.stream = stream;
  block.sink = ps_state.sink;
  block.context = ps_state.sink_context;
  block.used = 0;
  block.failed = false;
  block.limit = stream || block.sink ? OutputBlock::kSize : 0;
}

bool output_end() {
  OutputBlock &block = output_block;
  bool written = drain();
  block.limit = 0;
  block.sink = nullptr;
  FILE *stream = block.stream;
  block.stream = nullptr;
  if (!stream) return written;
  switch (block.kind) {
    case OutputBlock::Kind::spooler: return client_close(block.spooler, stream) && written;
    case OutputBlock::Kind::pdf: return pdf_close(block.pdf, stream, written);
    case OutputBlock::Kind::file: break;
  }
  return std::fclose(stream) == 0 && written;
}

char *block_room(std::size_t most) {
  OutputBlock &block = output_block;
  if (!block.limit || most > OutputBlock::kSize) return nullptr;
  if (block.used + most > OutputBlock::kSize && !drain()) return nullptr;
  return block.data + block.used;
}

bool file_write(const char *bytes, std::size_t length) {
  OutputBlock &block = output_block;
  if (!block.limit) return false;
  if (block.used + length > OutputBlock::kSize) {
    if (!drain()) return false;
    if (length > OutputBlock::kSize) return hand_over(bytes, length);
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
