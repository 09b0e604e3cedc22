// The characters the standard fonts lack, shown in a font loaded from the
// system: a monospaced one, with the fonts fontconfig finds for what it
// lacks in turn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "input.h"

namespace print {

class Fallback {
 public:
  // For the texts of face (a standard font): whether they lack glyphs is
  // asked of its glyphs, which the other faces of its family share.
  explicit Fallback(std::string face) : face_(std::move(face)) {}

  // Whether the character of the UTF-8 bytes is one the face lacks and the
  // fallback font shows: kNotTaken when not (for every character when no
  // font could be loaded: the library then shows its replacement glyph, as
  // before), else the columns it takes, as terminals and editors show
  // them: 2 for the wide characters of East Asian scripts, 0 for a mark
  // drawn over the character before it.
  static constexpr int kNotTaken = -1;
  int takes(const char *bytes, size_t length);
  // Whether the line, or the UTF-8 text, holds such a character.
  bool takes_any(const Line &line);
  bool takes_any(const std::string &text);
  // Whether the line may hold one of other than one column: a character
  // from U+0300 on.
  static bool may_not_be_one_column(const Line &line);
  // The loaded font's name for ps_font, loaded the first time a character
  // needs it; nullptr when none is installed or the library cannot load
  // fonts.
  const char *font();
  // Makes the fallback font the library's fallback for face, a standard
  // font, once, and returns face: its texts then show the characters the
  // fallback takes in pieces of the fallback font, placed as the face's
  // texts are.
  const std::string &serve(const std::string &face);
  const std::string &face() const { return face_; }
  // The characters the fallback took so far, each once, in the order met,
  // a line each.
  const std::string &taken() const { return taken_; }
  // Notes a run of a line as the fallback shows it (its blanks between
  // two such characters too), each distinct one once, up to kMostRuns
  // bytes in all, until the document's set-up is written: declared with
  // the characters, they bring the glyphs that shaping forms (conjuncts,
  // the blank of a phrase) into the set-up as well.
  void note_run(const std::string &run);
  void stop_noting() { noting_ = false; }
  // The characters taken and the runs noted, a line each: the text to
  // declare.
  std::string declared() const;
  // For Reader::flag: the characters of two bytes that the fallback takes
  // or that have not been asked about yet.
  const uint8_t *flags() const { return flags_.data(); }

 private:
  int takes_char(uint32_t c);

  std::string face_;
  std::string taken_;
  static constexpr size_t kMostRuns = 64 * 1024;
  std::unordered_set<std::string> runs_;
  std::string run_lines_;  // the runs in the order met, a line each
  bool noting_ = true;
  bool tried_ = false;
  const char *font_ = nullptr;
  std::vector<std::string> served_;
  // Per character of the Basic Multilingual Plane: 0 not asked yet, 1
  // the face has it (or nothing shows it better), else 2 + the columns of
  // the fallback's.
  std::vector<uint8_t> known_;
  std::array<uint8_t, Reader::kTwoByteChars> flags_ = every_flag();
  static std::array<uint8_t, Reader::kTwoByteChars> every_flag() {
    std::array<uint8_t, Reader::kTwoByteChars> flags;
    flags.fill(1);
    return flags;
  }
};

// The fallback of face, made the first time and kept for the run: its
// font is loaded once for all the files.
Fallback &fallback_for(const std::string &face);

}  // namespace print
