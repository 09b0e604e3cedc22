// Shaped texts in loaded fonts as the interpreter prints them and readers
// of the text take them back: scripts that join, reorder and run right to
// left, glyphs where HarfBuzz puts them, fallback fonts.
#include <gtest/gtest.h>

#include <hb.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "dejavu.h"
#include "ghostscript.h"
#include "literals.h"
#include "process.h"
#include "read_back.h"
#include "refused_allocations.h"
#include "veldris.h"

namespace {

using test::kDejaVu;

const char kDevanagari[] = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
const char kThai[] = "/usr/share/fonts/truetype/tlwg/Garuda.ttf";

// A font file's name for ps_font, or nullptr with the reason to skip.
const char *loaded(const char *path, std::string &why) {
  if (test::read_file(path).empty()) {
    why = std::string(path) + " is not installed";
    return nullptr;
  }
  const char *name = ps_font_load(path, 0);
  if (!name) why = std::string("cannot load ") + path;
  return name;
}

using test::utf8;

// A text without blanks, line ends and the marks of direction pdftotext
// puts around right-to-left lines, the character references of
// txtwrite's output read.
std::string squeezed(const std::string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "&#x") == 0 && s.find(';', i) != std::string::npos) {
      std::size_t end = s.find(';', i);
      out += utf8(static_cast<uint32_t>(std::stoul(s.substr(i + 3, end - i - 3), nullptr, 16)));
      i = end;
    } else if (s.compare(i, 2, "\xe2\x80") == 0 && i + 2 < s.size() &&
               static_cast<unsigned char>(s[i + 2]) >= 0xAA &&
               static_cast<unsigned char>(s[i + 2]) <= 0xAE) {
      i += 2;
    } else if (s[i] != ' ' && s[i] != '\n' && s[i] != '\f') {
      out += s[i];
    }
  }
  return out;
}

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  test::write_file(dir.file(name), text);
  return dir.file(name);
}

// The lines of the first page as the interpreter's text reader gives them,
// top first.  The reader gives a glyph that reads as nothing (a mark whose
// cluster's characters went to its other glyphs) as its code, a control
// character: left out.
std::vector<std::string> read_back(const std::string &path) {
  std::map<int, std::string> lines;
  for (const test::TextRun &run : test::text_runs(path))
    if (run.page == 1) lines[-static_cast<int>(run.y0)] += run.text;
  std::vector<std::string> out;
  for (auto &line : lines) {
    std::string text;
    for (char c : squeezed(line.second))
      if (static_cast<unsigned char>(c) >= 0x20) text += c;
    out.push_back(text);
  }
  return out;
}

// The text of a document through PDF, as pdftotext gives it.
std::string through_pdf(const test::TempDir &dir, const std::string &path) {
  test::Outcome pdf = test::run({"ps2pdf", path, dir.file("out.pdf")});
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  test::Outcome text = test::run({"pdftotext", dir.file("out.pdf"), "-"});
  EXPECT_EQ(text.status, 0) << text.err;
  return text.out;
}

// Each character's box as the interpreter's reader gives it at 1000 dots
// a point, by baseline from the top of the page: the left and right ends
// in points.
std::map<int, std::vector<std::pair<double, double>>> char_boxes(const std::string &path) {
  test::Outcome run = test::ghostscript(path, "txtwrite",
                                        {"-r72000", "-dTextFormat=0", "-sOutputFile=-"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<int, std::vector<std::pair<double, double>>> boxes;
  for (const std::string &line : test::split_lines(run.out)) {
    std::size_t at = line.find("<char bbox=\"");
    double left = 0, top = 0, right = 0;
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at + 12, "%lf %lf %lf", &left, &top, &right) != 3)
      continue;
    boxes[static_cast<int>(std::lround(top / 1000))].push_back({left / 1000, right / 1000});
  }
  return boxes;
}

struct Row {
  const char *font;  // the file
  const char *text;
  bool rtl;
};

}  // namespace

