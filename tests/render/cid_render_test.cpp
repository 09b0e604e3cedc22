// Pages that show more glyphs of a font than one-byte codes reach: the
// CID-keyed instances draw as the Type 42 ones, read back, print page by
// page, and Chinese, Japanese and Korean texts come back from the
// interpreter and through PDF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "cjk_font.h"
#include "core/memory.h"
#include "dejavu.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"
#include "ghostscript.h"
#include "literals.h"
#include "process.h"
#include "read_back.h"
#include "refused_allocations.h"
#include "veldris.h"

namespace {

using test::read_back;
using test::squeezed;
using test::utf8;

const char *const kLines[] = {
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich",
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
    "Съешь же ещё этих мягких французских булок",
};

// Chinese, Japanese, Korean, each with the font that has it.
struct CjkText {
  const char *font;
  const char *text;
};
const CjkText kCjk[] = {
    {test::kDroid, "你好，世界。我们在北京印刷这份文件。"},
    {test::kDroid, "こんにちは世界、カタカナとひらがな。"},
    {test::kNanum, "안녕하세요 세계, 한국어 문장입니다."},
};

// Characters of the font from first on, count of them that it has.
std::string characters(const char *font, uint32_t first, int count) {
  veldris::fonts::EmbeddedFont *f = veldris::fonts::find_embedded(font);
  std::string out;
  for (uint32_t c = first; count > 0; ++c)
    if (veldris::fonts::embedded_glyph(*f, c)) out += utf8(c), --count;
  return out;
}

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  test::write_file(dir.file(name), text);
  return dir.file(name);
}

// The lines in a loaded font, after filler shown where no page reaches
// (empty: none).
std::string document(const char *font, const std::string &filler) {
  return test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    if (!filler.empty()) ps_text(-5000, -5000, 'l', filler.c_str());
    double y = 740;
    for (const char *text : kLines) ps_text(36, y -= 30, 'l', text);
    ps_text_fit(36, y -= 30, 'l', 200, kLines[0]);
    ps_text_rot(300, 300, 'c', 30, kLines[1]);
  });
}

// The hex strings of the first definition of key from from on,
// "/key [<...> <...>]" or "/key <...>", as bytes.
std::vector<std::string> strings_of(const std::string &ps, const std::string &key,
                                    std::size_t from) {
  std::vector<std::string> out;
  std::size_t at = ps.find(key, from);
  if (at == std::string::npos) return out;
  at += key.size();
  while (ps[at] == ' ' || ps[at] == '[') ++at;
  while (ps[at] == '<') {
    out.push_back(test::literal_bytes(ps, at, &at));
    while (ps[at] == ' ' || ps[at] == '\n') ++at;
  }
  return out;
}

}  // namespace

// Past 255 glyphs on a page the texts are shown in a CID-keyed instance,
// which draws what the Type 42 instance draws: at full strings, with the
// strings of the font cut small, and where the
// interpreter lacks the Identity-H CMap and the document makes it.
TEST(CidFontRender, DrawsAsTheType42Instance) {
  NEED_DEJAVU();
  const char *font = ps_font_load(test::kDejaVu, 0);
  std::string filler = characters(font, 0x100, 300);
  test::TempDir dir;
  const std::vector<std::string> no_identity = {
      "-c",
      "/resourcestatus {1 index /Identity-H eq 1 index /CMap eq and"
      " {pop pop false} {//resourcestatus exec} ifelse} bind def",
      "-f"};
  for (std::size_t limit : {std::size_t{0}, std::size_t{2000}}) {
    veldris::fonts::sfnts_limit_for_tests = limit;
    std::string simple = document(font, ""), keyed = document(font, filler);
    veldris::fonts::sfnts_limit_for_tests = 0;
    EXPECT_EQ(simple.find("/CIDFontType 2"), std::string::npos);
    ASSERT_NE(keyed.find("/CIDFontType 2"), std::string::npos);
    EXPECT_NE(keyed.find("/FMapType 9"), std::string::npos);
    std::string a = saved(dir, "simple.ps", simple), b = saved(dir, "keyed.ps", keyed);
    ASSERT_EQ(test::render_errors(b), "") << "limit " << limit;
    test::Raster drawn = test::raster(a, 72);
    EXPECT_EQ(test::raster(b, 72).bits, drawn.bits) << "limit " << limit;
    EXPECT_EQ(test::raster(b, 72, no_identity).bits, drawn.bits) << "limit " << limit;
    // The glyph map: two bytes a CID, in strings within the limit.
    std::vector<std::string> map = strings_of(keyed, "/CIDMap", 0);
    std::size_t cids = std::stoul(keyed.substr(keyed.find("/CIDCount ") + 10));
    EXPECT_GT(cids, 300u);
    std::size_t bytes = 0;
    for (const std::string &s : map) {
      EXPECT_EQ(s.size() % 2, 0u);
      EXPECT_LE(s.size(), limit ? limit : veldris::fonts::kSfntsLimit);
      bytes += s.size();
    }
    EXPECT_EQ(bytes, 2 * cids);
    std::vector<std::string> sfnts = strings_of(keyed, "/sfnts", keyed.find("/CIDFontType 2"));
    if (limit) EXPECT_GT(sfnts.size(), 10u);
    for (const std::string &s : sfnts) {
      EXPECT_EQ(s.size() % 2, 1u);
      EXPECT_LE(s.size(), (limit ? limit : veldris::fonts::kSfntsLimit) + 1);
    }
    // The texts read back, the filler off the page aside.
    std::vector<std::string> lines, read = read_back(b)[1];
    for (const std::string &line : read)
      if (line.find(squeezed(filler.substr(0, 20))) == std::string::npos) lines.push_back(line);
    ASSERT_GE(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i], squeezed(kLines[i]));
  }
}

