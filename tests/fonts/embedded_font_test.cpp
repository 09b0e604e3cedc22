// Loading fonts from files and by family, and the strings of the Type 42
// fonts made of them.
#include <gtest/gtest.h>

#include <hb.h>

#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"
#include "core/buffer.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"
#include "literals.h"
#include "dejavu.h"
#include "process.h"
#include "veldris.h"

namespace {

using test::kDejaVu;

// Reads four bytes, high byte first, as font files store them. The cast to uint8_t comes before
// the shift because a plain char may be signed: 0x80 would then spread its sign over the higher
// bytes. Nothing checks the range, so at + 3 must lie inside s.
uint32_t get32(const std::string &s, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) << 24 | static_cast<uint8_t>(s[at + 1]) << 16 |
                               static_cast<uint8_t>(s[at + 2]) << 8 | static_cast<uint8_t>(s[at + 3]));
}
unsigned get16(const std::string &s, std::size_t at) {
  return static_cast<unsigned>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}
void set16(std::string &s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v >> 8);
  s[at + 1] = static_cast<char>(v);
}

// Where a table starts in a font file, and its length (0 when absent).
std::pair<std::size_t, std::size_t> table(const std::string &font, const char *tag,
                                          std::size_t base = 0) {
  // The table count is at byte 4 of the font's header, and the 16-byte records follow from byte
  // 12. The offsets returned are the stored ones, and base is not added to them.
  unsigned count = get16(font, base + 4);
  for (unsigned i = 0; i < count; ++i) {
    std::size_t record = base + 12 + 16 * i;
    // A record holds the tag at 0, the offset at 8 and the length at 12. compare takes in the
    // whole of tag, so it must be exactly four characters long.
    if (font.compare(record, 4, tag) == 0) return {get32(font, record + 8), get32(font, record + 12)};
  }
  return {0, 0};
}

// A collection of one font: the file behind a "ttcf" header, its table
// offsets moved by the header's length.
std::string collection_of(std::string font) {
  unsigned count = get16(font, 4);
  for (unsigned i = 0; i < count; ++i) {
    std::size_t at = 12 + 16 * i + 8;
    // Table offsets count from the start of the file, so each grows by the 16 bytes put in front.
    // The first record's offset field is at byte 12 + 8 = 20.
    uint32_t offset = get32(font, at) + 16;
    for (int k = 0; k < 4; ++k) font[at + k] = static_cast<char>(offset >> (24 - 8 * k));
  }
  // The length must be given, as the literal holds zero bytes and would otherwise end after
  // "ttcf". The fields are the tag, version 1.0, a count of one font, and that font's offset, 0x10
  // = 16.
  std::string header("ttcf\0\1\0\0\0\0\0\1\0\0\0\x10", 16);
  return header + font;
}

std::string with_fs_type(std::string font, unsigned type) {
  // The embedding permissions are the 16-bit field at byte 8 of "OS/2". The font must have that
  // table, and its checksum stays as it was.
  set16(font, table(font, "OS/2").first + 8, type);
  return font;
}

// The strings of an /sfnts array as written: "[<~...~> <~...~> ...]".
std::vector<std::string> sfnts_strings(const std::string &ps) {
  std::vector<std::string> out;
  std::size_t at = ps.find("/sfnts [");
  if (at == std::string::npos) return out;
  // Skips the eight characters of "/sfnts [" and goes on while a literal opens; the closing
  // bracket ends the loop. Only the first array in ps is read.
  for (at += 8; ps[at] == '<';) {
    // at is both where the literal starts and, through the pointer, where the reading stopped; the
    // loop moves on only by that.
    out.push_back(test::literal_bytes(ps, at, &at));
    while (ps[at] == ' ' || ps[at] == '\n') ++at;
  }
  return out;
}

}  // namespace

