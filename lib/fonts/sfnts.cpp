// A TrueType font rebuilt for a Type 42 font's /sfnts strings.
#include "fonts/sfnts.h"

#include "core/memory.h"
#include "fonts/ascii85_text.h"
#include "veldris.h"

namespace veldris {
namespace fonts {

VELDRIS_THREAD_LOCAL std::size_t sfnts_limit_for_tests = 0;

namespace {

uint32_t get16(const uint8_t *at) { return static_cast<uint32_t>(at[0] << 8 | at[1]); }
uint32_t get32(const uint8_t *at) { return get16(at) << 16 | get16(at + 2); }
void set16(uint8_t *at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}
void set32(uint8_t *at, uint32_t v) {
  set16(at, v >> 16);
  set16(at + 2, v & 0xFFFF);
}

uint32_t checksum(const uint8_t *data, std::size_t length) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

// Bytes on the heap, given back however the building ends.
struct Bytes {
  uint8_t *data = nullptr;
  std::size_t size = 0;
  explicit Bytes(std::size_t n) : data(static_cast<uint8_t *>(mem_alloc(n ? n : 1))), size(n) {
    if (data) std::memset(data, 0, n ? n : 1);
  }
  ~Bytes() { mem_free(data); }
  Bytes(const Bytes &) = delete;
  Bytes &operator=(const Bytes &) = delete;
};

const SfntTable *find(const SfntTable *tables, int count, uint32_t t) {
  for (int i = 0; i < count; ++i)
    if (tables[i].tag == t && tables[i].length) return &tables[i];
  return nullptr;
}

std::size_t padded(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

}  // namespace

bool put_sfnts(Buffer &out, const SfntTable *tables, int count) {
  std::size_t limit = sfnts_limit_for_tests ? sfnts_limit_for_tests : kSfntsLimit;
  const SfntTable *head = find(tables, count, tag("head"));
  const SfntTable *maxp = find(tables, count, tag("maxp"));
  const SfntTable *loca = find(tables, count, tag("loca"));
  const SfntTable *glyf = find(tables, count, tag("glyf"));
  if (!head || head->length < 54 || !maxp || maxp->length < 6 || !loca || !glyf ||
      !find(tables, count, tag("hhea")) || !find(tables, count, tag("hmtx")))
    return false;
  std::size_t glyphs = get16(maxp->data + 4);
  bool long_offsets = get16(head->data + 50) != 0;
  if (!glyphs || loca->length < (glyphs + 1) * (long_offsets ? 4 : 2)) return false;
  auto offset = [&](std::size_t i) -> std::size_t {
    return long_offsets ? get32(loca->data + 4 * i) : 2 * get16(loca->data + 2 * i);
  };

  // The glyphs, each padded to an even length, and their long offsets.
  std::size_t glyf_size = 0;
  for (std::size_t i = 0; i < glyphs; ++i) {
    std::size_t from = offset(i), to = offset(i + 1);
    if (to < from || to > glyf->length) return false;
    std::size_t length = to - from;
    if (length + (length & 1) > limit) return false;
    glyf_size += length + (length & 1);
  }
  Bytes new_glyf(glyf_size), new_loca(4 * (glyphs + 1)), new_head(head->length);
  if (!new_glyf.data || !new_loca.data || !new_head.data) return false;
  std::size_t at = 0;
  for (std::size_t i = 0; i < glyphs; ++i) {
    set32(new_loca.data + 4 * i, static_cast<uint32_t>(at));
    std::size_t from = offset(i), length = offset(i + 1) - from;
    std::memcpy(new_glyf.data + at, glyf->data + from, length);
    at += length + (length & 1);
  }
  set32(new_loca.data + 4 * glyphs, static_cast<uint32_t>(at));
  std::memcpy(new_head.data, head->data, head->length);
  set32(new_head.data + 8, 0);  // checkSumAdjustment, set below
  set16(new_head.data + 50, 1);

  // The tables in tag order, the rebuilt ones in place of the read ones.
  static const char *const kKept[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                      "loca", "maxp", "prep", "vhea", "vmtx"};
  SfntTable kept[11];
  int n = 0;
  for (const char *name : kKept) {
    uint32_t t = tag(*reinterpret_cast<const char(*)[5]>(name));
    const SfntTable *table = find(tables, count, t);
    if (!table) continue;
    SfntTable copy = *table;
    if (t == tag("glyf")) copy = {t, new_glyf.data, new_glyf.size};
    else if (t == tag("loca")) copy = {t, new_loca.data, new_loca.size};
    else if (t == tag("head")) copy = {t, new_head.data, new_head.size};
    // A string holds a table whole, or "glyf" cut between its glyphs.
    if (t != tag("glyf") && padded(copy.length) > limit) return false;
    kept[n++] = copy;
  }

  // The font in one piece: the directory, then each table at a multiple of
  // four bytes.
  std::size_t directory = 12 + 16 * static_cast<std::size_t>(n), total = directory;
  for (int i = 0; i < n; ++i) total += padded(kept[i].length);
  Bytes font(total);
  if (!font.data) return false;
  uint32_t power = 1, selector = 0;
  while (power * 2 <= static_cast<uint32_t>(n)) power *= 2, ++selector;
  set32(font.data, 0x00010000);
  set16(font.data + 4, static_cast<uint32_t>(n));
  set16(font.data + 6, 16 * power);
  set16(font.data + 8, selector);
  set16(font.data + 10, 16 * static_cast<uint32_t>(n) - 16 * power);
  std::size_t place = directory, head_at = 0;
  for (int i = 0; i < n; ++i) {
    uint8_t *record = font.data + 12 + 16 * i;
    set32(record, kept[i].tag);
    set32(record + 4, checksum(kept[i].data, kept[i].length));
    set32(record + 8, static_cast<uint32_t>(place));
    set32(record + 12, static_cast<uint32_t>(kept[i].length));
    std::memcpy(font.data + place, kept[i].data, kept[i].length);
    if (kept[i].tag == tag("head")) head_at = place;
    place += padded(kept[i].length);
  }
  set32(font.data + head_at + 8, 0xB1B0AFBAu - checksum(font.data, total));

  // Where a string may end: after the directory, after each table, and in
  // "glyf" after each glyph.  Each string is an ASCII85 literal, ended by
  // its 00 byte.
  std::size_t start = out.size();
  static const uint8_t kEnd = 0;
  std::size_t string_start = 0, written = 0;
  Ascii85Text text(out);
  bool open = false;
  auto close = [&] {
    text.add(&kEnd, 1);
    text.finish();
  };
  auto boundary = [&](std::size_t end) {
    // Starts a new string when the bytes up to end would not fit.
    if (open && end - string_start > limit) {
      close();
      open = false;
    }
    if (!open) {
      out.append(string_start || written ? "\n<~" : "<~");
      text.restart();
      string_start = written;
      open = true;
    }
    // Bytes from written to end join the current string.
    text.add(font.data + written, end - written);
    written = end;
  };
  out.push('[');
  boundary(directory);
  for (int i = 0; i < n; ++i) {
    std::size_t table_at = get32(font.data + 12 + 16 * i + 8);
    if (kept[i].tag == tag("glyf")) {
      for (std::size_t g = 1; g <= glyphs; ++g) boundary(table_at + get32(new_loca.data + 4 * g));
    }
    boundary(table_at + padded(kept[i].length));
  }
  close();
  out.push(']');
  if (!out.ok()) {
    out.truncate(start);
    return false;
  }
  return true;
}

}  // namespace fonts
}  // namespace veldris
