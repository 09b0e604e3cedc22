// Lines of a text file as cells.
#include "input.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace print {

void encode(Cell &cell, uint32_t code) {
  unsigned char *out = reinterpret_cast<unsigned char *>(cell.bytes);
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    cell.length = 1;
  } else if (code < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    cell.length = 2;
  } else if (code < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    cell.length = 3;
  } else {
    out[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    cell.length = 4;
  }
}

int extra_bytes(unsigned first) { return first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1; }

uint32_t decode(const unsigned char *at, size_t length) {
  if (length == 1) return at[0];
  uint32_t c = at[0] & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) c = c << 6 | (at[i] & 0x3F);
  return c;
}

namespace {

bool is_control(uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// Whether code, read from a lead byte and extra more, is a scalar value
// written in its shortest form.
bool shortest_scalar(uint32_t code, int extra) {
  uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
  return code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000);
}

// The characters a control character is shown as: ^A for the C0 set and
// DEL, <80> for the C1 set, so that no control byte reaches the page raw.
std::string shown(uint32_t code) {
  static const char hex[] = "0123456789ABCDEF";
  if (code < 0x20) return std::string{'^', static_cast<char>('@' + code)};
  if (code == 0x7F) return "^?";
  return std::string{'<', hex[code >> 4], hex[code & 15], '>'};
}

// How many bytes from the start are printable ASCII (blank to tilde), up
// to length, eight bytes a step: a byte below the blank borrows into its
// top bit when the blank is taken away, one of DEL and above has its top
// bit set once 1 is added.
// In line in both its callers: a call on every line costs a tenth of it.
inline __attribute__((always_inline)) size_t printable_ascii(const unsigned char *bytes,
                                                            size_t length) {
  constexpr uint64_t ones = 0x0101010101010101ull, tops = 0x8080808080808080ull;
  size_t i = 0;
#ifdef __SSE2__
  // Sixteen at a time where the processor has it (every x86-64 does), in
  // one comparison: 0x60 added moves the blank to tilde onto -128 to -34 as
  // signed bytes, and every other byte above.
  const __m128i shift = _mm_set1_epi8(0x60), last = _mm_set1_epi8(-33);
  for (; i + 16 <= length; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    unsigned inside = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpgt_epi8(last, _mm_add_epi8(v, shift))));
    if (inside != 0xFFFF) return i + static_cast<size_t>(__builtin_ctz(~inside));
  }
#endif
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if ((((word - 0x20 * ones) & ~word) | (word + ones) | word) & tops) break;
  }
  for (; i < length; ++i)
    if (bytes[i] < 0x20 || bytes[i] >= 0x7F) return i;
  return length;
}

}  // namespace

int Reader::byte() {
  if (pushed_count_ > 0) return pushed_[--pushed_count_];
  if (at_ == have_) {
    if (ended_) return -1;
    have_ = std::fread(block_, 1, sizeof block_, file_);
    at_ = 0;
    consumed_ += have_;
    if (have_ == 0) {
      ended_ = true;
      failed_ = std::ferror(file_) != 0;
      return -1;
    }
  }
  return block_[at_++];
}

void Reader::unread(int c) {
  if (c >= 0) pushed_[pushed_count_++] = c;
}

uint32_t Reader::character(int first) {
  // Bytes that do not begin a complete, shortest-form UTF-8 sequence of a
  // scalar value are one Latin-1 character each; the bytes read after the
  // first are read again, each on its own.
  if (first < 0xC2 || first > 0xF4) return static_cast<uint32_t>(first);
  int extra = extra_bytes(static_cast<unsigned>(first));
  uint32_t code = static_cast<uint32_t>(first) & (0x3Fu >> extra);
  int taken[3];
  int count = 0;
  bool whole = true;
  while (count < extra) {
    int c = byte();
    taken[count++] = c;
    if (c < 0 || (c & 0xC0) != 0x80) {
      whole = false;
      break;
    }
    code = (code << 6) | (static_cast<uint32_t>(c) & 0x3F);
  }
  if (whole && shortest_scalar(code, extra)) return code;
  while (count > 0) unread(taken[--count]);
  return static_cast<uint32_t>(first);
}

