// Lines highlighted ahead of the layout, on threads of their own.  A
// highlighting library's lexer takes nearly all of a highlighted run (some
// 60 microseconds a line of C), and most lines of source code start where
// the language starts, outside any comment or string.  So the lines are
// lexed in chunks, several at once: each chunk from the language's start,
// kept when the chunk before it ended there, and lexed again from where
// that one ended when it did not.  The pages are those of lexing the file
// from its first line to its last, in a fraction of the time.  The layout
// reads the lines ahead for the lexers, and lays out and writes those
// whose styles are known; the lines pass through a ring of a fixed number
// of chunks, so memory does not grow with the file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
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
  // Starts highlighting the lines of reader with highlighter, and with as
  // many more of its kind as there are processors to lex and lines to
  // give them, taken first from spare, which holds highlighters of that
  // kind; the layout reads the lines ahead.  None of them may be used by
  // anyone else until this ends.  Without a thread to be had, each line is
  // read and lexed as it is asked for.
  using Spare = std::vector<std::unique_ptr<Highlighter>>;
  LinesAhead(Reader &reader, Highlighter &highlighter, Spare &spare);
  // Stops the lexing where it is; the highlighters made or taken for the
  // other lexers go to spare, for the next file of the kind.
  ~LinesAhead();
  LinesAhead(const LinesAhead &) = delete;
  LinesAhead &operator=(const LinesAhead &) = delete;

  // The next line, valid until the next call; null after the last.
  const StyledLine *next();

 private:
  static constexpr size_t kChunkLines = 64;  // lines lexed as one piece of work
  static constexpr size_t kChunks = 48;      // chunks read and not yet laid out, at most
  static constexpr size_t kMostLexers = 8;
  // Chunks read and not yet taken by a lexer for another lexer to be
  // worth its reading of the definitions.
  static constexpr size_t kBacklog = 8;

  struct Chunk {
    std::vector<StyledLine> lines = std::vector<StyledLine>(kChunkLines);
    size_t count = 0;  // lines in it: all but the file's last chunk are full
    // Under mutex_: whether it is being lexed, or was, from the start, and
    // where that lexing ended (null at the start) and by which lexer.
    bool lexing = false, lexed = false;
    std::unique_ptr<Highlighter::Position> end;
    size_t end_by = 0;
  };
  struct Lexer {
    std::unique_ptr<Highlighter> own;  // null for the first, which is highlighter_
    Highlighter *highlighter = nullptr;
    std::string text;  // room for a line of cells' text and its bytes' styles
    std::vector<uint8_t> byte_styles;
    std::thread thread;
  };

  bool read(StyledLine &slot);  // the file's next line; false at its end
  static void lex(Lexer &lexer, StyledLine &slot);  // its styles
  void top_up();                // reads chunks into the free slots and tells the lexers
  bool start_lexer();           // under mutex_; false when no thread is to be had
  void settle();                // under mutex_: the chunks whose styles are now known
  void run(size_t me);          // a lexer's loop

  Reader &reader_;
  Highlighter &highlighter_;
  Spare &spare_;  // the layout's; the lexers take from it under mutex_
  std::vector<Lexer> lexers_;  // kMostLexers of room; started_ of them run
  // Chunk n in slot n % kChunks.  After the lexers: the positions in it are
  // of their highlighters, and go first.
  std::vector<Chunk> chunks_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_: the chunks read and whether that is all of them; the
  // next chunk to lex from the start; the chunks whose styles are known,
  // and where the last of them ended (null at the start) and by which
  // lexer; whether that lexer is to lex the next chunk again from there,
  // and has begun; the lexers started, how many may be, whether one is
  // reading its definitions; whether they are asked to stop.
  size_t read_ = 0, claimed_ = 0, known_ = 0;
  std::unique_ptr<Highlighter::Position> known_end_;
  size_t known_end_by_ = 0;
  bool relex_ = false, relexing_ = false;
  size_t started_ = 0, most_ = 1;
  bool loading_ = false, input_ended_ = false, stopping_ = false;
  // The layout's own: chunks read, whether the file has ended, the chunk
  // it takes lines from and the next line there.
  size_t filled_ = 0, taken_ = 0, at_ = 0;
  bool file_done_ = false;
  bool threaded_ = false;
};

}  // namespace print
