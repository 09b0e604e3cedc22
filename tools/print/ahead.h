// Lines highlighted ahead of the layout, on a thread of their own.  A
// highlighting library's lexer takes nearly all of a highlighted run (some
// 60 microseconds a line of C): the thread does nothing but lex, while the
// layout reads the lines ahead for it and lays out and writes those it has
// styled, so that the run takes the lexer's time and little more.  The
// lines pass through a ring of a fixed number of slots: memory does not
// grow with the file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "highlight.h"
#include "input.h"

namespace print {

// A line as read, and the styles highlighting gives its columns.
struct StyledLine {
  Line line;
  std::string text;             // a simple line's bytes, which line.text points to
  std::vector<uint8_t> styles;  // one a column
  unsigned long long consumed = 0;  // bytes of the file read when it was
};

class LinesAhead {
 public:
  // Starts highlighting the lines of reader; the layout reads them, ahead
  // of itself, and the thread lexes them.  Neither may be used by anyone
  // else until this ends.  Without a thread to be had, each line is read
  // and lexed as it is asked for.
  LinesAhead(Reader &reader, Highlighter &highlighter);
  // Stops the lexing where it is.
  ~LinesAhead();
  LinesAhead(const LinesAhead &) = delete;
  LinesAhead &operator=(const LinesAhead &) = delete;

  // The next line, valid until the next call; null after the last.
  const StyledLine *next();

 private:
  static constexpr size_t kSlots = 256;  // lines read and not yet laid out, at most
  static constexpr size_t kBatch = 16;   // lines the thread makes known as lexed at once

  bool read(StyledLine &slot);  // the file's next line; false at its end
  void lex(StyledLine &slot);   // its styles
  void top_up();                // reads lines into the free slots and tells the thread
  void run();                   // the thread's loop

  Reader &reader_;
  Highlighter &highlighter_;
  std::vector<StyledLine> slots_;  // line n in slot n % kSlots
  std::string text_;  // the thread's room for a line of cells' text and its bytes' styles
  std::vector<uint8_t> byte_styles_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_: the lines read and whether that is all of them, the
  // lines lexed, whether the thread is asked to stop.
  size_t published_ = 0, lexed_ = 0;
  bool input_ended_ = false, stopping_ = false;
  // The layout's own: lines read, whether the file has ended, the next
  // line it takes, the lines lexed as it last looked.
  size_t filled_ = 0, next_ = 0, seen_lexed_ = 0;
  bool file_done_ = false;
  bool threaded_ = false;
  std::thread thread_;
};

}  // namespace print