void Reader::put(Line &line, uint32_t code, size_t &column) {
  Cell cell{};
  if (is_control(code)) {
    for (char c : shown(code)) {
      encode(cell, static_cast<unsigned char>(c));
      if (column < line.cells.size())
        line.cells[column++] = cell;
      else
        line.cells.push_back(cell), ++column;
    }
    return;
  }
  encode(cell, code);
  if (column < line.cells.size()) {
    // Overstriking what a backspace went back over, as man pages are
    // written: a character struck twice is bold, one struck with "_" is
    // underlined; anything else replaces what was there.
    Cell &under = line.cells[column];
    bool same = under.length == cell.length && std::memcmp(under.bytes, cell.bytes, cell.length) == 0;
    if (same) {
      under.style |= kBold;
    } else if (cell.length == 1 && cell.bytes[0] == '_') {
      under.style |= kUnderline;
    } else if (under.length == 1 && under.bytes[0] == '_') {
      cell.style = static_cast<uint8_t>(under.style | kUnderline);
      under = cell;
    } else {
      under = cell;
    }
    ++column;
    return;
  }
  line.cells.push_back(cell);
  ++column;
}

bool Reader::simple_line(Line &line) {
  // The whole line, with its line feed, in the block as read: taken as it
  // stands when no byte of it needs decoding.
  if (pushed_count_ > 0) return false;
  if (at_ == have_) {
    int first = byte();
    if (first < 0) return false;
    --at_;  // the block is read; its first byte stays unread
  }
  // One pass: the first byte that is not printable ASCII must be the line
  // feed.
  unsigned char *start = block_ + at_;
  size_t length = printable_ascii(start, have_ - at_);
  if (length == have_ - at_) return false;
  if (start[length] != '\n') return expanded_line(line, start, have_ - at_, length);
  line.simple = true;
  line.ascii = true;
  line.length = length;
  // The line feed is read: the line's end in its place.
  block_[at_ + length] = '\0';
  line.text = reinterpret_cast<const char *>(start);
  line.page_break = false;
  at_ += length + 1;
  return true;
}

const uint8_t *Reader::every_character() {
  static const auto all = [] {
    std::array<uint8_t, kTwoByteChars> flags;
    flags.fill(1);
    return flags;
  }();
  return all.data();
}

namespace {

// The length of the UTF-8 sequence at bytes (of at most left) when it is
// one of a printable character beyond ASCII, shortest form, else 0: what
// character() and put() would take for one cell as it stands.
size_t printable_sequence(const unsigned char *bytes, size_t left) {
  unsigned first = bytes[0];
  int extra = extra_bytes(first);
  if (first < 0xC2 || first > 0xF4 || left <= static_cast<size_t>(extra)) return 0;
  uint32_t code = first & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (bytes[i] & 0x3Fu);
  }
  return shortest_scalar(code, extra) && !is_control(code) ? static_cast<size_t>(extra) + 1 : 0;
}

}  // namespace

__attribute__((noinline)) bool Reader::expanded_line(Line &line, unsigned char *start,
                                                     size_t left, size_t length) {
  bool tabs = false;
  size_t from = 0, at = length, columns = length;
  uint8_t flagged = 0;
  for (;;) {
    if (at == left) return false;  // the line goes on past the block
    unsigned char c = start[at];
    if (c >= 0x20 && c < 0x7F) {
      size_t run = printable_ascii(start + at, left - at);
      at += run;
      columns += run;
      continue;
    }
    if (c == '\n' || (c == '\r' && at + 1 < left && start[at + 1] == '\n')) break;
    if (lexed_) return false;
    if (c == '\t') {
      if (!tabs) expanded_.clear(), tabs = true;
      expanded_.append(reinterpret_cast<const char *>(start + from), at - from);
      size_t blanks = static_cast<size_t>(tab_width_) - columns % static_cast<size_t>(tab_width_);
      expanded_.append(blanks, ' ');
      columns += blanks;
      from = ++at;
      continue;
    }
    // The letters of the alphabets, two bytes each (U+00A0 to U+07FF), a
    // word of them at a time; the others as printable_sequence reads them.
    size_t letters = at;
    for (; letters + 1 < left; letters += 2) {
      unsigned lead = start[letters] - 0xC2u, next = start[letters + 1] ^ 0x80u;
      if (lead >= 30 || next >= 0x40 || (lead == 0 && next < 0x20)) break;
      flagged |= flags_[lead << 6 | next];
    }
    if (letters > at) {
      columns += (letters - at) / 2;
      at = letters;
    } else if (size_t n = printable_sequence(start + at, left - at)) {
      at += n;
      ++columns;
      flagged = 1;
    } else {
      return false;
    }
  }
  bool crlf = start[at] == '\r';
  line.simple = true;
  line.page_break = false;
  if (tabs) {
    expanded_.append(reinterpret_cast<const char *>(start + from), at - from);
    line.text = expanded_.c_str();
    line.length = expanded_.size();
  } else {
    // The line's end in place of the CR or the line feed.
    start[at] = '\0';
    line.text = reinterpret_cast<const char *>(start);
    line.length = at;
  }
  line.ascii = columns == line.length;
  line.characters = columns;
  line.flagged = flagged != 0;
  at_ += at + (crlf ? 2 : 1);
  return true;
}