TEST(EmbeddedFont, LoadingGivesANameOrAClearError) {
  NEED_DEJAVU();
  test::TempDir dir;
  std::string font = test::read_file(kDejaVu);
  auto saved = [&](const std::string &name, const std::string &bytes) {
    test::write_file(dir.file(name), bytes);
    return dir.file(name);
  };
  const char *name = ps_font_load(kDejaVu, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "DejaVuSans");
  // Compares the pointers, not the characters: a second load must hand back the very same name.
  EXPECT_EQ(ps_font_load(kDejaVu, 0), name) << "the same file gives the same font";
  // A collection, by its index.
  std::string ttc = saved("one.ttc", collection_of(font));
  const char *from_collection = ps_font_load(ttc.c_str(), 0);
  ASSERT_NE(from_collection, nullptr);
  EXPECT_STREQ(from_collection, "DejaVuSans-2") << "a name of its own";

  struct Case {
    const char *what;
    std::string path;
    int index;
    int error;
  } cases[] = {
      {"no such file", dir.file("none.ttf"), 0, PS_ERR_FONT_UNREADABLE},
      {"random bytes", saved("random.ttf", std::string(4000, '\x5a')), 0, PS_ERR_FONT_UNREADABLE},
      {"truncated", saved("cut.ttf", font.substr(0, 3000)), 0, PS_ERR_FONT_UNREADABLE},
      {"directory only", saved("dir.ttf", font.substr(0, 12 + 16 * get16(font, 4))), 0,
       PS_ERR_FONT_UNREADABLE},
      {"a collection's bad index", ttc, 1, PS_ERR_FONT_UNREADABLE},
      {"a negative index", kDejaVu, -1, PS_ERR_ARGUMENT},
      {"restricted", saved("restricted.ttf", with_fs_type(font, 0x0002)), 0,
       PS_ERR_FONT_RESTRICTED},
      {"no subsetting", saved("whole.ttf", with_fs_type(font, 0x0100)), 0,
       PS_ERR_FONT_RESTRICTED},
      {"bitmaps only", saved("bitmap.ttf", with_fs_type(font, 0x0200)), 0,
       PS_ERR_FONT_RESTRICTED},
  };
  test::Document document;
  for (const Case &c : cases) {
    // Cleared before each load, since neighbouring cases expect the same code and one left over
    // would pass for a new one.
    ps_error = PS_OK;
    EXPECT_EQ(ps_font_load(c.path.c_str(), c.index), nullptr) << c.what;
    EXPECT_EQ(ps_error, c.error) << c.what;
  }
  EXPECT_EQ(ps_font_load(nullptr, 0), nullptr);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  // Editable and printable fonts may be embedded.
  EXPECT_NE(ps_font_load(saved("editable.ttf", with_fs_type(font, 0x0008)).c_str(), 0), nullptr);
  EXPECT_EQ(document.take(), "") << "loading writes nothing";
}

TEST(EmbeddedFont, FamiliesThroughFontconfig) {
  NEED_DEJAVU();
  const char *bold = ps_font_find("DejaVu Sans", "Bold");
  // Only a missing fontconfig skips the test; any other error fails at the assertion below, which
  // prints its code.
  if (!bold && ps_error == PS_ERR_FONT_UNAVAILABLE) GTEST_SKIP() << "built without fontconfig";
  ASSERT_NE(bold, nullptr) << ps_error;
  EXPECT_STREQ(bold, "DejaVuSans-Bold");
  const char *regular = ps_font_find("dejavu sans", nullptr);
  ASSERT_NE(regular, nullptr);
  // A separate copy loaded beside the first would carry a suffix, as the collection's font does
  // with "-2".
  EXPECT_STREQ(regular, "DejaVuSans") << "the same file as loaded by its path";
  // fontconfig matches any family with another: that is refused.
  EXPECT_EQ(ps_font_find("No Such Family Here", "Bold"), nullptr);
  EXPECT_EQ(ps_error, PS_ERR_FONT_NOT_FOUND);
  EXPECT_EQ(ps_font_find("", nullptr), nullptr);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
}

