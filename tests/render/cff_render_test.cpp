// Fonts of CFF outlines (OpenType): in a Level 3 document they draw as the
// interpreter's own copy of the same font draws, read back, and keep the
// document 7-bit; a Level 2 document refuses them at selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture.h"
#include "core/memory.h"
#include "fonts/embedded.h"
#include "ghostscript.h"
#include "process.h"
#include "read_back.h"
#include "refused_allocations.h"
#include "veldris.h"

namespace {

// Nimbus Sans as OpenType CFF, and the interpreter's Helvetica is the same
// font as Type 1.
const char kNimbus[] = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

#define NEED_CFF_FONT()                                                                      \
  do {                                                                                       \
    if (test::read_file(kNimbus).empty()) GTEST_SKIP() << "fonts-urw-base35 has no .otf";    \
    if (!ps_font_load(kNimbus, 0) && ps_error == PS_ERR_FONT_UNAVAILABLE)                    \
      GTEST_SKIP() << "built without HarfBuzz";                                              \
  } while (0)

const char *const kTexts[] = {
    "The quick brown fox jumps over the lazy dog 0123456789",
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Deich",
    "Ξεσκεπάζω την ψυχοφθόρα — Съешь же ещё этих булок",
};

std::string lines(const char *font, int level, int pages = 1) {
  return test::whole_document(1, [&] {
    for (int page = 0; page < pages; ++page) {
      ps_page_comment(nullptr);
      ps_font(font, 14, 0);
      double y = 740;
      for (const char *text : kTexts) ps_text(36, y -= 30, 'l', text);
      ps_text_fit(36, y -= 30, 'l', 150, kTexts[0]);
      if (page + 1 < pages) ps_end_page();
    }
  }, level);
}

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  test::write_file(dir.file(name), text);
  return dir.file(name);
}

}  // namespace

// The subsets draw as the interpreter's Helvetica, at 72 dpi and at 300;
// the texts come back from the interpreter's reader and through PDF; the
// document is 7-bit, its second page prints alone.
TEST(CffRender, DrawsAsTheSameFontAndReadsBack) {
  NEED_CFF_FONT();
  const char *font = ps_font_load(kNimbus, 0);
  test::TempDir dir;
  // Glyph by glyph, as Helvetica shows them.
  ps_set_shaping(0);
  std::string written = lines(font, 3, 2);
  ps_set_shaping(1);
  EXPECT_NE(written.find("/ASCII85Decode filter cvx exec"), std::string::npos);
  for (std::size_t i = 0; i < written.size(); ++i)
    ASSERT_TRUE(written[i] == '\n' || written[i] == '\t' || written[i] == '\x04' || (written[i] >= ' ' && written[i] < 0x7f))
        << "byte " << i;
  std::string path = saved(dir, "cff.ps", written);
  ASSERT_EQ(test::render_errors(path), "");
  std::string helvetica = saved(dir, "helvetica.ps", lines("Helvetica", 3));
  for (int dpi : {72, 300})
    EXPECT_EQ(test::raster(path, dpi).bits, test::raster(helvetica, dpi).bits) << dpi;

  std::map<int, std::vector<std::string>> read = test::read_back(path);
  ASSERT_EQ(read.size(), 2u);
  ASSERT_GE(read[2].size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read[2][i], test::squeezed(kTexts[i]));
  ASSERT_EQ(test::run({"ps2pdf", path, dir.file("cff.pdf")}).status, 0);
  test::Outcome text = test::run({"pdftotext", dir.file("cff.pdf"), "-"});
  std::string extracted = test::squeezed(text.out);
  for (const char *t : kTexts) EXPECT_NE(extracted.find(test::squeezed(t)), std::string::npos) << t;
  test::Outcome fonts = test::run({"pdffonts", dir.file("cff.pdf")});
  for (const std::string &row : test::split_lines(fonts.out))
    if (row.find("NimbusSans-Regular-E") != std::string::npos)
      EXPECT_NE(row.find("yes yes"), std::string::npos) << row;

  std::string second = dir.file("second.ps");
  ASSERT_EQ(test::run({"psselect", "-p2", path, second}).status, 0);
  ASSERT_EQ(test::render_errors(second), "");
  EXPECT_EQ(test::read_back(second)[1], read[2]);
}