// Each script comes back from pdftotext as it was written, right to left
// too, and from the interpreter's reader, which gives right-to-left lines
// in the order they are seen; the interpreter reports no error and
// substitutes no font.
TEST(ShapingRender, ScriptsReadBack) {
  NEED_DEJAVU();
  const Row rows[] = {
      {kDejaVu, "Größe, café, naïve, Ærøskøbing, Łódź", false},
      {kDejaVu, "Καλημέρα κόσμε, ἀρχή", false},
      {kDejaVu, "Здравствуй, мир; Їжак", false},
      {kDejaVu, "office affine flow", false},
      {kDejaVu, "مرحبا بالعالم", true},
      {kDejaVu, "שלום עולם", true},
      {kDevanagari, "नमस्ते दुनिया हिन्दी स्त्री", false},
      {kThai, "สวัสดีชาวโลก น้ำ กำลัง", false},
  };
  std::vector<Row> used;
  std::vector<const char *> names;
  for (const Row &row : rows) {
    std::string why;
    if (const char *name = loaded(row.font, why)) {
      used.push_back(row);
      names.push_back(name);
    } else {
      std::printf("skipping \"%s\": %s\n", row.text, why.c_str());
    }
  }
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    double y = 760;
    for (std::size_t i = 0; i < used.size(); ++i) {
      ps_font(names[i], 16, 0);
      ps_text(40, y -= 36, 'l', used[i].text);
    }
  });
  test::TempDir dir;
  std::string path = saved(dir, "scripts.ps", document);
  test::Outcome run = test::ghostscript(path);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Substituting"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
  std::vector<std::string> lines = read_back(path);
  ASSERT_EQ(lines.size(), used.size());
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used[i].rtl) EXPECT_EQ(lines[i], squeezed(used[i].text));
  std::vector<std::string> extracted = test::split_lines(through_pdf(dir, path));
  std::vector<std::string> nonblank;
  for (const std::string &line : extracted)
    if (!squeezed(line).empty()) nonblank.push_back(squeezed(line));
  ASSERT_EQ(nonblank.size(), used.size());
  for (std::size_t i = 0; i < used.size(); ++i) EXPECT_EQ(nonblank[i], squeezed(used[i].text));
}

// Where the interpreter puts each glyph of texts that kern and join
// letters is where HarfBuzz puts it, within 0.01 pt; with shaping off the
// same texts are set glyph by glyph, with the text procedures.
TEST(ShapingRender, GlyphsWhereHarfBuzzPutsThem) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  const char *const texts[] = {"AVATAR Wave To", "office affine fly", "Tr. P. Va; LT \"Yo\"",
                               "The quick brown fox jumps over the lazy dog"};
  const double size = 12, x = 72, y0 = 700;
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, size, 0);
    for (int i = 0; i < 4; ++i) ps_text(x, y0 - 30 * i, 'l', texts[i]);
  });
  // Both forms: every place given, and pieces at their own advances, whose
  // ASCII reads as itself.
  EXPECT_NE(document.find("] xshow"), std::string::npos);
  EXPECT_NE(document.find("(x jumps over the lazy dog) show"), std::string::npos) << document;
  test::TempDir dir;
  std::string path = saved(dir, "kerning.ps", document);
  std::map<int, std::vector<double>> starts;  // by baseline, from the top
  for (auto &line : char_boxes(path))
    for (auto &box : line.second) starts[line.first].push_back(box.first);
  ASSERT_EQ(starts.size(), 4u);
  hb_blob_t *blob = hb_blob_create_from_file(kDejaVu);
  hb_face_t *face = hb_face_create(blob, 0);
  hb_font_t *hb = hb_font_create(face);
  double scale = size / hb_face_get_upem(face);
  auto line = starts.begin();
  int kerned = 0;
  for (const char *text : texts) {
    hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hb, buffer, nullptr, 0);
    unsigned n;
    hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &n);
    hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, &n);
    const std::vector<double> &got = line++->second;
    // A ligature reads as its characters, all at the glyph's place.
    std::size_t k = 0;
    double pen = 0;
    for (unsigned i = 0; i < n; ++i) {
      unsigned length = (i + 1 < n ? info[i + 1].cluster : std::strlen(text)) - info[i].cluster;
      ASSERT_LT(k, got.size()) << text;
      EXPECT_NEAR(got[k], x + (pen + pos[i].x_offset) * scale, 0.01) << text << " glyph " << i;
      if (pos[i].x_advance != hb_font_get_glyph_h_advance(hb, info[i].codepoint)) ++kerned;
      pen += pos[i].x_advance;
      k += length;
    }
    EXPECT_EQ(k, got.size()) << text;
    hb_buffer_destroy(buffer);
  }
  EXPECT_GT(kerned, 5);  // the table does kern
  hb_font_destroy(hb);
  hb_face_destroy(face);
  hb_blob_destroy(blob);

  ps_set_shaping(0);
  std::string plain = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, size, 0);
    ps_text(x, y0, 'l', texts[0]);
  });
  double unkerned = ps_text_width(font, size, texts[0]);
  ps_set_shaping(1);
  EXPECT_EQ(plain.find("xshow"), std::string::npos);
  EXPECT_NE(plain.find("(AVATAR Wave To)  72.000 700.000 l} stopped"), std::string::npos) << plain;
  EXPECT_GT(unkerned, ps_text_width(font, size, texts[0]) + 0.5);
  // The same calls give the same document again.
  EXPECT_EQ(document, test::whole_document(1, [&] {
              ps_page_comment(nullptr);
              ps_font(font, size, 0);
              for (int i = 0; i < 4; ++i) ps_text(x, y0 - 30 * i, 'l', texts[i]);
            }));
}

