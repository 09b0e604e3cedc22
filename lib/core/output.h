// The document's output: the block the library's own writer fills, and
// the program's sink and the stream behind it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/client.h"
#include "core/pdf.h"
#include "veldris.h"

namespace veldris {

// Opens name for writing: "prn" (any case) starts the print spooler's
// client, "prn:NAME" the client for the destination NAME (a NAME that is
// not one sets PS_ERR_ARGUMENT, and nothing is started), a name ending in
// ".pdf" (any case) Ghostscript's pdfwrite device, cropped to the header's
// box when eps_crop.  Returns the stream, or nullptr.
FILE *output_open(const char *name, bool eps_crop);
// Makes the output block ready for a document whose output is stream (or
// nullptr) and the block sink of ps_state, if any.
void output_begin(FILE *stream);
// Hands the rest of the block over and closes the stream.  Returns false
// when a write, the sink, the close, or the program behind the stream
// reported a failure.
bool output_end();
// What ps_file_writer does, for a text whose length is known.
bool file_write(const char *bytes, std::size_t length);
// The free tail of the output block, at least most bytes, or nullptr when
// the file writer cannot take a text now.
char *block_room(std::size_t most);

// The block the file writer fills before handing it to the sink and the
// stream.  Its bytes come from the heap at the thread's first document
// that has a stream or a sink, and serve its later ones: a thread that
// never has one costs no more than the record.
struct OutputBlock {
  static constexpr std::size_t kSize = 1 << 16;
  char *data = nullptr;
  std::size_t used = 0;
  // kSize while the block takes text: 0 without a stream or a sink, and
  // after a failed write, for then every later text fails too.
  std::size_t limit = 0;
  bool failed = false;
  FILE *stream = nullptr;
  ps_sink_fn sink = nullptr;
  void *context = nullptr;
  // What the stream is, and the program behind it.
  enum class Kind { file, spooler, pdf } kind = Kind::file;
  Client spooler;
  Pdf pdf;
};
extern VELDRIS_THREAD_LOCAL OutputBlock output_block;
// The thread ends with its document open: what was written reaches a file
// or the printer, which is closed; a PDF is not made, and the program's
// sink gets nothing more.
void output_abandon();
// Takes the block's bytes, at the thread's first document that needs them.
// Returns false when no memory was left for them.
bool output_block_ready();
// Gives the block's bytes back (no stream may be open).
void release_output_block();

// A token and its separator (none for '\0'), as the file writer takes them.
inline bool file_write_token(const char *bytes, std::size_t length, char separator) {
  OutputBlock &block = output_block;
  if (block.used + length + 1 > block.limit)
    return file_write(bytes, length) && (separator == '\0' || file_write(&separator, 1));
  char *at = block.data + block.used;
  std::memcpy(at, bytes, length);
  at[length] = separator;
  block.used += length + (separator != '\0');
  return true;
}

}  // namespace veldris
