// Reading a text file into printable lines: UTF-8 (bytes that are not
// UTF-8 taken as Latin-1), any line end, tabs expanded, overstrikes turned
// into bold and underline, control characters made visible.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace print {

// How a cell is printed: overstrikes give bold and underline, the
// highlighting of a language bold, italic and gray.
enum Style : uint8_t { kPlain = 0, kBold = 1, kUnderline = 2, kItalic = 4, kGray = 8 };

// One character cell of a line: its UTF-8 bytes and its style, and
// whether it is a blank of an expanded tab (1 for its first column, 2 for
// the others), so that a highlighter can be given the tab itself.
struct Cell {
  char bytes[4];
  uint8_t length;
  uint8_t style;
  uint8_t tab = 0;
};

// A line as read, and whether a form feed ended it (the next line starts a
// new page).  A line of printable ASCII only, the usual one, is its bytes
// (one column each), NUL-terminated where the reader holds them, until it
// reads the next line; any other is its cells.
struct Line {
  bool simple = true;
  const char *text = "";  // of a simple line; nothing when counting
  size_t length = 0;      // of a simple line's text
  std::vector<Cell> cells;
  bool page_break = false;

  size_t columns() const { return simple ? length : cells.size(); }
};

class Reader {
 public:
  // With tabs_as_blanks, a line of printable ASCII and tabs is simple, its
  // tabs given as the blanks they expand to; a highlighter, which must see
  // a tab as a tab, has such lines as cells.
  Reader(FILE *file, int tab_width, bool tabs_as_blanks)
      : file_(file), tab_width_(tab_width), tabs_as_blanks_(tabs_as_blanks) {}

  // The next line; false at the end of the file (or on a read error, which
  // failed() then tells).  A file's last line needs no line end.
  bool next(Line &line) { return simple_line(line) || decoded_line(line); }
  // For counting, which needs only the lengths: passes over the printable
  // ASCII lines that follow in the block as read, as far as the first that
  // next() must read, and puts the lengths of at most most of them in
  // lengths; how many.
  size_t simple_lengths(uint32_t *lengths, size_t most);
  bool failed() const { return failed_; }
  // Bytes read so far.
  unsigned long long consumed() const { return consumed_; }

 private:
  int byte();
  // The next line when it is printable ASCII, its bytes as they stand.
  bool simple_line(Line &line);
  // A printable ASCII line that ends in CR LF or holds tabs, when the
  // block as read holds it whole; from length on, the bytes left in the
  // block after start are not printable ASCII.
  bool expanded_line(Line &line, unsigned char *start, size_t left, size_t length);
  // Any other line, decoded into cells.
  bool decoded_line(Line &line);
  void unread(int c);
  uint32_t character(int first);
  void put(Line &line, uint32_t code, size_t &column);

  FILE *file_;
  int tab_width_;
  bool tabs_as_blanks_;
  std::string expanded_;  // a simple line whose tabs were expanded
  unsigned char block_[64 * 1024];
  size_t have_ = 0, at_ = 0;
  unsigned long long consumed_ = 0;
  int pushed_[4];
  int pushed_count_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

// Whether the file's first block holds a NUL byte; the file is read from
// its start again after.
bool looks_binary(FILE *file);

// UTF-8 of text, bytes that are not UTF-8 taken as Latin-1 and control
// characters shown as for a line (for file names in the header).
std::string printable(const std::string &text);

}  // namespace print