// Glyphs the interpreter's TrueType rasterizer cannot draw (squeezed to
// less than a thousandth of a point by the matrix, by a text squeezed into
// its width, or in a loop's later passes) leave the document printable,
// shaped or not, and so does a text of a standard font's procedures that a
// loop runs with the loaded font's name current.
TEST(ShapingRender, SqueezedGlyphsLeaveTheDocumentPrintable) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  for (int shaped : {0, 1}) {
    ps_set_shaping(shaped);
    std::string document = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font, 200, 0.0004);
      ps_text(72, 700, 'r', "squeezed flat");
      ps_moveto(72, 650);
      ps_show("squeezed flat");
      ps_font(font, 72, 72);
      ps_text_rotfit(300, 400, 'c', 0.005, -342.6, "into no width");
      ps_font("Courier", 12, 0);
      ps_repeat(100, 100, 3, 0, 10, 10, 1, 1);
      ps_text_fit(0, 0, 'l', 100, "Courier at first");
      ps_font(font, 200, 0.0004);
      ps_end_repeat();
    });
    ps_set_shaping(1);
    EXPECT_EQ(test::render_errors_of_text(document), "") << "shaped " << shaped;
  }
  // A matrix that a change of precision wrote as singular: the text is
  // refused, nothing written, as in a standard font.
  std::string refused;
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 0.4, 0);
    ps_set_precision(0);
    test::captured += "%mark\n";
    EXPECT_EQ(ps_text(100, 100, 'l', "tiny"), 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
    refused = test::captured.substr(test::captured.find("%mark\n") + 6);
    ps_set_precision(3);
  });
  EXPECT_EQ(refused, "");
  EXPECT_EQ(test::render_errors_of_text(document), "");
}

