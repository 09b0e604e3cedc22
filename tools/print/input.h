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
// highlighting of a language bold, italic and gray; the layout shows a
// character the standard fonts lack in the fallback font.
enum Style : uint8_t {
  kPlain = 0, kBold = 1, kUnderline = 2, kItalic = 4, kGray = 8, kFallback = 16
};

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
// new page).  A line of printable characters, the usual one, is simple: its
// UTF-8 bytes, NUL-terminated where the reader holds them, until it reads
// the next line.  Mostly it is ASCII, a column a byte; else it has a column
// a character.  Any other line is its cells.
struct Line {
  bool simple = true;
  bool ascii = true;      // a simple line's bytes are its columns
  const char *text = "";  // of a simple line; nothing when counting
  size_t length = 0;      // of a simple line's text, in bytes
  size_t characters = 0;  // of a simple line beyond ASCII
  // A simple line beyond ASCII that holds a character the reader was
  // asked to flag (see Reader::flag), or one past U+07FF.
  bool flagged = true;
  std::vector<Cell> cells;
  bool page_break = false;

  size_t columns() const { return simple ? (ascii ? length : characters) : cells.size(); }
};

// UTF-8: the bytes of code in cell; the bytes that follow first in a
// sequence it begins (1 to 3); the character of a valid sequence.
void encode(Cell &cell, uint32_t code);
int extra_bytes(unsigned first);
uint32_t decode(const unsigned char *at, size_t length);

// The cells of a simple line (one a character), as the reader would have
// decoded them.
void cells_of(const Line &simple, Line &decoded);

class Reader {
 public:
  // A line of printable characters and tabs is simple, its tabs given as
  // the blanks they expand to; for a highlighter (lexed), which sees a tab
  // as a tab and styles each byte, only ASCII without tabs is.
  Reader(FILE *file, int tab_width, bool lexed)
      : file_(file), tab_width_(tab_width), lexed_(lexed) {}

  // The next line; false at the end of the file (or on a read error, which
  // failed() then tells).  A file's last line needs no line end.
  bool next(Line &line) { return simple_line(line) || decoded_line(line); }
  // For counting, which needs only the lengths: passes over the printable
  // ASCII lines that follow in the block as read, as far as the first that
  // next() must read, and puts the lengths of at most most of them in
  // lengths; how many.
  size_t simple_lengths(uint32_t *lengths, size_t most);
  bool failed() const { return failed_; }
  // The characters of two bytes, U+0080 to U+07FF, that flag a simple line
  // (see Line::flagged): flags[c - 0x80] nonzero; the table must outlive
  // the reader.  Without one, every line beyond ASCII is flagged.
  static constexpr size_t kTwoByteChars = 0x800 - 0x80;
  void flag(const uint8_t *flags) { flags_ = flags ? flags : every_character(); }
  // Bytes read so far.
  unsigned long long consumed() const { return consumed_; }

 private:
  int byte();
  // The next line when it is simple: printable ASCII ended by a line feed,
  // the usual line, as its bytes stand; the others through expanded_line.
  bool simple_line(Line &line);
  // A simple line beyond printable ASCII and a line feed (tabs, characters
  // beyond ASCII, a CR LF end), when the block as read holds it whole; the
  // bytes left in the block from start are printable ASCII up to length.
  bool expanded_line(Line &line, unsigned char *start, size_t left, size_t length);
  // Any other line, decoded into cells.
  bool decoded_line(Line &line);
  void unread(int c);
  uint32_t character(int first);
  void put(Line &line, uint32_t code, size_t &column);

  static const uint8_t *every_character();
  const uint8_t *flags_ = every_character();
  FILE *file_;
  int tab_width_;
  bool lexed_;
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
