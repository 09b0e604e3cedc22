// The document's file: the output block the library's own writer fills,
// and the stream behind it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace veldris {

// Opens name for writing; "prn" in any letter case starts the print
// spooler's client instead.  Returns the stream, or nullptr.
FILE *output_open(const char *name);
// Closes the stream output_open gave.  Returns false when a write, the
// close, or the spooler client reported a failure.
bool output_close(FILE *stream);
// What ps_file_writer does, for a text whose length is known.
bool file_write(const char *bytes, std::size_t length);
// The free tail of the output block, at least most bytes, or nullptr when
// the file writer cannot take a text now.
char *block_room(std::size_t most);

// The block the file writer fills before handing it to the stream.
struct OutputBlock {
  static constexpr std::size_t kSize = 1 << 16;
  char data[kSize];
  std::size_t used = 0;
  // kSize while the block takes text: 0 without a stream, and after a
  // failed write, for then every later text fails too.
  std::size_t limit = 0;
  bool failed = false;
};
extern OutputBlock output_block;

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
