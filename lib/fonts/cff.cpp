// A subset of a loaded font of CFF outlines as a Level 3 font set: the CFF
// data after StartData, itself inside ASCII85 so that the document stays
// 7-bit text, and then the font it defines re-encoded for the page's
// codes, or for a CID-keyed font the CIDFont it defines under a Type 0
// font.
#include <cstring>
#include <utility>

#include "core/buffer.h"
#include "core/memory.h"
#include "core/number_format.h"
#include "fonts/ascii85_text.h"
#include "fonts/embedded.h"
#include "fonts/font_libraries.h"
#include "fonts/subset.h"


namespace veldris {
namespace fonts {

#ifdef VELDRIS_HAVE_HARFBUZZ
namespace {

const char kHex[] = "0123456789ABCDEF";

// Bytes on the heap, given back however the building ends.
struct Block {
  uint8_t *data;
  std::size_t size;
  explicit Block(std::size_t n) : data(static_cast<uint8_t *>(mem_alloc(n ? n : 1))), size(n) {}
  ~Block() { mem_free(data); }
  Block(const Block &) = delete;
  Block &operator=(const Block &) = delete;
};

std::size_t get(const uint8_t *at, std::size_t bytes) {
  std::size_t v = 0;
  for (std::size_t i = 0; i < bytes; ++i) v = v << 8 | at[i];
  return v;
}

// An INDEX of the CFF data: its count, where its offsets and its data
// begin (offsets count from one), and its end.
struct Index {
  std::size_t count = 0, size = 0, offsets = 0, data = 0, end = 0;
};

bool read_index(const uint8_t *cff, std::size_t length, std::size_t at, Index &index) {
  if (at + 2 > length) return false;
  index.count = get(cff + at, 2);
  if (!index.count) {
    index.end = at + 2;
    return true;
  }
  if (at + 3 > length) return false;
  index.size = cff[at + 2];
  index.offsets = at + 3;
  if (index.size < 1 || index.size > 4 || index.offsets + (index.count + 1) * index.size > length)
    return false;
  index.data = index.offsets + (index.count + 1) * index.size - 1;
  index.end = index.data + get(cff + index.offsets + index.count * index.size, index.size);
  return index.end <= length;
}

std::size_t element(const uint8_t *cff, const Index &index, std::size_t i) {
  return index.data + get(cff + index.offsets + i * index.size, index.size);
}

// The DICT operand at i, before to: its length in bytes and its value (0
// for a real number).  False when it is not one.
bool read_operand(const uint8_t *cff, std::size_t i, std::size_t to, std::size_t &length,
                  long &value) {
  unsigned b = cff[i];
  if (b == 28) {
    length = 3;
    if (i + 3 > to) return false;
    value = static_cast<int16_t>(get(cff + i + 1, 2));
  } else if (b == 29) {
    length = 5;
    if (i + 5 > to) return false;
    value = static_cast<int32_t>(get(cff + i + 1, 4));
  } else if (b == 30) {
    length = 1;
    while (i + length < to && (cff[i + length] & 0xF) != 0xF && (cff[i + length] >> 4) != 0xF)
      ++length;
    ++length;
    value = 0;
  } else if (b >= 32 && b <= 246) {
    length = 1;
    value = static_cast<long>(b) - 139;
  } else if (b >= 247 && b <= 254) {
    length = 2;
    if (i + 2 > to) return false;
    long w = (static_cast<long>(b) - (b <= 250 ? 247 : 251)) * 256 + cff[i + 1] + 108;
    value = b <= 250 ? w : -w;
  } else {
    return false;
  }
  return true;
}

// What shift_dict found in a Top DICT: the FDArray's offset (0 when there
// is none, in a font keyed by glyph name) and where the charset's operand
// is (0 for a built-in charset).
struct TopDict {
  std::size_t fd_array = 0, charset_operand = 0;
};

// Adds delta to the offsets that the DICT in [from, to) gives from the
// start of the data: charset, Encoding, CharStrings, Private, FDArray and
// FDSelect.  Each must be a five-byte integer, which changes in place (the
// subsetter writes them so).  False when the DICT cannot be read so.
bool shift_dict(uint8_t *cff, std::size_t from, std::size_t to, long delta, TopDict &found) {
  found = TopDict();
  std::size_t operand = 0, operand_length = 0;
  long value = 0;
  for (std::size_t i = from; i < to;) {
    unsigned b = cff[i];
    if (b <= 21) {
      unsigned op = b;
      if (b == 12) {
        if (i + 1 >= to) return false;
        op = 1200 + cff[i + 1];
      }
      i += b == 12 ? 2 : 1;
      bool offset = op == 15 || op == 16 || op == 17 || op == 18 || op == 1236 || op == 1237;
      // charset 0 to 2 and Encoding 0 and 1 name built-in tables.
      bool builtin = (op == 15 && value <= 2) || (op == 16 && value <= 1);
      if (offset && !builtin) {
        if (!operand_length || operand_length != 5) return false;
        value += delta;
        if (value < 0) return false;
        for (int k = 0; k < 4; ++k)
          cff[operand + 1 + k] = static_cast<uint8_t>(static_cast<unsigned long>(value) >> (24 - 8 * k));
        if (op == 1236) found.fd_array = static_cast<std::size_t>(value);
        if (op == 15) found.charset_operand = operand;
      }
      operand_length = 0;
      continue;
    }
    std::size_t length;
    if (!read_operand(cff, i, to, length, value)) return false;
    operand = i;
    operand_length = length;
    i += length;
  }
  return true;
}

// The CFF data with its one font named name, in out, and where the
// charset's operand is in it.  False when it is not the data of one font
// keyed by glyph name or, for cid_keyed, by CID, or cannot be read as the
// subsetter writes it.
bool rename_cff(const uint8_t *cff, std::size_t length, const char *name, bool cid_keyed,
                Block &out, std::size_t &charset_operand) {
  std::size_t name_length = std::strlen(name);
  if (length < 4 || cff[0] != 1 || name_length > 250) return false;
  std::size_t header = cff[2];
  Index names, top;
  if (!read_index(cff, length, header, names) || names.count != 1 ||
      !read_index(cff, length, names.end, top) || top.count != 1)
    return false;
  // The new Name INDEX: one name, offsets of one byte.
  std::size_t new_names = 5 + name_length;
  long delta = static_cast<long>(new_names) - static_cast<long>(names.end - header);
  std::size_t total = header + new_names + (length - names.end);
  Block renamed(total);
  uint8_t *data = renamed.data;
  if (!data) return false;
  std::memcpy(data, cff, header);
  uint8_t *at = data + header;
  *at++ = 0, *at++ = 1, *at++ = 1, *at++ = 1;
  *at++ = static_cast<uint8_t>(1 + name_length);
  std::memcpy(at, name, name_length);
  std::memcpy(at + name_length, cff + names.end, length - names.end);
  // The Top DICT points past the names.  A CID-keyed font has an FDArray.
  auto shifted = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<long>(i) + delta); };
  std::size_t from = element(cff, top, 0), to = element(cff, top, 1);
  TopDict found;
  bool ok = from <= to && to <= top.end &&
            shift_dict(data, shifted(from), shifted(to), delta, found) &&
            (found.fd_array != 0) == cid_keyed;
  // So do the Private DICTs of a CID-keyed font's Font DICTs.
  Index fonts;
  ok = ok && (!cid_keyed || read_index(data, total, found.fd_array, fonts));
  for (std::size_t i = 0; ok && cid_keyed && i < fonts.count; ++i) {
    TopDict font;
    std::size_t begin = element(data, fonts, i), end = element(data, fonts, i + 1);
    ok = begin <= end && end <= fonts.end && shift_dict(data, begin, end, delta, font);
  }
  if (!ok) return false;
  charset_operand = found.charset_operand;
  std::swap(out.data, renamed.data);
  std::swap(out.size, renamed.size);
  return true;
}

// The subset keyed by the codes that show its glyphs: a charset of its
// own, after the data, gives each glyph the CID of its code (code i + 1
// shows glyphs[i]), so that the codes of a page are the same whatever
// CIDs the font gave its glyphs.  Glyphs the subsetter added, which no
// code shows, take the CIDs after.
bool key_by_codes(Block &cff, std::size_t charset_operand, const Subset &subset,
                  const unsigned *glyphs, std::size_t count) {
  std::size_t n = subset.glyph_count();
  if (!charset_operand || n < count + 1 || n > 65535) return false;
  Block keyed(cff.size + 1 + 2 * (n - 1));
  if (!keyed.data) return false;
  std::memcpy(keyed.data, cff.data, cff.size);
  uint8_t *charset = keyed.data + cff.size;
  std::memset(charset, 0, 1 + 2 * (n - 1));  // format 0: a CID for each glyph after .notdef
  for (std::size_t i = 0; i < count; ++i) {
    long g = subset.glyph(glyphs[i]);
    if (g <= 0 || static_cast<std::size_t>(g) >= n) return false;
    charset[2 * g - 1] = static_cast<uint8_t>((i + 1) >> 8);
    charset[2 * g] = static_cast<uint8_t>(i + 1);
  }
  std::size_t next = count + 1;
  for (std::size_t g = 1; g < n; ++g)
    if (!charset[2 * g - 1] && !charset[2 * g]) {
      charset[2 * g - 1] = static_cast<uint8_t>(next >> 8);
      charset[2 * g] = static_cast<uint8_t>(next++);
    }
  for (int k = 0; k < 4; ++k)
    keyed.data[charset_operand + 1 + k] = static_cast<uint8_t>(cff.size >> (24 - 8 * k));
  std::swap(cff.data, keyed.data);
  std::swap(cff.size, keyed.size);
  return true;
}

// A glyph's name as a PostScript name: "/name" when its characters are
// plain, "<hex> cvn" otherwise, so that no name in a font file can end the
// token and write PostScript of its own.
void put_glyph_name(Buffer &out, const char *name) {
  bool plain = *name && std::strlen(name) < 64;
  for (const char *c = name; *c && plain; ++c)
    plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
            *c == '.' || *c == '_' || *c == '-';
  if (plain) {
    out.push('/').append(name);
    return;
  }
  out.push('<');
  for (const char *c = name; *c; ++c)
    out.push(kHex[static_cast<unsigned char>(*c) >> 4]).push(kHex[*c & 15]);
  out.append("> cvn");
}

void glyph_name(const EmbeddedFont &font, unsigned glyph, char (&name)[128]) {
  if (!hb_font_get_glyph_name(static_cast<hb_font_t *>(font.font), glyph, name, sizeof name))
    name[0] = 0;
}

// The font base of the set re-encoded as the font name: its code c shows
// glyphs[first + c - 1] (for first 0, code 0 is .notdef), read back as
// the character behind it.  False when a glyph has no name.
bool put_reencoded(Buffer &out, const EmbeddedFont &font, const char *base, const char *name,
                   const unsigned *glyphs, const uint32_t *chars, std::size_t first,
                   std::size_t count) {
  std::size_t from = first ? first - 1 : 0, to = first + 255 < count ? first + 255 : count;
  out.append("\n/").append(base).append(" findfont dup length 2 add dict begin\n");
  out.append("{1 index /FID ne {def} {pop pop} ifelse} forall\n/Encoding [");
  if (!first) out.append("/.notdef");
  char glyph[128];
  bool named = true;
  for (std::size_t i = from; i < to; ++i) {
    out.push((i - from) % 8 == 7 ? '\n' : ' ');
    glyph_name(font, glyphs[i], glyph);
    if (!glyph[0]) named = false;
    put_glyph_name(out, glyph);
  }
  std::size_t written = to - from + (first ? 0 : 1);
  if (written < 256) {
    out.push(' ');
    put_int(out, static_cast<int>(256 - written));
    out.append(" {/.notdef} repeat");
  }
  out.append("] def\n");
  // Each copy by its own name, so that readers keep them apart.
  if (std::strcmp(base, name)) out.append("/FontName /").append(name).append(" def ");
  out.append("/FontInfo << /GlyphNames2Unicode <<");
  for (std::size_t i = from; i < to; ++i) {
    if (!chars[i]) continue;
    out.push((i - from) % 6 == 5 ? '\n' : ' ');
    glyph_name(font, glyphs[i], glyph);
    put_glyph_name(out, glyph);
    out.push(' ');
    put_utf16(out, chars[i]);
  }
  out.append(" >> >> def\ncurrentdict end /").append(name).append(" exch definefont pop");
  return named;
}

}  // namespace
#endif

