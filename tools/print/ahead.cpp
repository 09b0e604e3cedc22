// The lexing threads, and the ring of chunks of lines the layout reads
// ahead for them.
#include "ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace print {

namespace {

// The styles highlighter gives the columns of a line of cells: it lexes
// their text as the file has it, a tab as a tab, and each cell takes the
// style of its first byte, the blanks of a tab that of the tab.  text and
// byte_styles are room for the work.
void cell_styles(Highlighter &highlighter, const Line &line, std::string &text,
                 std::vector<uint8_t> &byte_styles, std::vector<uint8_t> &styles) {
  text.clear();
  for (const Cell &cell : line.cells) {
    if (cell.tab == 1)
      text.push_back('\t');
    else if (cell.tab == 0)
      text.append(cell.bytes, cell.length);
  }
  highlighter.line(text, byte_styles);
  styles.resize(line.cells.size());
  size_t at = 0;
  for (size_t i = 0; i < line.cells.size(); ++i) {
    const Cell &cell = line.cells[i];
    if (cell.tab == 2) {
      styles[i] = styles[i - 1];
      continue;
    }
    styles[i] = at < byte_styles.size() ? byte_styles[at] : uint8_t{kPlain};
    at += cell.tab == 1 ? 1 : cell.length;
  }
}

}  // namespace

LinesAhead::LinesAhead(Reader &reader, Highlighter &highlighter, Spare &spare)
    : reader_(reader), highlighter_(highlighter), spare_(spare), lexers_(kMostLexers),
      chunks_(kChunks) {
  most_ = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostLexers);
  lexers_[0].highlighter = &highlighter_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threaded_ = start_lexer();
  }
  if (threaded_) top_up();
}

LinesAhead::~LinesAhead() {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (size_t i = 0; i < started_; ++i) lexers_[i].thread.join();
  known_end_.reset();
  for (Chunk &chunk : chunks_) chunk.end.reset();
  for (Lexer &lexer : lexers_)
    if (lexer.own) spare_.push_back(std::move(lexer.own));
}

bool LinesAhead::read(StyledLine &slot) {
  if (!reader_.next(slot.line)) return false;
  // Kept in the slot: the reader's block holds a simple line only until it
  // reads on.
  if (slot.line.simple) {
    slot.text.assign(slot.line.text, slot.line.length);
    slot.line.text = slot.text.c_str();
  }
  slot.consumed = reader_.consumed();
  return true;
}

void LinesAhead::lex(Lexer &lexer, StyledLine &slot) {
  if (slot.line.simple)
    lexer.highlighter->line(slot.text, slot.styles);  // one byte a column
  else
    cell_styles(*lexer.highlighter, slot.line, lexer.text, lexer.byte_styles, slot.styles);
}

void LinesAhead::top_up() {
  // Every slot but that of the chunk being laid out and those after it is
  // free; a chunk short of full is the file's last.
  while (!file_done_ && filled_ < taken_ + kChunks) {
    Chunk &chunk = chunks_[filled_ % kChunks];
    chunk.count = 0;
    while (chunk.count < kChunkLines && read(chunk.lines[chunk.count])) ++chunk.count;
    if (chunk.count < kChunkLines) file_done_ = true;
    if (chunk.count == 0) break;
    // No lexer looks at a chunk before it is made known below.
    chunk.lexed = false;
    chunk.end.reset();
    ++filled_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  read_ = filled_;
  input_ended_ = file_done_;
  changed_.notify_all();
}

bool LinesAhead::start_lexer() {
  size_t me = started_;
  // Each but the first takes a spare highlighter, or reads the
  // definitions for one of its own.
  if (me > 0 && !spare_.empty()) {
    lexers_[me].own = std::move(spare_.back());
    spare_.pop_back();
    lexers_[me].highlighter = lexers_[me].own.get();
  }
  loading_ = me > 0 && !lexers_[me].highlighter;
  try {
    lexers_[me].thread = std::thread(&LinesAhead::run, this, me);
  } catch (const std::system_error &) {
    if (lexers_[me].own) spare_.push_back(std::move(lexers_[me].own));
    lexers_[me].highlighter = nullptr;
    loading_ = false;
    most_ = started_;
    return false;
  }
  ++started_;
  return true;
}

void LinesAhead::settle() {
  while (!relex_ && known_ < read_) {
    Chunk &chunk = chunks_[known_ % kChunks];
    if (known_end_) {
      // The chunk before ended inside something: this one is lexed again
      // from there, by the lexer whose position that is, once any lexing
      // of it from the start is done.
      if (chunk.lexing) break;
      if (claimed_ == known_) ++claimed_;
      relex_ = true;
      break;
    }
    if (!chunk.lexed) break;
    known_end_ = std::move(chunk.end);
    known_end_by_ = chunk.end_by;
    ++known_;
  }
  changed_.notify_all();
}

void LinesAhead::run(size_t me) {
  Lexer &lexer = lexers_[me];
  if (me > 0 && !lexer.highlighter) {
    std::unique_ptr<Highlighter> own = highlighter_.another();
    std::lock_guard<std::mutex> lock(mutex_);
    loading_ = false;
    changed_.notify_all();
    if (!own) {
      most_ = started_;  // the others would fail alike
      return;
    }
    lexer.own = std::move(own);
    lexer.highlighter = lexer.own.get();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (relex_ && !relexing_ && known_end_by_ == me) {
      relexing_ = true;
      Chunk &chunk = chunks_[known_ % kChunks];
      lock.unlock();
      lexer.highlighter->resume(known_end_.get());
      for (size_t i = 0; i < chunk.count; ++i) lex(lexer, chunk.lines[i]);
      std::unique_ptr<Highlighter::Position> end = lexer.highlighter->position();
      lock.lock();
      known_end_ = std::move(end);  // and still this lexer's
      ++known_;
      relex_ = relexing_ = false;
      settle();
    } else if (claimed_ < read_) {
      Chunk &chunk = chunks_[claimed_++ % kChunks];
      chunk.lexing = true;
      lock.unlock();
      lexer.highlighter->resume(nullptr);
      for (size_t i = 0; i < chunk.count; ++i) lex(lexer, chunk.lines[i]);
      std::unique_ptr<Highlighter::Position> end = lexer.highlighter->position();
      lock.lock();
      chunk.lexing = false;
      chunk.lexed = true;
      chunk.end = std::move(end);
      chunk.end_by = me;
      settle();
    } else {
      changed_.wait(lock);
    }
  }
}

const StyledLine *LinesAhead::next() {
  if (!threaded_) {
    StyledLine &slot = chunks_[0].lines[0];
    if (!read(slot)) return nullptr;
    lex(lexers_[0], slot);
    return &slot;
  }
  if (at_ == kChunkLines) {
    // The layout is done with the chunk: its slot takes the file's next.
    ++taken_;
    at_ = 0;
    top_up();
  }
  if (at_ == 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (known_ <= taken_ && !(input_ended_ && known_ == read_)) {
      // Lines wait to be lexed: one more lexer, while there are
      // processors for it, one reading its definitions at a time; a spare
      // highlighter needs no reading, and lexes the next chunk waiting.
      size_t waiting = read_ - claimed_;
      if (!loading_ && started_ < most_ && waiting >= (spare_.empty() ? kBacklog : 1))
        start_lexer();
      changed_.wait(lock);
    }
    if (known_ <= taken_) return nullptr;
  }
  Chunk &chunk = chunks_[taken_ % kChunks];
  if (at_ == chunk.count) return nullptr;
  return &chunk.lines[at_++];
}

}  // namespace print