// A text of more distinct glyphs than one-byte codes reach is shown in a
// Type 0 font over copies of the font, 256 codes each; the next page,
// which begins with those glyphs, draws its texts in it as a page of
// fonts of one-byte codes draws them.
TEST(CffRender, PastOneByteCodes) {
  NEED_CFF_FONT();
  const char *font = ps_font_load(kNimbus, 0);
  veldris::fonts::EmbeddedFont *loaded = veldris::fonts::find_embedded(font);
  std::vector<std::string> texts = {"Fine"};
  for (uint32_t base : {0x21u, 0xA1u, 0x100u, 0x391u}) {
    std::string t;
    for (uint32_t c = base; c < base + 0x60; ++c)
      if (c != 0x7F && veldris::fonts::embedded_glyph(*loaded, c)) t += test::utf8(c);
    texts.push_back(t);
  }
  std::string all;
  for (const std::string &t : texts) all += t;
  auto pages = [&](bool many) {
    return test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font, 3.5, 0);  // small, to fit the page
      if (many) EXPECT_EQ(ps_text(20, 700, 'l', all.c_str()), 1);
      ps_end_page();
      ps_page_comment(nullptr);
      ps_font(font, 6, 0);
      double y = 680;
      for (const std::string &t : texts) EXPECT_EQ(ps_text(36, y -= 20, 'l', t.c_str()), 1);
    }, 3);
  };
  std::string composite = pages(true), simple = pages(false);
  EXPECT_NE(composite.find("/FMapType 2"), std::string::npos);
  EXPECT_EQ(simple.find("/FMapType 2"), std::string::npos);
  test::TempDir dir;
  std::string a = saved(dir, "composite.ps", composite), b = saved(dir, "simple.ps", simple);
  ASSERT_EQ(test::render_errors(a), "");
  const std::vector<std::string> second = {"-dFirstPage=2", "-dLastPage=2"};
  EXPECT_EQ(test::raster(a, 150, second).bits, test::raster(b, 150, second).bits);
}

// The composite font's texts are shown glyph by glyph: the reader and
// pdftotext give them back, shaped and placed by the text procedures
// alike, and the page draws what the composite's own shows draw.
TEST(CffRender, PastOneByteCodesReadBack) {
  NEED_CFF_FONT();
  const char *font = ps_font_load(kNimbus, 0);
  veldris::fonts::EmbeddedFont *loaded = veldris::fonts::find_embedded(font);
  std::vector<std::string> texts;
  std::string all;
  for (uint32_t base : {0x21u, 0x51u, 0xA1u, 0xD1u, 0x101u, 0x131u, 0x391u}) {
    std::string t;
    for (uint32_t c = base; c < base + 0x30; ++c)
      if (c != 0x7F && c != 0xAD && veldris::fonts::embedded_glyph(*loaded, c)) t += test::utf8(c);
    texts.push_back(t);
    all += t;
  }
  std::string written;
  std::string document = test::whole_document(1, [&] {
    ps_font(font, 6, 0);
    ps_declare_text(all.c_str());  // one instance of them all, past 255 glyphs
    ps_page_comment(nullptr);
    double y = 740;
    for (const std::string &t : texts) ps_text(36, y -= 20, 'l', t.c_str()), written += t;
    ps_set_shaping(0);  // at the glyphs' own advances, through the text procedures
    ps_text(306, y -= 20, 'c', texts[6].c_str());
    ps_moveto(36, y -= 20);
    ps_show(texts[5].c_str());
    ps_set_shaping(1);
    written += texts[6] + texts[5];
  }, 3);
  EXPECT_NE(document.find("/FMapType 2"), std::string::npos);
  test::TempDir dir;
  std::string path = saved(dir, "composite.ps", document);
  ASSERT_EQ(test::render_errors(path), "");
  std::string read;
  auto pages = test::read_back(path);
  for (const std::string &line : pages[1]) read += line;
  EXPECT_EQ(read, test::squeezed(written));
  ASSERT_EQ(test::run({"ps2pdf", path, dir.file("composite.pdf")}).status, 0);
  test::Outcome text = test::run({"pdftotext", "-raw", dir.file("composite.pdf"), "-"});
  std::string extracted = text.out;
  extracted.erase(std::remove(extracted.begin(), extracted.end(), '\f'), extracted.end());
  EXPECT_EQ(test::squeezed(extracted), test::squeezed(written));
  test::Raster glyphwise = test::raster(path, 150);
  test::Raster composite = test::raster(
      path, 150,
      {"-c",
       "/Ush {show} bind def /Ueach {load exec} bind def /Uproc {} def /Uxsh {xshow} bind def",
       "-f"});
  // The same glyphs at the same places; a glyph drawn through the copy
  // that holds it, not through the composite font, may round a pixel of
  // its outline otherwise.
  ASSERT_EQ(glyphwise.bits.size(), composite.bits.size());
  long ink = 0, different = 0;
  for (std::size_t i = 0; i < glyphwise.bits.size(); ++i) {
    ink += __builtin_popcount(static_cast<unsigned char>(glyphwise.bits[i]));
    different += __builtin_popcount(static_cast<unsigned char>(glyphwise.bits[i] ^ composite.bits[i]));
  }
  EXPECT_GT(ink, 5000);
  EXPECT_LT(different, ink / 100) << different << " of " << ink;
}

