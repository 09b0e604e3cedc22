// Long lines folded where a break changes nothing.  The text is read token
// by token as far as folding needs: string literals with their escapes and
// nested parentheses, hexadecimal and ASCII85 strings, comments.
#include "core/line_fold.h"

#include <cstring>

#include "core/memory.h"

namespace veldris {

namespace {

// A line is folded before it passes this, so that the backslash a break
// inside a literal adds still fits.
constexpr std::size_t kFoldAt = kLongestLine - 5;

}  // namespace

bool has_long_line(const char *text, std::size_t length) {
  const char *end = text + length;
  for (const char *at = text; at < end;) {
    const void *newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    const char *line_end = newline ? static_cast<const char *>(newline) : end;
    if (static_cast<std::size_t>(line_end - at) > kLongestLine) return true;
    at = line_end + 1;
  }
  return false;
}

namespace {

bool octal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::size_t fold_lines(char *text, std::size_t length) {
  if (!has_long_line(text, length)) return length;
  Room<char> copy(length);
  if (!copy.data) return length;  // without memory the line stays as it is
  std::memcpy(copy.data, text, length);
  const char *in = copy.data;
  enum State { kCode, kLiteral, kHex, kAscii85, kComment } state = kCode;
  int depth = 0;       // of a literal's parentheses
  bool single = false;  // a literal's backslash wants its character
  int digits = 0;       // octal digits a literal's escape may still take
  std::size_t out = 0, line = 0;  // the end, and where the last line begins
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t cut = kNone;  // where the line may break
  const char *insert = "";  // what a break there inserts ("" replaces a blank)
  for (std::size_t i = 0; i < length; ++i) {
    char c = in[i], next = i + 1 < length ? in[i + 1] : '\0';
    // Inside a string the line may break before c, but inside an escape.
    if (c != '%' && c != '\n') {
      bool escaped = single || (digits && octal(c));
      if (state == kLiteral && !escaped) cut = out, insert = "\\\n";
      if ((state == kHex && c != '>') || (state == kAscii85 && c != '~' && c != '>'))
        cut = out, insert = "\n";
    }
    text[out++] = c;
    switch (state) {
      case kCode:
        if (c == ' ' && next != '%' && next != '\n') {
          cut = out - 1, insert = "";
        } else if (c == '(') {
          state = kLiteral, depth = 1, single = false, digits = 0;
        } else if (c == '<' && next == '~') {
          state = kAscii85;
          text[out++] = in[++i];
        } else if (c == '<' && next == '<') {
          text[out++] = in[++i];
        } else if (c == '<') {
          state = kHex;
        } else if (c == '%') {
          state = kComment;
        }
        break;
      case kLiteral:
        if (single) {
          single = false;
          break;
        }
        if (digits && octal(c)) {
          --digits;
          break;
        }
        digits = 0;
        if (c == '\\') {
          if (octal(next)) digits = 3;
          else single = true;
        } else if (c == '(') {
          ++depth;
        } else if (c == ')' && --depth == 0) {
          state = kCode;
        }
        break;
      case kHex:
        if (c == '>') state = kCode;
        break;
      case kAscii85:
        if (c == '>' && text[out - 2] == '~') state = kCode;
        break;
      case kComment:
        break;
    }
    if (c == '\n') {
      line = out, cut = kNone;
      if (state == kComment) state = kCode;
      continue;
    }
    if (out - line > kFoldAt && cut != kNone && state != kComment) {
      std::size_t added = std::strlen(insert);
      if (added) {
        std::memmove(text + cut + added, text + cut, out - cut);
        std::memcpy(text + cut, insert, added);
        out += added;
      } else {
        text[cut] = '\n';
        added = 1;
      }
      line = cut + added;
      cut = kNone;
    }
  }
  return out;
}

void fold_lines(Buffer &line) {
  if (line.size() <= kLongestLine || !line.ok() || !has_long_line(line.data(), line.size()))
    return;
  std::size_t length = line.size();
  char *end = line.room(fold_room(length) - length);
  if (!end) return;
  line.commit(fold_lines(end - length, length) - length);
}

}  // namespace veldris
