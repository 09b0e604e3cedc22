// The bytes of PostScript string literals in written documents.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace test {

// A line written by one call, as it was before it was folded: a literal's
// breaks (a backslash and a newline) taken out and the other breaks, at
// blanks, made blanks again; its final newline kept.  For texts whose own
// bytes hold no backslash before a newline.
inline std::string unfolded(const std::string &ps) {
  std::string out;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i] == '\\' && i + 1 < ps.size() && ps[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += ps[i] == '\n' && i + 1 < ps.size() ? ' ' : ps[i];
  }
  return out;
}

// Whether every line of the document is within the conventions' 255
// characters.
inline bool lines_within_limit(const std::string &ps) {
  std::size_t start = 0;
  while (start < ps.size()) {
    std::size_t end = ps.find('\n', start);
    if (end == std::string::npos) end = ps.size();
    if (end - start > 255) return false;
    start = end + 1;
  }
  return true;
}

// The bytes of the hexadecimal ("<...>") or ASCII85 ("<~...~>") literal
// that opens at ps[open]; *end is put past its closing bracket.
inline std::string literal_bytes(const std::string &ps, std::size_t open, std::size_t *end) {
  std::string bytes;
  if (ps.compare(open, 2, "<~") == 0) {
    std::size_t close = ps.find("~>", open);
    unsigned long group = 0;
    int digits = 0;
    for (std::size_t i = open + 2; i < close; ++i) {
      char c = ps[i];
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      if (c == 'z' && digits == 0) {
        bytes.append(4, '\0');
        continue;
      }
      group = group * 85 + static_cast<unsigned long>(c - '!');
      if (++digits == 5) {
        for (int k = 3; k >= 0; --k) bytes += static_cast<char>(group >> (8 * k) & 0xFF);
        group = 0, digits = 0;
      }
    }
    if (digits) {
      // A last group of n digits holds n - 1 bytes, the rest padded with
      // the highest digit.
      int kept = digits - 1;
      for (; digits < 5; ++digits) group = group * 85 + 84;
      for (int k = 3; k > 3 - kept; --k) bytes += static_cast<char>(group >> (8 * k) & 0xFF);
    }
    *end = close + 2;
    return bytes;
  }
  std::size_t close = ps.find('>', open);
  std::string hex;
  for (std::size_t i = open + 1; i < close; ++i)
    if (std::isxdigit(static_cast<unsigned char>(ps[i]))) hex += ps[i];
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  *end = close + 1;
  return bytes;
}

}  // namespace test