bool cff_cid_keyed(const uint8_t *cff, std::size_t length) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  // The Top DICT of a CID-keyed font begins with its ROS operator.
  Index names, top;
  if (length < 4 || !read_index(cff, length, cff[2], names) ||
      !read_index(cff, length, names.end, top) || top.count < 1)
    return false;
  std::size_t i = element(cff, top, 0), to = element(cff, top, 1);
  if (to > length) return false;
  for (long value; i < to && cff[i] > 21;) {
    std::size_t operand_length;
    if (!read_operand(cff, i, to, operand_length, value)) return false;
    i += operand_length;
  }
  return i + 1 < to && cff[i] == 12 && cff[i + 1] == 30;
#else
  (void)cff, (void)length;
  return false;
#endif
}

bool put_cff(Buffer &out, const EmbeddedFont &font, const char *name, const unsigned *glyphs,
             const uint32_t *chars, std::size_t count, bool hinting) {
#ifdef VELDRIS_HAVE_HARFBUZZ
  Subset subset(font, glyphs, count, hinting);
  if (!subset.ok() || !subset.cff().length) return false;
  Block cff(0);
  std::size_t charset_operand = 0;
  if (!rename_cff(subset.cff().data, subset.cff().length, name, font.cid_keyed, cff,
                  charset_operand) ||
      (font.cid_keyed && !key_by_codes(cff, charset_operand, subset, glyphs, count)))
    return false;
  std::size_t length = cff.size;
  // The font set's program, then its data, all through one ASCII85 filter.
  Line program;
  program->append("/FontSetInit /ProcSet findresource begin /").append(name).push(' ');
  put_int(*program, static_cast<int>(length));
  program->append(" StartData ");
  Block data(program->size() + length);
  if (!program->ok() || !data.data) return false;
  std::memcpy(data.data, program->c_str(), program->size());
  std::memcpy(data.data + program->size(), cff.data, length);

  // A CID-keyed font set defines a CIDFont, under the Type 0 font that
  // texts select, of two-byte codes that are its CIDs.
  std::size_t start = out.size();
  out.append(font.cid_keyed ? "%%BeginResource: CIDFont " : "%%BeginResource: font ");
  out.append(name).push('\n');
  out.append("currentfile /ASCII85Decode filter cvx exec\n");
  put_ascii85(out, data.data, data.size);
  bool named = true;
  if (font.cid_keyed) {
    out.append("\n%%EndResource\n");
    put_identity_font(out, name, chars, count);
  } else {
    // The font as the set defines it, with the page's codes and the
    // characters behind its glyphs.  Past one-byte codes, a copy of it for
    // each 256 codes, under a Type 0 font whose codes' first byte chooses
    // the copy and second the glyph in it.
    if (count <= kSimpleCodes) {
      named = put_reencoded(out, font, name, name, glyphs, chars, 0, count);
    } else {
      std::size_t copies = (count + 1 + 255) / 256;
      Line copy;
      for (std::size_t k = 0; k < copies && named; ++k) {
        copy->clear();
        copy->append(name).push('.');
        put_int(*copy, static_cast<int>(k));
        named = copy->ok() && put_reencoded(out, font, name, copy->c_str(), glyphs, chars, 256 * k,
                                            count);
      }
      out.append("\n/").append(name).append(" << /FontType 0 /FontName /").append(name);
      out.append(" /FMapType 2 /FontMatrix [1 0 0 1 0 0]\n/Encoding [");
      for (std::size_t k = 0; k < copies; ++k) put_int(out, static_cast<int>(k)), out.push(' ');
      out.append("]\n/FDepVector [");
      for (std::size_t k = 0; k < copies; ++k) {
        out.push('/').append(name).push('.');
        put_int(out, static_cast<int>(k));
        out.append(" findfont\n");
      }
      out.append("] >> definefont pop");
    }
    out.append("\n%%EndResource");
  }
  if (!named || !out.ok()) {
    out.truncate(start);
    return false;
  }
  return true;
#else
  (void)out, (void)font, (void)name, (void)glyphs, (void)chars, (void)count, (void)hinting;
  return false;
#endif
}

}  // namespace fonts
}  // namespace veldris
