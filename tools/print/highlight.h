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
  // Where the lexing stands between two lines inside something that goes
  // on to the next (a comment, a string); it means something only to the
  // highlighter that gave it.
  class Position {
   public:
    virtual ~Position() = default;
  };

  virtual ~Highlighter() = default;
  // The styles (Style bits) of the bytes of one line, in order; the state
  // a line leaves (an open comment) carries to the next.
  virtual void line(const std::string &text, std::vector<uint8_t> &styles) = 0;
  // Where the lexing stands after the last line; null at the language's
  // start, where nothing goes on.
  virtual std::unique_ptr<Position> position() = 0;
  // Lexes on from a position this highlighter gave, or from the start.
  virtual void resume(const Position *position) = 0;
  // A highlighter of the same language with its own reading of the
  // language's definitions, which another thread may use beside this one;
  // null when none can be made.  Any thread may ask.
  virtual std::unique_ptr<Highlighter> another() const = 0;
  // The language's definitions it was made of: highlighters of one kind
  // lex alike.
  virtual const std::string &kind() const = 0;
};

// Whether highlighting was built in.
bool highlighting_available();

// The highlighter of language (a name such as "c" or "python"), or of the
// language the file's name tells when language is empty.  Null when none
// is known; a reason worth telling the user goes to why.
std::unique_ptr<Highlighter> highlighter_for(const std::string &file_name,
                                             const std::string &language, std::string &why);

}  // namespace print