// Refused, nothing written: the selection in a Level 2 document.  Memory
// refused at any allocation leaves nothing half written.
TEST(CffRender, RefusalsWriteNothing) {
  NEED_CFF_FONT();
  const char *font = ps_font_load(kNimbus, 0);
  std::string level2 = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    EXPECT_EQ(ps_error, PS_ERR_LEVEL);
  });
  std::string plain = test::whole_document(1, [&] { ps_page_comment(nullptr); });
  auto dated = [](const std::string &s) { return s.substr(s.find("%%EndComments")); };
  EXPECT_EQ(dated(level2), dated(plain));

  auto write = [&] { return lines(font, 3); };
  test::expect_prints_with_each_allocation_refused(write);
}

// A CID-keyed font, the form of the large CJK fonts (here a subset of Noto
// Sans CJK JP): each instance is the CIDFont its font set defines, keyed
// anew by the instance's codes, under a Type 0 font.  A text draws the
// same glyphs whichever order the instance took them in, reads back,
// keeps its Unicode and its subsets' embedding through PDF, and each of
// the three pages prints alone.
TEST(CffRender, CidKeyedFonts) {
  const std::string file = std::string(VELDRIS_BROKEN_FONTS) + "/cid-keyed.otf";
  const char *font = ps_font_load(file.c_str(), 0);
  if (!font && ps_error == PS_ERR_FONT_UNAVAILABLE) GTEST_SKIP() << "built without HarfBuzz";
  ASSERT_NE(font, nullptr);
  const std::vector<std::string> chars = {"日", "本", "語", "の", "文", "字", "列", "中",
                                          "符", "漢", "テ", "キ", "ス", "ト"};
  const char *other = "한국어 Aa1", *last = "漢字テキスト";
  // The characters in one text, or one at a time from the last, each where
  // the text puts it (advance by advance: the font kerns some pairs): the
  // instances then number the glyphs the other way.
  auto document = [&](bool whole) {
    ps_set_shaping(0);
    std::string written = test::whole_document(1, [&] {
      std::string text;
      for (const std::string &c : chars) text += c;
      for (int page = 0; page < 3; ++page) {
        ps_page_comment(nullptr);
        ps_font(font, 24, 0);
        if (page == 0 && whole) EXPECT_EQ(ps_text(36, 700, 'l', text.c_str()), 1);
        for (std::size_t i = chars.size(); page == 0 && !whole && i-- > 0;) {
          std::string before;
          for (std::size_t k = 0; k < i; ++k) before += chars[k];
          ps_text(36 + ps_text_width(font, 24, before.c_str()), 700, 'l', chars[i].c_str());
        }
        ps_text(36, 650, 'l', page == 1 ? other : last);
        if (page < 2) ps_end_page();
      }
    }, 3);
    ps_set_shaping(1);
    return written;
  };
  std::string whole = document(true);
  EXPECT_NE(whole.find("%%BeginResource: CIDFont"), std::string::npos);
  EXPECT_NE(whole.find("/CMap /Identity-H"), std::string::npos);
  test::TempDir dir;
  std::string path = saved(dir, "cid.ps", whole), pieces = saved(dir, "pieces.ps", document(false));
  ASSERT_EQ(test::render_errors(path), "");
  EXPECT_EQ(test::raster(path, 72).bits, test::raster(pieces, 72).bits);
  // And glyphs of their own: two characters swapped draw another page
  // (.notdef boxes would draw the same).
  auto pair = [&](const char *text) {
    return saved(dir, std::string(text) + ".ps", test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font, 24, 0);
      ps_text(36, 700, 'l', text);
    }, 3));
  };
  EXPECT_NE(test::raster(pair("日本"), 72).bits, test::raster(pair("本日"), 72).bits);

  std::map<int, std::vector<std::string>> read = test::read_back(path);
  ASSERT_EQ(read.size(), 3u);
  std::string all;
  for (const std::string &c : chars) all += c;
  EXPECT_EQ(read[1], (std::vector<std::string>{all, test::squeezed(last)}));
  EXPECT_EQ(read[2], (std::vector<std::string>{test::squeezed(other)}));
  ASSERT_EQ(test::run({"ps2pdf", path, dir.file("cid.pdf")}).status, 0);
  std::string extracted = test::squeezed(test::run({"pdftotext", dir.file("cid.pdf"), "-"}).out);
  for (const std::string &t : {all, test::squeezed(other), test::squeezed(last)})
    EXPECT_NE(extracted.find(t), std::string::npos) << t;
  int rows = 0;
  for (const std::string &row : test::split_lines(test::run({"pdffonts", dir.file("cid.pdf")}).out))
    if (row.find("NotoSansCJKjp-Regular-E") != std::string::npos) {
      ++rows;
      EXPECT_NE(row.find("CID Type 0C"), std::string::npos) << row;
      EXPECT_NE(row.find("yes yes yes"), std::string::npos) << row;
    }
  EXPECT_GE(rows, 3);
  test::expect_three_pages_print_alone(path, dir);
}