// Each string of /sfnts holds at most the limit of font data, an even
// number of bytes, and a 00 byte; it ends where a table or a glyph does;
// the strings joined make a font with the glyphs asked for.
TEST(EmbeddedFont, SfntsStringsAreWithinTheLimitAndCutAtBoundaries) {
  NEED_DEJAVU();
  veldris::fonts::EmbeddedFont *font = veldris::fonts::find_embedded(ps_font_load(kDejaVu, 0));
  ASSERT_NE(font, nullptr);
  std::vector<unsigned> glyphs;
  std::vector<uint32_t> chars;
  for (uint32_t c : {0x41u, 0x42u, 0xE9u, 0x3A9u, 0x416u, 0x5D0u, 0x627u, 0x10D0u, 0x2211u, 0x263Au}) {
    glyphs.push_back(veldris::fonts::embedded_glyph(*font, c));
    chars.push_back(c);
    // Glyph 0 stands for a missing character, so the font must really have each of these. glyphs
    // and chars stay parallel, and index i means the same character in both.
    ASSERT_NE(glyphs.back(), 0u) << std::hex << c;
  }
  // Small limits, without the hinting tables (each longer than them), so
  // that "glyf" is cut.
  for (std::size_t limit : {std::size_t{0}, std::size_t{240}, std::size_t{500}}) {
    // Zero stands for the ordinary kSfntsLimit, and that round is also the one that keeps the
    // hinting tables.
    veldris::fonts::sfnts_limit_for_tests = limit;
    veldris::Buffer out;
    ASSERT_TRUE(veldris::fonts::put_type42(out, *font, "T", glyphs.data(), chars.data(),
                                           glyphs.size(), limit == 0))
        << "limit " << limit;
    veldris::fonts::sfnts_limit_for_tests = 0;
    std::size_t most = limit ? limit : veldris::fonts::kSfntsLimit;
    std::vector<std::string> strings = sfnts_strings(out.c_str());
    ASSERT_FALSE(strings.empty());
    // Makes sure the small limits really cut the font; with one string the boundary checks below
    // would prove nothing.
    if (limit) EXPECT_GT(strings.size(), 3u) << "limit " << limit;
    std::string joined;
    std::vector<std::size_t> cuts;
    for (const std::string &s : strings) {
      // The closing 00 byte comes on top of the limit: with 240, a string has at most 241 bytes.
      // Even data plus that byte gives the odd size checked next.
      EXPECT_LE(s.size(), most + 1) << "limit " << limit;
      EXPECT_EQ(s.size() % 2, 1u) << "limit " << limit;
      EXPECT_EQ(s.back(), '\0');
      // Noted before appending, so it is the string's start in the joined font. The 00 byte is
      // dropped below, or all later offsets in the directory would be wrong.
      cuts.push_back(joined.size());
      joined += s.substr(0, s.size() - 1);
    }
    // The places a string may start: the directory's end, each table, and
    // each glyph of "glyf".
    std::vector<std::size_t> allowed = {0, 12 + 16 * get16(joined, 4)};
    unsigned tables = get16(joined, 4);
    auto glyf = table(joined, "glyf"), loca = table(joined, "loca");
    for (unsigned i = 0; i < tables; ++i) allowed.push_back(get32(joined, 12 + 16 * i + 8));
    for (std::size_t at = 0; at + 4 <= loca.second; at += 4)
      allowed.push_back(glyf.first + get32(joined, loca.first + at));
    for (std::size_t cut : cuts)
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), cut), allowed.end())
          << "a string starts at " << cut << ", limit " << limit;
    // Even glyphs, the long offsets, the directory's search fields.
    for (std::size_t at = 0; at + 4 <= loca.second; at += 4)
      EXPECT_EQ(get32(joined, loca.first + at) % 2, 0u);
    // Byte 50 of "head" tells the form of "loca"; 1 means four-byte offsets, which the steps of 4
    // above rely on.
    EXPECT_EQ(get16(joined, table(joined, "head").first + 50), 1u);
    // Finds the largest power of two not above the table count. With 9 tables, power is 8 and
    // selector 3, so the fields are 128, 3 and 144 - 128 = 16.
    unsigned power = 1, selector = 0;
    while (power * 2 <= tables) power *= 2, ++selector;
    EXPECT_EQ(get16(joined, 6), 16 * power);
    EXPECT_EQ(get16(joined, 8), selector);
    EXPECT_EQ(get16(joined, 10), 16 * tables - 16 * power);

    // HarfBuzz reads the joined font: the glyphs keep their shapes.
    hb_blob_t *blob = hb_blob_create(joined.data(), static_cast<unsigned>(joined.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    // The blob refers to the bytes of joined without copying them, so joined must stay unchanged
    // until the face is destroyed.
    hb_face_t *face = hb_face_create(blob, 0);
    hb_font_t *subset = hb_font_create(face), *whole = static_cast<hb_font_t *>(font->font);
    // One more than asked for, as glyph 0 is always in a font; further glyphs are allowed.
    EXPECT_GE(hb_face_get_glyph_count(face), glyphs.size() + 1);
    std::string ps = out.c_str();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "/uni%04X ", chars[i]);
      // The search starts at /CharStrings so that an earlier mention of the name is not taken. The
      // key's closing space keeps it from matching a longer name.
      std::size_t at = ps.find(key, ps.find("/CharStrings"));
      ASSERT_NE(at, std::string::npos) << key;
      // The number after the name is the glyph's index in the subset, which may differ from
      // glyphs[i] in the whole font.
      unsigned g = static_cast<unsigned>(std::stoul(ps.substr(at + std::strlen(key))));
      hb_glyph_extents_t a, b;
      ASSERT_TRUE(hb_font_get_glyph_extents(subset, g, &a)) << key;
      ASSERT_TRUE(hb_font_get_glyph_extents(whole, glyphs[i], &b)) << key;
      EXPECT_EQ(a.x_bearing, b.x_bearing) << key;
      EXPECT_EQ(a.width, b.width) << key;
      EXPECT_EQ(a.height, b.height) << key;
      EXPECT_EQ(hb_font_get_glyph_h_advance(subset, g), hb_font_get_glyph_h_advance(whole, glyphs[i]));
    }
    // Only what this round created is released; whole belongs to the loaded font and is used again
    // in the next round.
    hb_font_destroy(subset);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
}

