// Capturing the library's output in tests.
#pragma once

#include <string>
#include <vector>

#include "veldris.h"

namespace test {

// Everything the library hands to its writer since the last clear().
extern std::string captured;
// Every single text handed to the writer, in order.
extern std::vector<std::string> writes;

int capture_writer(const char *text);

// Splits text at newlines; a text ending in a newline gives no empty last line.
std::vector<std::string> split_lines(const std::string &text);

// A test with a document open on the capturing writer (callback-only, no
// structuring comments), the opening already cleared away.  Ends the
// document and restores the library's settings afterwards.
class Document {
 public:
  explicit Document(int structured = 0);
  ~Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  // The output written since the last call, and clears it.
  std::string take();
  std::vector<std::string> take_lines() { return split_lines(take()); }
};

// Restores the library's global settings to those of a fresh program.
void reset_library();

// The whole document written by ps_init(1, structured, ...) then body, then
// ps_end(1), on the capturing writer, at the language level given.
template <typename Body>
std::string whole_document(int structured, Body body, int level = 2) {
  reset_library();
  ps_set_language_level(level);
  ps_set_writer(capture_writer);
  captured.clear();
  ps_init(1, structured, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026",
          "Tester", nullptr, nullptr, 0);
  body();
  ps_end(1);
  std::string text = captured;
  reset_library();
  return text;
}

}  // namespace test
