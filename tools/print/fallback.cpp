// The fallback font: loaded once, asked once per character.
#include "fallback.h"

#include <cstring>
#include <memory>

#include "veldris.h"

namespace print {

namespace {

// Monospaced families of the usual distributions, the first installed
// taken; the characters it lacks are found by fontconfig.
const char *const kFamilies[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono",
                                 "FreeMono", "DejaVu Sans"};

constexpr uint64_t kHighBits = 0x8080808080808080u;

}  // namespace

const char *Fallback::font() {
  if (tried_) return font_;
  tried_ = true;
  // Loading sets the error word; the document's own errors stay.
  int16_t error = ps_error;
  for (const char *family : kFamilies)
    if ((font_ = ps_font_find(family, nullptr))) break;
  if (font_) ps_set_font_search(1);
  ps_error = error;
  return font_;
}

const std::string &Fallback::serve(const std::string &face) {
  for (const std::string &f : served_)
    if (f == face) return face;
  served_.push_back(face);
  int16_t error = ps_error;
  if (font()) ps_font_fallback(face.c_str(), font_);
  ps_error = error;
  return face;
}

int Fallback::takes_char(uint32_t c) {
  if (c < 0x80) return kNotTaken;
  if (c < 0x10000) {
    if (known_.empty()) known_.assign(0x10000, 0);
    if (known_[c]) return known_[c] - 2;
  }
  Cell cell{};
  encode(cell, c);
  char text[5] = {};
  std::memcpy(text, cell.bytes, cell.length);
  int16_t error = ps_error;
  // Taken when the face lacks it and the fallback (or a font the search
  // finds) has it: a character neither has keeps the face's replacement.
  // The face is asked without the search, which would find the character
  // for it too.
  bool searching = tried_ && font_;
  if (searching) ps_set_font_search(0);
  bool lacks = ps_missing_chars(face_.c_str(), text) > 0;
  if (searching) ps_set_font_search(1);
  bool taken = lacks && font() && ps_missing_chars(font_, text) == 0;
  ps_error = error;
  // A line each, so that no character is shaped with another's when they
  // are declared.
  if (taken) taken_.append(text).push_back('\n');
  // The columns terminals show it in: two for the wide characters, none
  // for a mark over the character before it.
  int columns = !taken ? kNotTaken : static_cast<int>(ps_text_columns(text));
  if (c < 0x10000) known_[c] = static_cast<uint8_t>(columns + 2);
  if (c < 0x800) flags_[c - 0x80] = taken;
  return columns;
}

void Fallback::note_run(const std::string &run) {
  if (!noting_ || run_lines_.size() + run.size() >= kMostRuns) return;
  if (runs_.insert(run).second) run_lines_.append(run).push_back('\n');
}

std::string Fallback::declared() const { return taken_ + run_lines_; }

int Fallback::takes(const char *bytes, size_t length) {
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80 || length == 0) return kNotTaken;
  return takes_char(decode(reinterpret_cast<const unsigned char *>(bytes), length));
}

bool Fallback::takes_any(const Line &line) {
  if (line.simple) {
    // The characters known already, the usual case, without a call.
    if (known_.empty()) known_.assign(0x10000, 0);
    const uint8_t *known = known_.data();
    const auto *at = reinterpret_cast<const unsigned char *>(line.text);
    const auto *end = at + line.length;
    while (at < end) {
      unsigned first = *at;
      if (first < 0x80) {
        // ASCII, eight bytes at a time.
        for (uint64_t word; end - at >= 8 && (std::memcpy(&word, at, 8), !(word & kHighBits));)
          at += 8;
        while (at < end && *at < 0x80) ++at;
        continue;
      }
      size_t length = static_cast<size_t>(extra_bytes(first)) + 1;
      uint32_t c = length == 2 ? (first & 0x1F) << 6 | (at[1] & 0x3F) : decode(at, length);
      at += length;
      unsigned state = c < 0x10000 ? known[c] : 0;
      if (state ? state > 1 : takes_char(c) != kNotTaken) return true;
    }
    return false;
  }
  for (const Cell &cell : line.cells)
    if (static_cast<unsigned char>(cell.bytes[0]) >= 0x80 &&
        takes(cell.bytes, cell.length) != kNotTaken)
      return true;
  return false;
}

bool Fallback::takes_any(const std::string &text) {
  Line line;
  line.ascii = false;
  line.text = text.c_str();
  line.length = text.size();
  return takes_any(line);
}

bool Fallback::may_not_be_one_column(const Line &line) {
  // The lead bytes of U+0300 and past, in UTF-8, from 0xCC: the first
  // combining marks are U+0300, the first wide characters U+1100.  Eight
  // bytes at a time, a byte of its two high bits set found without
  // looking at each.
  if (line.simple) {
    const auto *at = reinterpret_cast<const unsigned char *>(line.text);
    const auto *end = at + line.length;
    for (uint64_t word; end - at >= 8; at += 8) {
      std::memcpy(&word, at, 8);
      if (word & word << 1 & kHighBits) {
        for (int k = 0; k < 8; ++k)
          if (at[k] >= 0xCC) return true;
      }
    }
    for (; at < end; ++at)
      if (*at >= 0xCC) return true;
    return false;
  }
  for (const Cell &cell : line.cells)
    if (static_cast<unsigned char>(cell.bytes[0]) >= 0xCC) return true;
  return false;
}

Fallback &fallback_for(const std::string &face) {
  static std::vector<std::unique_ptr<Fallback>> made;
  for (auto &fallback : made)
    if (fallback->face() == face) return *fallback;
  made.push_back(std::make_unique<Fallback>(face));
  return *made.back();
}

}  // namespace print