// A glyph that moves up or down is shown with xyshow; shaped documents are
// of Level 2 and 7-bit text.
TEST(ShapingRender, MarksMoveUpWithXyshowAtLevel2) {
  NEED_DEJAVU();
  std::string why;
  const char *deva = loaded(kDevanagari, why);
  if (!deva) GTEST_SKIP() << why;
  const char *font = ps_font_load(kDejaVu, 0);
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    // Marks stacked on a letter.
    ps_text(72, 700, 'c', "A\xcc\x81\xcc\x81 \xe1\xba\xa0\xcc\x82 \xd8\xa8\xd9\x8e\xd9\x91");
    ps_font(deva, 14, 0);
    ps_text_rot(300, 400, 'r', 30, "\xe0\xa4\x95\xe0\xa4\xbf\xe0\xa4\xa4\xe0\xa4\xbe\xe0\xa4\xac");
    ps_moveto(72, 300);
    ps_show("\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80");
    ps_newpath();
    ps_moveto(72, 250);
    ps_charpath("\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x8d\xe0\xa4\xb0\xe0\xa5\x80", 0);
    ps_fill();
  });
  EXPECT_NE(document.find("] xyshow"), std::string::npos);
  EXPECT_EQ(test::render_errors_of_text(document), "");
  for (char c : document)
    ASSERT_TRUE(c == '\n' || c == '\t' || c == '\x04' || (c >= ' ' && c < 0x7f)) << static_cast<int>(c);
  for (const char *op : {"CIDFont", "FontSetInit", "StartData", "shfill", "setsmoothness",
                         "addglyph", "findcolorrendering", "GDBytes"})
    EXPECT_EQ(document.find(op), std::string::npos) << op;
}

// Characters the font lacks come from the fallbacks named for it, in
// order, and with the search on from a font fontconfig finds; without
// either they are the replacement glyph, counted.
TEST(ShapingRender, FallbackFonts) {
  NEED_DEJAVU();
  std::string why;
  const char *deva = loaded(kDevanagari, why);
  if (!deva) GTEST_SKIP() << why;
  const char *font = ps_font_load(kDejaVu, 0);
  const char *text = "Hello \xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87 world";
  const char *thai = "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5";
  EXPECT_EQ(ps_font_fallback(font, "Helvetica"), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(ps_font_fallback(font, font), 0);
  EXPECT_EQ(ps_font_fallback("nope", deva), 0);

  auto page = [&](const char *t) {
    long replaced = 0;
    std::string document = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font(font, 14, 0);
      ps_text(300, 700, 'c', t);
      replaced = ps_replaced_chars();
    });
    return std::make_pair(document, replaced);
  };
  auto without = page(text);
  EXPECT_EQ(without.second, 6);
  EXPECT_EQ(ps_missing_chars(font, text), 6);
  ASSERT_EQ(ps_font_fallback(font, deva), 1);
  auto with = page(text);
  EXPECT_EQ(with.second, 0);
  EXPECT_EQ(ps_missing_chars(font, text), 0);
  EXPECT_NE(with.first.find("/Lohit-Devanagari-E"), std::string::npos);
  double width = ps_text_width(font, 14, text);
  test::TempDir dir;
  std::string path = saved(dir, "fallback.ps", with.first);
  ASSERT_EQ(test::render_errors(path), "");
  EXPECT_EQ(squeezed(through_pdf(dir, path)), squeezed(text));
  // Centred on its whole width, both fonts' glyphs.
  std::vector<test::TextRun> runs = test::text_runs(path);
  ASSERT_FALSE(runs.empty());
  EXPECT_NEAR(runs.front().x0, 300 - width / 2, 1);
  EXPECT_NEAR(runs.back().x1, 300 + width / 2, 1);
  ASSERT_EQ(ps_font_fallback(font, nullptr), 1);
  EXPECT_EQ(page(text).second, 6);

  // The search: the font fontconfig prefers for Thai.
  if (!ps_set_font_search(1)) GTEST_SKIP() << "built without fontconfig";
  auto searched = page(thai);
  EXPECT_EQ(ps_missing_chars(font, thai), searched.second);
  ps_set_font_search(0);
  if (searched.second) GTEST_SKIP() << "no TrueType font with Thai installed";
  path = saved(dir, "searched.ps", searched.first);
  ASSERT_EQ(test::render_errors(path), "");
  EXPECT_EQ(squeezed(through_pdf(dir, path)), squeezed(thai));
  EXPECT_EQ(page(thai).second, 6);  // the search is off again
}