// Chinese, Japanese and Korean in CJK fonts, a text of 300 distinct
// ideographs on the second page: the interpreter's reader and pdftotext
// give the texts back, the interpreter substitutes no font, and every font
// of the PDF is embedded, a subset, with its characters.
TEST(CidFontRender, CjkTextsReadBack) {
  NEED_CJK_FONTS();
  const char *font = ps_font_load(test::kDroid, 0);
  ASSERT_NE(font, nullptr) << ps_error;
  std::vector<std::string> texts;
  for (const CjkText &t : kCjk) texts.push_back(t.text);
  std::string many = characters(font, 0x4E00, 300);
  std::string written = test::whole_document(1, [&] {
    for (int page = 0; page < 2; ++page) {
      ps_page_comment(nullptr);
      double y = 740;
      for (const CjkText &t : kCjk) {
        ps_font(ps_font_load(t.font, 0), 12, 0);
        ps_text(36, y -= 30, 'l', t.text);
      }
      if (page == 0) {
        ps_end_page();
        continue;
      }
      // Small, to fit the page.
      ps_font(font, 1.8, 0);
      ps_text(36, y -= 20, 'l', many.c_str());
    }
  });
  EXPECT_NE(written.find("/CIDFontType 2"), std::string::npos);
  test::TempDir dir;
  std::string path = saved(dir, "cjk.ps", written);
  test::Outcome run = test::ghostscript(path);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Substituting"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  std::map<int, std::vector<std::string>> read = read_back(path);
  ASSERT_EQ(read.size(), 2u);
  for (int page = 1; page <= 2; ++page) {
    ASSERT_GE(read[page].size(), 3u) << page;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(read[page][i], squeezed(texts[i])) << page;
  }
  std::string rest;
  for (std::size_t i = 3; i < read[2].size(); ++i) rest += read[2][i];
  EXPECT_EQ(rest, many);

  ASSERT_EQ(test::run({"ps2pdf", path, dir.file("cjk.pdf")}).status, 0);
  test::Outcome text = test::run({"pdftotext", dir.file("cjk.pdf"), "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::string extracted = squeezed(text.out);
  for (const std::string &t : texts) EXPECT_NE(extracted.find(squeezed(t)), std::string::npos) << t;
  EXPECT_NE(extracted.find(many), std::string::npos);
  test::Outcome fonts = test::run({"pdffonts", dir.file("cjk.pdf")});
  ASSERT_EQ(fonts.status, 0) << fonts.err;
  EXPECT_NE(fonts.out.find("CID TrueType"), std::string::npos) << fonts.out;
  int rows = 0;
  for (const std::string &row : test::split_lines(fonts.out)) {
    if (row.find("DroidSansFallback") == std::string::npos &&
        row.find("NanumGothic") == std::string::npos)
      continue;
    ++rows;
    EXPECT_NE(row.find("yes yes yes"), std::string::npos) << row;
  }
  EXPECT_GT(rows, 1);
}

// A three-page document of mixed scripts, CID-keyed and Type 42 instances
// on each: a page taken out alone, and the pages in reverse order, print
// and read back as in the whole document.
TEST(CidFontRender, MixedScriptPagesPrintAlone) {
  NEED_DEJAVU();
  NEED_CJK_FONTS();
  const char *latin = ps_font_load(test::kDejaVu, 0), *cjk = ps_font_load(test::kDroid, 0);
  const char *korean = ps_font_load(test::kNanum, 0);
  std::string many = characters(cjk, 0x4E00 + 500, 280);
  std::string written = test::whole_document(1, [&] {
    for (int page = 0; page < 3; ++page) {
      ps_page_comment(nullptr);
      ps_font(latin, 14, 0);
      ps_text(72, 700, 'l', kLines[page]);
      ps_font(page == 2 ? korean : cjk, 12, 0);
      ps_text(72, 650, 'l', kCjk[page].text);
      ps_font(cjk, 12, 0);
      // Each page passes one-byte codes in the CJK font with a text of
      // its own, and goes on in the CID-keyed instance.
      ps_font(cjk, 2, 0);
      ps_text(72, 600, 'l', many.c_str());
      ps_text(72, 580, 'l', many.substr(0, 3 * 40).c_str());
      ps_font("Helvetica", 12, 0);
      ps_text(72, 400, 'l', "Helvetica between");
      ps_font(latin, 14, 0);
      ps_text(72, 350, 'l', (std::string(kLines[page]) + " ∑ ☺").c_str());
      if (page < 2) ps_end_page();
    }
  });
  test::TempDir dir;
  std::string path = saved(dir, "pages.ps", written);
  test::expect_three_pages_print_alone(path, dir);
}

// Memory refused at each of the library's allocations while a page turns
// CID-keyed: what is written prints, nothing is left half written.
TEST(CidFontRender, MemoryFailuresLeaveNothingHalfWritten) {
  NEED_DEJAVU();
  const char *font = ps_font_load(test::kDejaVu, 0);
  std::string filler = characters(font, 0x100, 280);
  auto write = [&] {
    return test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font, 14, 0);
      ps_text(72, 700, 'l', kLines[0]);
      ps_text(-5000, -5000, 'l', filler.c_str());
      ps_text(72, 650, 'l', kLines[1]);
    });
  };
  test::expect_prints_with_each_allocation_refused(write);
}