// The fuzzer's seeds: small fonts whole and broken.  A font with glyphs of
// odd length prints them whole.
TEST(EmbeddedFont, SmallBrokenFonts) {
  NEED_DEJAVU();
  std::string dir = VELDRIS_BROKEN_FONTS;
  struct Case {
    const char *file;
    int index;
    bool loads;
  } cases[] = {{"small.ttf", 0, true},       {"odd-glyphs.ttf", 0, true},
               {"one.ttc", 0, true},         {"one.ttc", 1, false},
               {"bad-index.ttc", 0, false},  {"truncated.ttf", 0, false},
               {"damaged.ttf", 0, false},    {"small.otf", 0, true},
               {"damaged-cff.otf", 0, false}, {"truncated-cff.otf", 0, false},
               {"cid-keyed.otf", 0, true}};
  for (const Case &c : cases) {
    const char *name = ps_font_load((dir + "/" + c.file).c_str(), c.index);
    EXPECT_EQ(name != nullptr, c.loads) << c.file << " " << c.index;
    if (!c.loads) EXPECT_EQ(ps_error, PS_ERR_FONT_UNREADABLE) << c.file;
  }
  const char *odd = ps_font_load((dir + "/odd-glyphs.ttf").c_str(), 0);
  ASSERT_NE(odd, nullptr);
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(odd, 40, 0);
    ps_text(72, 600, 'l', "Ab?A");
  });
  test::TempDir tmp;
  test::write_file(tmp.file("odd.ps"), document);
  EXPECT_EQ(test::render_errors(tmp.file("odd.ps")), "");
  std::string text;
  // The text may come back in several runs, so they are joined before comparing.
  for (const test::TextRun &run : test::text_runs(tmp.file("odd.ps"))) text += run.text;
  EXPECT_EQ(text, "Ab?A");
  // The search begins at this font's own dictionary, because sfnts_strings takes the first array
  // it meets. Odd sizes show that the data stayed even although the glyphs have odd lengths.
  for (const std::string &s : sfnts_strings(document.substr(document.find("-E1 <<"))))
    EXPECT_EQ(s.size() % 2, 1u);
}