// A text set again in one document is set as the settings are now: a
// fallback named, then left out, and shaping turned off between its lines.
TEST(ShapingRender, ATextSetAgainFollowsTheSettings) {
  NEED_DEJAVU();
  std::string why;
  const char *deva = loaded(kDevanagari, why);
  if (!deva) GTEST_SKIP() << why;
  const char *font = ps_font_load(kDejaVu, 0);
  const char *text = "Hello \xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87 AVATAR";
  std::vector<long> replaced;
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    auto line = [&](double y) {
      long before = ps_replaced_chars();
      ps_text(72, y, 'l', text);
      replaced.push_back(ps_replaced_chars() - before);
    };
    line(700);
    ps_font_fallback(font, deva);
    line(680);
    ps_set_shaping(0);
    line(660);
    ps_set_shaping(1);
    ps_font_fallback(font, nullptr);
    line(640);
  });
  ps_set_shaping(1);
  EXPECT_EQ(replaced, (std::vector<long>{6, 0, 0, 6}));
  std::vector<std::string> lines;
  // The texts' lines, each from its start ("gs", or for the unshaped one
  // "currentfont") to its end, unfolded: shaped ones guarded by the page's
  // Ug, the unshaped one by its own stopped context.
  for (std::size_t end = 0;; ++end) {
    std::size_t ug = document.find("} Ug", end), stopped = document.find("} stopped", end);
    end = std::min(ug, stopped);
    if (end == std::string::npos) break;
    std::size_t start = document.rfind("\ngs ", end);
    std::size_t font = document.rfind("\ncurrentfont", end);
    if (start == std::string::npos || (font != std::string::npos && font > start)) start = font;
    lines.push_back(test::unfolded(document.substr(start + 1, end - start)));
  }
  ASSERT_EQ(lines.size(), 4u) << document;
  EXPECT_EQ(lines[0].find("Lohit"), std::string::npos);
  EXPECT_NE(lines[1].find("/Lohit-Devanagari-E"), std::string::npos);
  // Unshaped, the Latin run keeps its glyphs' own advances: "AV" is not
  // kerned.
  EXPECT_NE(lines[2], lines[1]);
  EXPECT_EQ(lines[3].find("Lohit"), std::string::npos);
  test::TempDir dir;
  ASSERT_EQ(test::render_errors(saved(dir, "again.ps", document)), "");
}

// Paragraphs in a loaded font, shaped: justified lines end flush at the
// right edge, right-aligned ones there too, and the words read back.
TEST(ShapingRender, ParagraphsInALoadedFont) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  const char *const texts[] = {
      "Pchnąć w tę łódź jeża lub ośm skrzyń fig. Zażółć gęślą jaźń, pchnąć w tę łódź. AVATAR office.",
      "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία, ξεσκεπάζω την ψυχοφθόρα βδελυγμία τώρα.",
      "Съешь же ещё этих мягких французских булок, да выпей чаю, съешь же ещё.",
  };
  test::TempDir dir;
  for (int alignment : {'j', 'r'}) {
    for (const char *text : texts) {
      std::string document = test::whole_document(1, [&] {
        ps_page_comment(nullptr);
        ps_paragraph(font, 12, 12, 72, 700, 14, 250, alignment, text);
      });
      std::string path = saved(dir, "paragraph.ps", document);
      ASSERT_EQ(test::render_errors(path), "") << text;
      auto lines = char_boxes(path);
      ASSERT_GE(lines.size(), 3u) << text;
      int n = 0;
      for (auto &line : lines) {
        bool last = ++n == static_cast<int>(lines.size());
        EXPECT_NEAR(line.first, 792 - 700 + 14 * n, 0.01) << text;
        if (alignment == 'j') EXPECT_NEAR(line.second.front().first, 72, 0.5) << text;
        if (last && alignment == 'j') EXPECT_LT(line.second.back().second, 249) << text;
        else EXPECT_NEAR(line.second.back().second, 250, 0.5) << text << ", line " << n;
      }
      EXPECT_EQ(squeezed(through_pdf(dir, path)), squeezed(text));
    }
  }
}

// "Barev", which DejaVu Sans has and the standard fonts lack.
#define ARMENIAN "\xd4\xb2\xd5\xa1\xd6\x80\xd5\xa5\xd6\x82"

