// Placing EPS figures by the standard procedure: the figure runs in a save
// level of its own, with "showpage" disabled and the operand and
// dictionary stacks brought back as they were, scaled from its bounding
// box into the rectangle asked for, between "%%BeginDocument" and
// "%%EndDocument".
#include "figure/eps.h"

#include <cmath>
#include <cstring>

#include "core/emitter.h"
#include "core/file_input.h"
#include "core/number_format.h"
#include "core/page_resources.h"
#include "veldris.h"

using namespace veldris;

namespace {

std::size_t little_endian(const unsigned char *at) {
  return std::size_t{at[0]} | std::size_t{at[1]} << 8 | std::size_t{at[2]} << 16 |
         std::size_t{at[3]} << 24;
}

// A number as a comment writes it: sign, digits, a point and digits.  Read
// here, not by the C library, whose reading follows the host's locale.
bool read_number(const char *&at, const char *end, double &value) {
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  bool negative = at < end && *at == '-';
  if (at < end && (*at == '-' || *at == '+')) ++at;
  double v = 0, scale = 1;
  bool digits = false, point = false;
  for (; at < end; ++at) {
    if (*at >= '0' && *at <= '9') {
      digits = true;
      if (point) scale /= 10;
      v = v * 10 + (*at - '0');
    } else if (*at == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  value = (negative ? -v : v) * scale;
  return digits && std::isfinite(value);
}

// The box of a "%%BoundingBox:" line's value, unless it is "(atend)" or
// not four numbers of a box with area.
bool read_box(const char *at, const char *end, double box[4]) {
  for (int i = 0; i < 4; ++i)
    if (!read_number(at, end, box[i])) return false;
  return box[2] > box[0] && box[3] > box[1];
}

const char kBoxKey[] = "%%BoundingBox:";

bool is_key(const char *line, const char *end, const char *key) {
  std::size_t n = std::strlen(key);
  return static_cast<std::size_t>(end - line) >= n && std::memcmp(line, key, n) == 0;
}

// Calls each(line, end) for every line of text; stops when it returns false.
template <class Each>
void for_each_line(const char *text, std::size_t length, Each each) {
  const char *end = text + length;
  for (const char *line = text; line < end;) {
    const char *stop = line;
    while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
    if (!each(line, stop)) return;
    line = stop;
    if (line < end && *line == '\r') ++line;
    if (line < end && *line == '\n') ++line;
  }
}

}  // namespace

namespace veldris {

bool read_eps(const unsigned char *bytes, std::size_t size, Figure &figure, int &error) {
  error = PS_ERR_IMAGE;
  const char *text = reinterpret_cast<const char *>(bytes);
  std::size_t length = size;
  if (size >= 30 && bytes[0] == 0xc5 && bytes[1] == 0xd0 && bytes[2] == 0xd3 && bytes[3] == 0xc6) {
    std::size_t start = little_endian(bytes + 4), count = little_endian(bytes + 8);
    if (start > size || count > size - start) return false;
    text += start;
    length = count;
  }
  const char kStart[] = "%!PS-Adobe-";
  if (length < sizeof kStart - 1 || std::memcmp(text, kStart, sizeof kStart - 1) != 0) return false;
  // A trailing end-of-job character would end the printer's job early.
  while (length && (text[length - 1] == '\x04' || text[length - 1] == '\n' ||
                    text[length - 1] == '\r' || text[length - 1] == ' '))
    --length;
  if (std::memchr(text, '\0', length) || std::memchr(text, '\x04', length)) return false;

  // The box from the header comments, or from the last such comment of
  // the file when the header defers it.
  bool found = false, at_end = false;
  for_each_line(text, length, [&](const char *line, const char *end) {
    if (line == text) return true;
    if (end == line || *line != '%' || is_key(line, end, "%%EndComments")) return false;
    if (is_key(line, end, kBoxKey)) {
      const char *value = line + sizeof kBoxKey - 1;
      while (value < end && *value == ' ') ++value;
      if (is_key(value, end, "(atend)")) {
        at_end = true;
      } else {
        found = read_box(value, end, figure.box);
        return false;
      }
    }
    return true;
  });
  // The box at the end is the file's last box comment outside the
  // documents it holds (a figure placed in it has a box of its own), and
  // must have an area as a header's must.
  if (!found && at_end) {
    const char *last = nullptr, *last_end = nullptr;
    int depth = 0;
    for_each_line(text, length, [&](const char *line, const char *end) {
      if (is_key(line, end, "%%BeginDocument")) {
        ++depth;
      } else if (is_key(line, end, "%%EndDocument")) {
        depth -= depth > 0;
      } else if (depth == 0 && is_key(line, end, kBoxKey)) {
        last = line;
        last_end = end;
      }
      return true;
    });
    found = last && read_box(last + sizeof kBoxKey - 1, last_end, figure.box);
  }
  if (!found) return false;
  figure.text = text;
  figure.length = length;
  error = PS_OK;
  return true;
}

}  // namespace veldris

extern "C" int ps_place_eps(const char *path, double x, double y, double width, double height) {
  if (missing(path)) return 0;
  if (ps_state.is_open != 1) {
    ps_error = PS_ERR_NOT_OPEN;
    return 0;
  }
  if (!finite({x, y, width, height})) return 0;
  // A loop's body is a procedure, read whole before it runs: a figure that
  // reads its data from the file as it runs (an inline image) would find
  // none there.
  if (width == 0 || height == 0 || ps_state.loop_depth > 0) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  Buffer file;
  int error = read_whole_file(path, file);
  Figure figure;
  if (error == PS_OK)
    read_eps(reinterpret_cast<const unsigned char *>(file.data()), file.size(), figure, error);
  if (error != PS_OK) {
    ps_error = static_cast<int16_t>(error);
    return 0;
  }
  const double *box = figure.box;
  Line before, body, after;
  before->append(
      "/vEPSsave save def count /vEPSops exch def /vEPSdicts countdictstack def\n"
      "userdict begin /showpage { } def 0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin\n"
      "10 setmiterlimit [ ] 0 setdash newpath false setstrokeadjust false setoverprint\n");
  const double operands[] = {x, y, width / (box[2] - box[0]), height / (box[3] - box[1]),
                             -box[0], -box[1]};
  for (int i = 0; i < 6; ++i) {
    put_number(*before, operands[i], 6);
    before->append(i == 1 ? " translate " : i == 3 ? " scale " : i == 5 ? " translate\n" : " ");
  }
  for (int i = 0; i < 4; ++i) {
    put_number(*before, i < 2 ? box[i] : box[i] - box[i - 2], 6);
    before->push(' ');
  }
  before->append("rectclip");
  // The figure's name in the comment: the file's own, without its folders.
  const char *name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  body->append(figure.text, figure.length);
  after->append("count vEPSops sub { pop } repeat countdictstack vEPSdicts sub { end } repeat\n"
                "vEPSsave restore");
  // A scale beyond the interpreter's reals (a box of a millionth of a
  // point) refuses the line that holds it.
  if (before->refused()) {
    ps_error = PS_ERR_ARGUMENT;
    return 0;
  }
  if (!before->ok() || !body->ok() || !after->ok()) {
    ps_error = PS_ERR_MEMORY;
    return 0;
  }
  emit_line(*before);
  resources_saved();
  ps_dsc_comment("BeginDocument:", *name ? name : "figure");
  emit_verbatim(*body);
  ps_dsc_comment("EndDocument", nullptr);
  resources_restored();
  return emit_line(*after);
}
