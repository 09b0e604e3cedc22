// The lexing thread, and the ring of lines the layout reads ahead for it.
#include "ahead.h"

#include <system_error>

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

LinesAhead::LinesAhead(Reader &reader, Highlighter &highlighter)
    : reader_(reader), highlighter_(highlighter), slots_(kSlots) {
  try {
    thread_ = std::thread(&LinesAhead::run, this);
    threaded_ = true;
  } catch (const std::system_error &) {
    threaded_ = false;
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
  thread_.join();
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

void LinesAhead::lex(StyledLine &slot) {
  if (slot.line.simple)
    highlighter_.line(slot.text, slot.styles);  // one byte a column
  else
    cell_styles(highlighter_, slot.line, text_, byte_styles_, slot.styles);
}

void LinesAhead::top_up() {
  // Every slot but those of the lines not yet taken is free.
  while (!file_done_ && filled_ < next_ + kSlots) {
    if (!read(slots_[filled_ % kSlots]))
      file_done_ = true;
    else
      ++filled_;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  published_ = filled_;
  input_ended_ = file_done_;
  changed_.notify_all();
}

void LinesAhead::run() {
  size_t at = 0;     // the next line to lex
  size_t known = 0;  // the lines read, as last told
  for (;;) {
    if (at == known) {
      // Every line read is lexed: the layout is told, and the thread waits
      // for more, or for the end.
      std::unique_lock<std::mutex> lock(mutex_);
      lexed_ = at;
      changed_.notify_all();
      changed_.wait(lock, [&] { return stopping_ || published_ > at || input_ended_; });
      if (stopping_) return;
      known = published_;
      if (at == known) return;
    }
    lex(slots_[at % kSlots]);
    if (++at % kBatch == 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      lexed_ = at;
      changed_.notify_all();
      if (stopping_) return;
      known = published_;
    }
  }
}

const StyledLine *LinesAhead::next() {
  if (!threaded_) {
    if (!read(slots_[0])) return nullptr;
    lex(slots_[0]);
    return &slots_[0];
  }
  if (next_ == seen_lexed_) {
    // Every line known to be lexed was taken, and the layout is done with
    // them: their slots take the next lines of the file, and the layout
    // waits for the thread.
    top_up();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return lexed_ > next_ || (input_ended_ && lexed_ == published_); });
    seen_lexed_ = lexed_;
    if (next_ == seen_lexed_) return nullptr;
  }
  return &slots_[next_++ % kSlots];
}

}  // namespace print