// A standard font's fallbacks show the characters it lacks; its own stay
// in it, as they are written without fallbacks, and each text call places
// the whole as it places a text of the standard font alone.
TEST(ShapingRender, StandardFontsFallBackToLoadedFonts) {
  NEED_DEJAVU();
  const char *sans = ps_font_load(kDejaVu, 0);
  EXPECT_EQ(ps_font_fallback("Helvetica", "Courier"), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(ps_font_fallback("NoSuchFont", sans), 0);
  EXPECT_EQ(ps_font_fallback(nullptr, sans), 0);
  ASSERT_EQ(ps_font_fallback("Helvetica", nullptr), 1);

  // Armenian in DejaVu Sans, the rest Helvetica's.
  const std::string text = "Hello " ARMENIAN " 2 " ARMENIAN "!";
  const std::string own = "Gr\xc3\xbc\xc3\x9f" "e, \xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1";
  struct Call {
    const char *name;
    void (*write)(const char *);
    int align;  // where txtwrite must find the text: 'l' from 300, 'r' to it, 'c' around it
  };
  const Call calls[] = {
      {"left", [](const char *t) { ps_text(300, 700, 'l', t); }, 'l'},
      {"centred", [](const char *t) { ps_text(300, 700, 'c', t); }, 'c'},
      {"right", [](const char *t) { ps_text(300, 700, 'r', t); }, 'r'},
      {"squeezed", [](const char *t) { ps_text_fit(300, 700, 'r', 60, t); }, 0},
      {"turned", [](const char *t) { ps_text_rot(300, 700, 'l', 30, t); }, 0},
      {"shown", [](const char *t) { ps_moveto(300, 700), ps_show(t), ps_show(" end"); }, 0},
      {"outline", [](const char *t) { ps_moveto(300, 700), ps_charpath(t, 0), ps_stroke(); }, 0},
  };
  test::TempDir dir;
  auto document = [&](const Call &call, const std::string &t, long *replaced) {
    return test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_font("Helvetica", 14, 0);
      call.write(t.c_str());
      if (replaced) *replaced = ps_replaced_chars();
    });
  };
  {
    // What follows a text's first loaded piece is cut as the rest: its
    // ASCII letters are Helvetica's.
    ASSERT_EQ(ps_font_fallback("Helvetica", sans), 1);
    EXPECT_DOUBLE_EQ(ps_text_width("Helvetica", 10, "\xd4\xb1 abc"),
                     ps_text_width(sans, 10, "\xd4\xb1") + ps_text_width("Helvetica", 10, " abc"));
    ps_font_fallback("Helvetica", nullptr);
  }
  for (const Call &call : calls) {
    long replaced = -1;
    std::string before = document(call, text, &replaced), own_before = document(call, own, nullptr);
    EXPECT_EQ(replaced, 10) << call.name;
    ASSERT_EQ(ps_font_fallback("Helvetica", sans), 1);
    std::string with = document(call, text, &replaced);
    EXPECT_EQ(replaced, 0) << call.name;
    EXPECT_EQ(document(call, own, nullptr), own_before) << call.name;
    double width = ps_text_width("Helvetica", 14, text.c_str());
    ps_font_fallback("Helvetica", nullptr);
    EXPECT_EQ(document(call, text, nullptr), before) << call.name;

    std::string path = saved(dir, "mixed.ps", with);
    ASSERT_EQ(test::render_errors(path), "") << call.name;
    // pdftotext takes a turned line apart, a standard font's alone too.
    if (std::string(call.name) == "outline" || std::string(call.name) == "turned") continue;
    std::string back = squeezed(through_pdf(dir, path));
    EXPECT_EQ(back, squeezed(text + (call.name == std::string("shown") ? " end" : ""))) << call.name;
    if (!call.align) continue;
    std::vector<test::TextRun> runs = test::text_runs(path);
    ASSERT_FALSE(runs.empty());
    double left = runs.front().x0, right = runs.front().x1;
    for (const test::TextRun &run : runs) left = std::fmin(left, run.x0), right = std::fmax(right, run.x1);
    double start = call.align == 'l' ? 300 : call.align == 'c' ? 300 - width / 2 : 300 - width;
    EXPECT_NEAR(left, start, 1) << call.name;
    EXPECT_NEAR(right, start + width, 1) << call.name;
  }
  // Measured as the pieces show: Helvetica's own advances and the shaped
  // Armenian, digit and blanks with it.
  ASSERT_EQ(ps_font_fallback("Helvetica", sans), 1);
  const std::string middle = text.substr(6, text.size() - 7);
  EXPECT_NEAR(ps_text_width("Helvetica", 10, text.c_str()),
              ps_text_width("Helvetica", 10, "Hello !") + ps_text_width(sans, 10, middle.c_str()), 1e-9);
  EXPECT_EQ(ps_missing_chars("Helvetica", text.c_str()), 0);
  EXPECT_EQ(ps_missing_chars("Helvetica", "\xe6\x9d\xb1"), ps_missing_chars(sans, "\xe6\x9d\xb1"));
  EXPECT_EQ(ps_missing_chars("Times-Roman", text.c_str()), 10);  // a list of its own

  // A Hebrew phrase, its blanks and digit with it, is set right to left
  // as a whole: the reader sees its words swapped.
  const char *hebrew = "Shalom \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 2 \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d!";
  std::string path = saved(dir, "hebrew.ps", document(calls[0], hebrew, nullptr));
  ASSERT_EQ(test::render_errors(path), "");
  std::vector<std::string> seen = read_back(path);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Shalom\xd7\x9d\xd7\x9c\xd7\x95\xd7\xa2" "2\xd7\x9d\xd7\x95\xd7\x9c\xd7\xa9!");
  // A phrase of one direction only: Armenian after Hebrew in the same
  // fallback font still follows it to the right.
  path = saved(dir, "directions.ps",
               document(calls[0], "Shalom \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d " ARMENIAN "!", nullptr));
  ASSERT_EQ(test::render_errors(path), "");
  seen = read_back(path);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Shalom\xd7\x9d\xd7\x95\xd7\x9c\xd7\xa9" ARMENIAN "!");
  // The lists are the thread's: another thread's Helvetica has none.
  long elsewhere = -1;
  std::thread other([&] { elsewhere = ps_missing_chars("Helvetica", text.c_str()); });
  other.join();
  EXPECT_EQ(elsewhere, 10);
  ps_font_fallback("Helvetica", nullptr);
  EXPECT_EQ(ps_missing_chars("Helvetica", text.c_str()), 10);
}

