// Highlighting of source code: keywords, comments and strings of a
// language, in bold, italic or gray.  Made by GNU Source-highlight's
// library when the command was built with it; without it no language is
// known and everything prints plain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace print {

class Highlighter {
 public:
  virtual ~Highlighter() = default;
  // The styles (Style bits) of the bytes of one line, in order; the state
  // a line leaves (an open comment) carries to the next.
  virtual void line(const std::string &text, std::vector<uint8_t> &styles) = 0;
};

// Whether highlighting was built in.
bool highlighting_available();

// The highlighter of language (a name such as "c" or "python"), or of the
// language the file's name tells when language is empty.  Null when none
// is known; a reason worth telling the user goes to why.
std::unique_ptr<Highlighter> highlighter_for(const std::string &file_name,
                                             const std::string &language, std::string &why);

}  // namespace print
