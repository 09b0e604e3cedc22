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

// The wide characters (East Asian Width W and F): the scripts and signs of
// China, Japan and Korea, their fullwidth forms, and the emoji.
bool wide(uint32_t c) {
  static const uint32_t kRanges[][2] = {
      {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
      {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
      {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
      {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
      {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
      {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
      {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
      {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
      {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
      {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
      {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
      {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
      {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
      {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
  for (const auto &range : kRanges)
    if (c <= range[1]) return c >= range[0];
  return false;
}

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

int Fallback::takes_char(uint32_t c) {
  if (c < 0x80) return 0;
  if (c < 0x10000) {
    if (known_.empty()) known_.assign(0x10000, 0);
    if (known_[c]) return known_[c] - 1;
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
  if (taken) taken_ += text;
  int columns = !taken ? 0 : wide(c) ? 2 : 1;
  if (c < 0x10000) known_[c] = static_cast<uint8_t>(columns + 1);
  if (c < 0x800) flags_[c - 0x80] = taken;
  return columns;
}

int Fallback::takes(const char *bytes, size_t length) {
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80 || length == 0) return 0;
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
      if (state ? state > 1 : takes_char(c) > 0) return true;
    }
    return false;
  }
  for (const Cell &cell : line.cells)
    if (static_cast<unsigned char>(cell.bytes[0]) >= 0x80 && takes(cell.bytes, cell.length))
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

bool Fallback::may_widen(const Line &line) {
  // The lead bytes of U+0800 and past, in UTF-8, from 0xE0: the first
  // wide characters are U+1100.  Eight bytes at a time, a byte of its
  // three high bits set found without looking at each.
  if (line.simple) {
    const auto *at = reinterpret_cast<const unsigned char *>(line.text);
    const auto *end = at + line.length;
    for (uint64_t word; end - at >= 8; at += 8) {
      std::memcpy(&word, at, 8);
      if (word & word << 1 & word << 2 & kHighBits) return true;
    }
    for (; at < end; ++at)
      if (*at >= 0xE0) return true;
    return false;
  }
  for (const Cell &cell : line.cells)
    if (static_cast<unsigned char>(cell.bytes[0]) >= 0xE0) return true;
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