// A paragraph with pieces in a loaded font is set on the host: justified
// lines end flush at the right edge; pages declared and shown alone print
// alone; refused allocations leave nothing half written.
TEST(ShapingRender, StandardFontsFallbacksInParagraphsAndPages) {
  NEED_DEJAVU();
  const char *sans = ps_font_load(kDejaVu, 0);
  ASSERT_EQ(ps_font_fallback("Times-Roman", sans), 1);
  const char *text =
      "The sign over the door reads \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d "
      "and the one by the stairs \xce\x93\xce\xb5\xce\xb9\xce\xb1 \xe2\x86\x92 \xe2\x8a\x95 "
      ARMENIAN ", for visitors who come in every morning before the office opens.";
  test::TempDir dir;
  for (int alignment : {'j', 'r'}) {
    std::string document = test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_paragraph("Times-Roman", 12, 12, 72, 700, 14, 250, alignment, text);
    });
    std::string path = saved(dir, "paragraph.ps", document);
    ASSERT_EQ(test::render_errors(path), "");
    auto lines = char_boxes(path);
    ASSERT_GE(lines.size(), 3u);
    int n = 0;
    for (auto &line : lines) {
      bool last = ++n == static_cast<int>(lines.size());
      EXPECT_NEAR(line.first, 792 - 700 + 14 * n, 0.01);
      if (alignment == 'j') EXPECT_NEAR(line.second.front().first, 72, 0.5);
      if (last && alignment == 'j') EXPECT_LT(line.second.back().second, 249);
      else EXPECT_NEAR(line.second.back().second, 250, 0.5) << "line " << n;
    }
    EXPECT_EQ(squeezed(through_pdf(dir, path)), squeezed(text));
  }
  // Three pages, the first declared before them: each prints alone.
  const char *pages[] = {"Page \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d one", "Page " ARMENIAN " two",
                         "Page \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d " ARMENIAN " three"};
  auto three = [&] {
    return test::whole_document(1, [&] {
      ps_font("Times-Roman", 12, 0);
      ps_declare_text(pages[0]);
      for (const char *page : pages) {
        if (page != pages[0]) ps_end_page();
        ps_page_comment(nullptr);
        ps_font("Times-Roman", 12, 0);
        ps_text(72, 700, 'l', page);
      }
    });
  };
  std::string path = saved(dir, "pages.ps", three());
  test::expect_three_pages_print_alone(path, dir);
  test::expect_prints_with_each_allocation_refused(three);
  ps_font_fallback("Times-Roman", nullptr);
}

