// The structure of a JPEG file: its segments walked by their lengths, and
// its entropy-coded data scanned for markers, never decoded.
#include "image/jpeg_structure.h"

#include <cstring>

namespace veldris {

namespace {

// libjpeg's largest side.
constexpr unsigned kMostSide = 65500;

unsigned be16(const unsigned char *at) { return unsigned{at[0]} << 8 | at[1]; }

struct Component {
  unsigned id, h, v, quant;
};

// A Huffman table's code lengths, as libjpeg counts them: from the
// shortest code used to the longest, the codes of each length must leave
// room for more, for the code of all ones is not one.
bool codes_fit(const unsigned char *counts) {
  int longest = 0;
  for (int length = 1; length <= 16; ++length)
    if (counts[length - 1]) longest = length;
  unsigned long code = 0;
  for (int length = 1; length <= longest; ++length) {
    code += counts[length - 1];
    if (code >= 1ul << length) return false;
    code <<= 1;
  }
  return true;
}

// The end of the scan's entropy-coded data, which begins at at: the
// offset just past the end marker when nothing but stuffed bytes and
// restart markers come before it, as many as the scan has and in their
// order; else 0.
std::size_t end_of_scan(const unsigned char *bytes, std::size_t size, std::size_t at,
                        unsigned long restarts) {
  unsigned long seen = 0;
  while (at < size) {
    const void *mark = std::memchr(bytes + at, 0xff, size - at);
    if (!mark) return 0;
    at = static_cast<std::size_t>(static_cast<const unsigned char *>(mark) - bytes) + 1;
    while (at < size && bytes[at] == 0xff) ++at;  // fill bytes before a marker
    if (at == size) return 0;
    unsigned code = bytes[at++];
    if (code == 0x00) continue;  // a stuffed 0xff of the data
    if (code == 0xd9) return seen == restarts ? at : 0;
    if (code != 0xd0 + (seen & 7) || seen == restarts) return 0;
    ++seen;
  }
  return 0;
}

}  // namespace

bool clean_jpeg(const unsigned char *bytes, std::size_t size, JpegLayout &layout) {
  if (size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return false;
  bool quant[4] = {}, dc[4] = {}, ac[4] = {};
  Component frame[4] = {};
  unsigned count = 0, most_h = 0, most_v = 0, interval = 0;
  std::size_t at = 2;
  for (;;) {
    while (at + 1 < size && bytes[at] == 0xff && bytes[at + 1] == 0xff) ++at;  // fill bytes
    if (at + 4 > size || bytes[at] != 0xff) return false;
    unsigned code = bytes[at + 1];
    std::size_t length = be16(bytes + at + 2);
    if (length < 2 || length > size - at - 2) return false;
    const unsigned char *data = bytes + at + 4;
    std::size_t left = length - 2;
    at += 2 + length;
    if ((code >= 0xe0 && code <= 0xef) || code == 0xfe) {  // application data, comments
      if (code == 0xee && left >= 12 && std::memcmp(data, "Adobe", 5) == 0) layout.adobe = true;
      continue;
    }
    switch (code) {
      case 0xdb:  // quantization tables
        while (left) {
          unsigned precision = data[0] >> 4, table = data[0] & 15;
          std::size_t need = 1 + 64 * (precision + 1);
          if (precision > 1 || table > 3 || need > left) return false;
          quant[table] = true;
          data += need;
          left -= need;
        }
        continue;
      case 0xc4:  // Huffman tables
        while (left) {
          if (left < 17) return false;
          unsigned kind = data[0] >> 4, table = data[0] & 15;
          std::size_t symbols = 0;
          for (int i = 1; i <= 16; ++i) symbols += data[i];
          if (kind > 1 || table > 3 || symbols > 256 || 17 + symbols > left ||
              !codes_fit(data + 1))
            return false;
          for (std::size_t i = 0; kind == 0 && i < symbols; ++i)
            if (data[17 + i] > 15) return false;  // no DC difference has more bits
          (kind ? ac : dc)[table] = true;
          data += 17 + symbols;
          left -= 17 + symbols;
        }
        continue;
      case 0xdd:  // restart interval
        if (left != 2) return false;
        interval = be16(data);
        continue;
      case 0xc0:  // baseline and extended sequential frames
      case 0xc1: {
        if (count || left < 6) return false;
        unsigned height = be16(data + 1), width = be16(data + 3);
        count = data[5];
        if (data[0] != 8 || !height || !width || height > kMostSide || width > kMostSide ||
            (count != 1 && count != 3 && count != 4) || left != 6 + 3 * std::size_t{count})
          return false;
        for (unsigned i = 0; i < count; ++i) {
          const unsigned char *c = data + 6 + 3 * i;
          frame[i] = {c[0], unsigned{c[1]} >> 4, unsigned{c[1]} & 15, c[2]};
          if (frame[i].h < 1 || frame[i].h > 4 || frame[i].v < 1 || frame[i].v > 4 ||
              frame[i].quant > 3)
            return false;
          for (unsigned j = 0; j < i; ++j)
            if (frame[j].id == frame[i].id) return false;
          if (frame[i].h > most_h) most_h = frame[i].h;
          if (frame[i].v > most_v) most_v = frame[i].v;
        }
        layout.width = static_cast<int>(width);
        layout.height = static_cast<int>(height);
        layout.components = static_cast<int>(count);
        continue;
      }
      case 0xda:  // the scan: every component, all the coefficients at once
        break;
      default:  // anything else is for decoding to judge
        return false;
    }
    if (!count || left != 4 + 2 * std::size_t{count} || data[0] != count) return false;
    unsigned blocks = 0;
    for (unsigned i = 0; i < count; ++i) {
      // The components in the frame's order, as encoders write them:
      // libjpeg takes some other orders for a component given twice.
      const Component &c = frame[i];
      unsigned dc_table = data[2 + 2 * i] >> 4, ac_table = data[2 + 2 * i] & 15;
      // Sampling factors of 1 and 2 (4:4:4, 4:2:2, 4:2:0, 4:4:0): libjpeg's
      // upsampling refuses some others.
      if (data[1 + 2 * i] != c.id || dc_table > 3 || ac_table > 3 || !dc[dc_table] ||
          !ac[ac_table] || !quant[c.quant] || c.h > 2 || c.v > 2 || most_h % c.h ||
          most_v % c.v)
        return false;
      blocks += c.h * c.v;
    }
    const unsigned char *spectrum = data + 1 + 2 * count;
    if (spectrum[0] != 0 || spectrum[1] != 63 || spectrum[2] != 0) return false;
    // The scan's MCUs: one block each for one component, else as the
    // largest sampling factors make them, ten blocks at most.
    unsigned long mcus;
    auto blocks_of = [](unsigned long side, unsigned long factor, unsigned long most) {
      return (side * factor + 8 * most - 1) / (8 * most);
    };
    if (count == 1) {
      mcus = blocks_of(layout.width, frame[0].h, most_h) * blocks_of(layout.height, frame[0].v, most_v);
    } else {
      if (blocks > 10) return false;
      mcus = blocks_of(layout.width, 1, most_h) * blocks_of(layout.height, 1, most_v);
    }
    unsigned long restarts = interval ? (mcus + interval - 1) / interval - 1 : 0;
    layout.length = end_of_scan(bytes, size, at, restarts);
    return layout.length != 0;
  }
}

}  // namespace veldris