void cells_of(const Line &simple, Line &decoded) {
  decoded.simple = false;
  decoded.page_break = simple.page_break;
  decoded.cells.clear();
  for (size_t at = 0; at < simple.length;) {
    Cell cell{};
    auto first = static_cast<unsigned char>(simple.text[at]);
    cell.length = static_cast<uint8_t>(first < 0x80 ? 1 : extra_bytes(first) + 1);
    std::memcpy(cell.bytes, simple.text + at, cell.length);
    decoded.cells.push_back(cell);
    at += cell.length;
  }
}

size_t Reader::simple_lengths(uint32_t *lengths, size_t most) {
  if (pushed_count_ > 0) return 0;
  size_t count = 0, start = at_;
#ifdef __SSE2__
  // Sixteen bytes at a time, as printable_ascii looks at them: each byte
  // that is not printable must be a line feed, which ends a line.
  const __m128i shift = _mm_set1_epi8(0x60), last = _mm_set1_epi8(-33),
                feed = _mm_set1_epi8('\n');
  for (size_t i = at_; count < most && i + 16 <= have_; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block_ + i));
    unsigned outside = ~static_cast<unsigned>(
                           _mm_movemask_epi8(_mm_cmpgt_epi8(last, _mm_add_epi8(v, shift)))) &
                       0xFFFF;
    if (!outside) continue;
    unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, feed)));
    // A byte to decode: the lines before its own, which next() reads.
    unsigned decoded = outside & ~feeds;
    if (decoded) outside &= (decoded & -decoded) - 1;
    for (; outside && count < most; outside &= outside - 1) {
      size_t end = i + static_cast<size_t>(__builtin_ctz(outside));
      lengths[count++] = static_cast<uint32_t>(end - start);
      start = end + 1;
    }
    if (decoded || count == most) break;
  }
  at_ = start;
#endif
  // The block's last bytes, a line at a time.
  while (count < most) {
    size_t length = printable_ascii(block_ + at_, have_ - at_);
    if (length == have_ - at_ || block_[at_ + length] != '\n') break;
    lengths[count++] = static_cast<uint32_t>(length);
    at_ += length + 1;
  }
  return count;
}

bool Reader::decoded_line(Line &line) {
  line.simple = false;
  line.cells.clear();
  line.page_break = false;
  size_t column = 0;
  int c = byte();
  if (c < 0) return false;
  for (; c >= 0; c = byte()) {
    switch (c) {
      case '\n':
        return true;
      case '\r': {
        int after = byte();
        if (after != '\n') unread(after);
        return true;
      }
      case '\f':
        line.page_break = true;
        return true;
      case '\t': {
        uint8_t tab = 1;
        do {
          if (column == line.cells.size()) line.cells.push_back(Cell{{' '}, 1, kPlain, tab});
          ++column;
          tab = 2;
        } while (column % static_cast<size_t>(tab_width_) != 0);
        break;
      }
      case '\b':
        if (column > 0) --column;
        break;
      default:
        put(line, character(c), column);
    }
  }
  return true;
}

bool looks_binary(FILE *file) {
  unsigned char block[4096];
  size_t have = std::fread(block, 1, sizeof block, file);
  std::rewind(file);
  return std::memchr(block, 0, have) != nullptr;
}

std::string printable(const std::string &text) {
  std::string out;
  FILE *memory = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (!memory) return text;
  Reader reader(memory, 8, false);
  Line line;
  bool first = true;
  while (reader.next(line)) {
    if (!first) out += ' ';
    first = false;
    if (line.simple)
      out.append(line.text, line.length);
    else
      for (const Cell &cell : line.cells) out.append(cell.bytes, cell.length);
  }
  std::fclose(memory);
  return out;
}

}  // namespace print