// In the line printer a fallback font's piece keeps to the columns of its
// characters, squeezed into them (Armenian) or padded (Hebrew), so that
// what follows stands in its column, compact lines too.
TEST(ShapingRender, StandardFontsFallbacksKeepTheLinePrintersColumns) {
  NEED_DEJAVU();
  const struct {
    const char *text;
    long columns;
  } counts[] = {{"abc", 3}, {"\xe6\x9d\xb1\xe4\xba\xac", 4}, {"a\xe2\x80\x8b" "b", 2},
                {ARMENIAN, 5}, {"\xf0\x9f\x98\x80", 2}, {"", 0},
                // Marks over the character before them: a decomposed "é",
                // a pointed shin, Devanagari's virama, a voiced kana.
                {"e\xcc\x81", 1}, {"\xd7\xa9\xd6\xb8", 1}, {"\xe0\xa4\x95\xe0\xa5\x8d", 1},
                {"\xe3\x81\x8b\xe3\x82\x99", 2}};
  for (const auto &c : counts) EXPECT_EQ(ps_text_columns(c.text), c.columns) << c.text;
  EXPECT_EQ(ps_text_columns(nullptr), -1);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);

  const char *sans = ps_font_load(kDejaVu, 0);
  ASSERT_EQ(ps_font_fallback("Courier", sans), 1);
  const char *lines[] = {"ab " ARMENIAN " |", "ab \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d  |",
                         "ab       |", "ab e\xcc\x81     |"};
  test::TempDir dir;
  for (int compact : {0, 1}) {
    std::string document = test::whole_document(1, [&] {
      ps_lp_set_compact(compact);
      ps_page_comment(nullptr);
      ps_lp_init_default();
      for (const char *line : lines) ps_lp_print('l', line);
      ps_lp_end(1);
      ps_lp_set_compact(0);
    });
    std::string path = saved(dir, "listing.ps", document);
    ASSERT_EQ(test::render_errors(path), "");
    int bars = 0;
    for (const test::TextRun &run : test::text_runs(path)) {
      std::size_t bar = run.text.find('|');
      if (bar == std::string::npos) continue;
      ++bars;
      // Courier 12: columns of 7.2 points from 72; the bar in column 9
      // (the reader gives whole points).
      EXPECT_NEAR(run.x0 + 7.2 * static_cast<double>(bar), 72 + 9 * 7.2, 1)
          << run.text << " compact " << compact;
    }
    EXPECT_EQ(bars, 4);
    // pdftotext sets the Hebrew apart, in its own order.
    std::string back = squeezed(through_pdf(dir, path));
    EXPECT_NE(back.find(squeezed(lines[0])), std::string::npos) << back;
    EXPECT_NE(back.find("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), std::string::npos) << back;
  }
  // What memory lacks, a line leaves out whole: squeezed, padded and
  // right-aligned pieces alike.
  test::expect_prints_with_each_allocation_refused([&] {
    return test::whole_document(1, [&] {
      ps_page_comment(nullptr);
      ps_lp_init_default();
      for (const char *line : lines) ps_lp_print('l', line), ps_lp_print('r', line);
      ps_lp_end(1);
    });
  });
  ps_font_fallback("Courier", nullptr);
}
