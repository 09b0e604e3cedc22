// Texts in embedded fonts as the interpreter prints them: read back, drawn
// as the whole font draws them, page by page, and their size.
#include <gtest/gtest.h>

#include <hb.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "core/buffer.h"
#include "core/memory.h"
#include "fonts/embedded.h"
#include "fonts/sfnts.h"
#include "ghostscript.h"
#include "dejavu.h"
#include "process.h"
#include "read_back.h"
#include "refused_allocations.h"
#include "veldris.h"

namespace {

using test::kDejaVu;

// Texts of the scripts DejaVu Sans holds that need no shaping.
const char *const kTexts[] = {
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich",
    "Voix ambiguë d’un cœur qui, au zéphyr, préfère les jattes de kiwis",
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
    "Съешь же ещё этих мягких французских булок, да выпей чаю",
    "Բարեւ աշխարհ — გამარჯობა სამყაროვ",
    "The oﬃce’s ﬁle: 5 € ∑ √ ∞ ≤ ≥ ☺",
};

using test::read_back;
using test::squeezed;
using test::utf8;

std::string saved(const test::TempDir &dir, const std::string &name, const std::string &text) {
  test::write_file(dir.file(name), text);
  return dir.file(name);
}

std::string lines_document(const char *font, const std::vector<std::string> &texts) {
  return test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    double y = 740;
    for (const std::string &text : texts) ps_text(36, y -= 30, 'l', text.c_str());
  });
}

}  // namespace

// The texts come back from the interpreter's reader and, through PDF, from
// pdftotext; the interpreter substitutes no font.
TEST(EmbeddedRender, TextsReadBack) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  test::TempDir dir;
  std::string path = saved(dir, "texts.ps", lines_document(font, texts));
  test::Outcome run = test::ghostscript(path);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Substituting"), std::string::npos) << run.out;
  std::vector<std::string> read = read_back(path)[1];
  ASSERT_EQ(read.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(read[i], squeezed(texts[i]));

  test::Outcome pdf = test::run({"ps2pdf", path, dir.file("texts.pdf")});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  test::Outcome text = test::run({"pdftotext", "-layout", dir.file("texts.pdf"), "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::string extracted = squeezed(text.out);
  for (const std::string &t : texts) EXPECT_NE(extracted.find(squeezed(t)), std::string::npos) << t;
  // Each font of the PDF embedded, a subset, with its characters.
  test::Outcome fonts = test::run({"pdffonts", dir.file("texts.pdf")});
  ASSERT_EQ(fonts.status, 0) << fonts.err;
  std::vector<std::string> rows = test::split_lines(fonts.out);
  ASSERT_GT(rows.size(), 2u) << fonts.out;
  for (std::size_t i = 2; i < rows.size(); ++i) {
    if (rows[i].find("DejaVuSans") == std::string::npos) continue;
    EXPECT_NE(rows[i].find("yes yes yes"), std::string::npos) << rows[i];
  }
  EXPECT_NE(fonts.out.find("DejaVuSans-E"), std::string::npos) << fonts.out;
}

// The subset draws what the whole font draws: the same texts shown in the
// font file made a Type 42 font whole, and in the library's subsets, also
// cut into strings of 240 bytes.
TEST(EmbeddedRender, SubsetsDrawAsTheWholeFont) {
  NEED_DEJAVU();
  const char *name = ps_font_load(kDejaVu, 0);
  veldris::fonts::EmbeddedFont *font = veldris::fonts::find_embedded(name);
  // The reference: each character by the name of its glyph in the file,
  // at a code of its own, shown as the library shows its texts.
  std::map<uint32_t, int> codes;
  std::string encoding = "[/.notdef", charstrings = "/.notdef 0", body;
  int y = 740;
  for (const char *text : kTexts) {
    // The library's texts start at a point locked to the device's pixels.
    body += "36 " + std::to_string(y -= 30) + " tf moveto <";
    std::string s = text;
    for (std::size_t i = 0; i < s.size();) {
      uint32_t c = static_cast<unsigned char>(s[i]);
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      if (extra) c &= 0x3F >> extra;
      for (int k = 1; k <= extra; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += 1 + extra;
      if (!codes.count(c)) {
        int code = static_cast<int>(codes.size()) + 1;
        codes[c] = code;
        char glyph[16];
        std::snprintf(glyph, sizeof glyph, "/g%X", c);
        encoding += std::string(" ") + glyph;
        charstrings += std::string(" ") + glyph + " " +
                       std::to_string(veldris::fonts::embedded_glyph(*font, c));
      }
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", codes[c]);
      body += hex;
    }
    body += "> show\n";
  }
  EXPECT_LT(codes.size(), 256u);
  encoding += " " + std::to_string(255 - codes.size()) + " {/.notdef} repeat]";
  std::string prefix = "%!PS\n/Whole << /FontType 42 /FontMatrix [1 0 0 1 0 0] /FontBBox [0 0 1 1]"
                          " /PaintType 0 /Encoding " + encoding + " /CharStrings << " + charstrings;
  std::string suffix = "/rd {.25 sub round .25 add} bind def\n"
                       "/tf {transform rd exch rd exch itransform} bind def\n"
                       "/Whole findfont 14 scalefont setfont\n" + body + "showpage\n";
  test::TempDir dir;
  // The whole font as a Type 42 font.
  auto whole_raster = [&] {
    hb_face_t *face = static_cast<hb_face_t *>(font->face);
    std::vector<veldris::fonts::SfntTable> tables;
    std::vector<hb_blob_t *> blobs;
    for (const char *t : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
      hb_blob_t *blob = hb_face_reference_table(face, HB_TAG(t[0], t[1], t[2], t[3]));
      unsigned length;
      const char *data = hb_blob_get_data(blob, &length);
      blobs.push_back(blob);
      tables.push_back({HB_TAG(t[0], t[1], t[2], t[3]), reinterpret_cast<const uint8_t *>(data), length});
    }
    veldris::Buffer sfnts;
    EXPECT_TRUE(veldris::fonts::put_sfnts(sfnts, tables.data(), static_cast<int>(tables.size())));
    for (hb_blob_t *blob : blobs) hb_blob_destroy(blob);
    std::string reference = prefix + " >> /sfnts " + sfnts.c_str() + " >> definefont pop\n" + suffix;
    std::string path = saved(dir, "whole.ps", reference);
    EXPECT_EQ(test::render_errors(path), "");
    test::Raster whole = test::raster(path, 72);
    EXPECT_NE(std::count(whole.bits.begin(), whole.bits.end(), 1), 0);
    return whole;
  };
  test::Raster whole = whole_raster();
  // Strings of 1400 bytes hold the longest hinting table and cut "glyf";
  // strings of 900 cannot hold the hinting tables: the subsets go without
  // them, and print.
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  // Glyph by glyph, as the reference shows them.
  ps_set_shaping(0);
  for (std::size_t limit : {std::size_t{0}, std::size_t{1400}, std::size_t{900}}) {
    veldris::fonts::sfnts_limit_for_tests = limit;
    std::string document = lines_document(name, texts);
    veldris::fonts::sfnts_limit_for_tests = 0;
    std::string path = saved(dir, "subset.ps", document);
    ASSERT_EQ(test::render_errors(path), "") << "limit " << limit;
    test::Raster subset = test::raster(path, 72);
    if (limit == 900) {
      EXPECT_EQ(read_back(path)[1].size(), texts.size());
    } else {
      EXPECT_EQ(subset.bits, whole.bits) << "limit " << limit;
    }
    if (limit == 1400) EXPECT_GT(std::count(document.begin(), document.end(), '<'), 60);
  }
  ps_set_shaping(1);
}

// Each page carries the subsets it uses: pages taken out alone print and
// read back as in the whole document, in either order.
TEST(EmbeddedRender, EachPagePrintsAlone) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  const char *const pages[] = {kTexts[0], kTexts[2], kTexts[3]};
  std::string document = test::whole_document(1, [&] {
    for (const char *text : pages) {
      ps_page_comment(nullptr);
      ps_font(font, 16, 0);
      ps_text(72, 700, 'l', text);
      ps_font("Helvetica", 12, 0);
      ps_text(72, 650, 'l', "Helvetica between");
      ps_font(font, 16, 0);
      ps_text(72, 600, 'l', (std::string(text) + " ∑ ☺").c_str());
      if (text != pages[2]) ps_end_page();
    }
  });
  test::TempDir dir;
  std::string path = saved(dir, "pages.ps", document);
  test::Outcome dump = test::run({"epstool", "--dump", path});
  EXPECT_EQ(dump.out.find("doesn't match"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("pages 3\n"), std::string::npos) << dump.out;
  test::expect_three_pages_print_alone(path, dir);
}

// The lines of a declared text are shaped each on its own, as the pages
// show them: a mark that begins a line does not join the letter that ends
// the line before, and the page that shows both apart defines nothing.
TEST(EmbeddedRender, DeclaredLinesAreShapedEachOnItsOwn) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::string document = test::whole_document(1, [&] {
    ps_font(font, 14, 0);
    EXPECT_EQ(ps_declare_text("a\n\xcc\x81\nV\nA"), 1);
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    for (const char *text : {"a", "\xcc\x81", "V", "A"}) ps_text(72, 700, 'l', text);
  });
  EXPECT_EQ(document.find("FontType 42", document.find("%%Page:")), std::string::npos);
  test::TempDir dir;
  EXPECT_EQ(test::render_errors(saved(dir, "lines.ps", document)), "");
}

// A text declared before the first page defines its glyphs once, in the
// set-up: pages that show only those define nothing, a page that shows
// more defines its own instance, and each still prints alone.  Declared on
// a page, the text defines its instance there; the next document begins
// without the set-up's.
TEST(EmbeddedRender, DeclaredTextsAreDefinedOnceInTheSetUp) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  enum Declared { kNot, kBeforeThePages, kOnThePage };
  auto write = [&](Declared declared) {
    return test::whole_document(1, [&] {
      ps_font(font, 14, 0);
      std::string both = std::string(kTexts[0]) + kTexts[2];
      if (declared == kBeforeThePages) EXPECT_EQ(ps_declare_text(both.c_str()), 1);
      for (int page = 0; page < 3; ++page) {
        ps_page_comment(nullptr);
        ps_font(font, 14, 0);
        if (declared == kOnThePage && page == 0) EXPECT_EQ(ps_declare_text(both.c_str()), 1);
        ps_text(72, 700, 'l', kTexts[page == 1 ? 2 : 0]);
        if (page == 2) ps_text(72, 650, 'l', kTexts[3]);  // letters the set-up lacks
        if (page < 2) ps_end_page();
      }
    });
  };
  // The instances defined before the first page, then on each page.
  auto instances = [](const std::string &document) {
    std::vector<int> counts(1, 0);
    std::size_t next_page = document.find("%%Page:");
    for (std::size_t at = document.find("font DejaVuSans-E"); at != std::string::npos;
         at = document.find("font DejaVuSans-E", at + 1)) {
      while (next_page < at) {
        counts.push_back(0);
        next_page = document.find("%%Page:", next_page + 1);
      }
      ++counts.back();
    }
    counts.resize(4);
    return counts;
  };
  std::string declared = write(kBeforeThePages);
  EXPECT_EQ(instances(declared), (std::vector<int>{1, 0, 0, 1}));
  std::string on_page = write(kOnThePage);
  EXPECT_EQ(instances(on_page)[0], 0);
  EXPECT_EQ(instances(on_page)[2], 1);
  std::string plain = write(kNot);
  EXPECT_EQ(instances(plain)[0], 0);
  EXPECT_GE(instances(plain)[1], 1);
  EXPECT_LT(declared.size(), plain.size());
  test::TempDir dir;
  std::string path = saved(dir, "declared.ps", declared);
  EXPECT_EQ(test::read_back(path), test::read_back(saved(dir, "plain.ps", plain)));
  test::expect_three_pages_print_alone(path, dir);
  // Whatever memory refuses, the pages still print.
  test::expect_prints_with_each_allocation_refused([&] {
    return test::whole_document(1, [&] {
      ps_font(font, 14, 0);
      ps_declare_text("Zwölf Boxkämpfer");
      ps_page_comment(nullptr);
      ps_font(font, 14, 0);
      ps_text(72, 700, 'l', "Boxkämpfer");
    });
  });
}

// A text shown again writes the line it wrote before only while the page
// still has what that line uses: after a new instance, a restore, a new
// size, inside a loop and on the next page, the line selects and defines
// what it needs again, and every page prints and reads back alone.
TEST(EmbeddedRender, ATextShownAgainReachesItsDefinitions) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  const char *text = kTexts[0], *other = kTexts[2];
  std::vector<std::string> lines;  // the texts' lines, in the order written
  std::size_t restored = 0;         // where the restore was written
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    double y = 760;
    auto show = [&](const char *t) { ps_text(36, y -= 24, 'l', t); };
    show(text);
    show(text);
    ps_save();
    show(other);  // a new instance, inside the save
    show(text);
    ps_restore();
    restored = test::captured.size();
    show(text);  // the instance of the save is gone
    ps_font(font, 20, 0);
    show(text);
    ps_repeat(36, 300, 2, 0, 0, -30, 0, 0);
    ps_text(0, 0, 'l', text);
    ps_end_repeat();
    ps_end_page();
    ps_page_comment(nullptr);
    ps_font(font, 14, 0);
    y = 760;
    show(text);
    show(text);
  });
  // The texts' lines: shaped, guarded by the page's Ug.
  for (const std::string &line : test::split_lines(document))
    if (line.find("} Ug") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);  // the loop's body is written once
  // The second line is the first again, in its own place.
  EXPECT_EQ(lines[1].substr(lines[1].find('{')), lines[0].substr(lines[0].find('{')));
  // After the restore the page defines its instance again before the text.
  std::size_t after = document.find("%%BeginResource: font DejaVuSans-E", restored);
  ASSERT_NE(after, std::string::npos);
  EXPECT_LT(after, document.find(lines[4], restored));
  test::TempDir dir;
  std::string path = saved(dir, "again.ps", document);
  ASSERT_EQ(test::render_errors(path), "");
  std::map<int, std::vector<std::string>> pages = test::read_back(path);
  ASSERT_EQ(pages.size(), 2u);
  std::size_t shown = 0;
  for (const std::string &line : pages[1]) shown += line == squeezed(text);
  EXPECT_EQ(shown, 7u);
  std::string second = dir.file("second.ps");
  ASSERT_EQ(test::run({"psselect", "-p2", path, second}).status, 0);
  ASSERT_EQ(test::render_errors(second), "");
  EXPECT_EQ(test::read_back(second)[1], pages[2]);
}

// A page of 50 distinct glyphs carries less than 5% of the font file; the
// output is 7-bit and uses no operator beyond Level 2.
TEST(EmbeddedRender, SubsetSizeAndLevel) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::string fifty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";
  std::string with = lines_document(font, {fifty}), without = lines_document("Helvetica", {"x"});
  double share = static_cast<double>(with.size() - without.size()) /
                 static_cast<double>(test::read_file(kDejaVu).size());
  EXPECT_LT(share, 0.05) << with.size() - without.size() << " bytes";
  // Pages of the same texts: the first outgrows its instances text after
  // text, the later ones begin with the glyphs of the page before.  A new
  // document begins afresh.
  auto pages = [&] {
    return test::whole_document(1, [&] {
      for (int page = 0; page < 4; ++page) {
        ps_page_comment(nullptr);
        ps_font(font, 11, 0);
        for (int line = 0; line < 12; ++line) ps_text(36, 750 - 18 * line, 'l', kTexts[(page + line) % 6]);
        if (page < 3) ps_end_page();
      }
    });
  };
  for (int run = 0; run < 2; ++run) {
    std::string document = pages();
    std::vector<int> instances;
    for (std::size_t at = document.find("%%Page:"); at != std::string::npos;
         at = document.find("%%Page:", at + 1)) {
      std::size_t end = document.find("%%Page:", at + 1);
      std::string page = document.substr(at, end == std::string::npos ? std::string::npos : end - at);
      int n = 0;
      for (std::size_t k = page.find("font DejaVuSans-E"); k != std::string::npos; k = page.find("font DejaVuSans-E", k + 1)) ++n;
      instances.push_back(n);
    }
    EXPECT_EQ(instances, (std::vector<int>{6, 1, 1, 1})) << "run " << run;
  }
  std::string all = lines_document(font, std::vector<std::string>(std::begin(kTexts), std::end(kTexts)));
  for (std::size_t i = 0; i < all.size(); ++i)
    ASSERT_TRUE(all[i] == '\n' || all[i] == '\t' || all[i] == '\x04' || (all[i] >= ' ' && all[i] < 0x7f)) << static_cast<int>(all[i]) << all.substr(i > 40 ? i - 40 : 0, 80);
  for (const char *op : {"CIDFont", "FontSetInit", "StartData", "shfill", "setsmoothness",
                         "addglyph", "findcolorrendering", "GDBytes"})
    EXPECT_EQ(all.find(op), std::string::npos) << op;
}

// Texts of more distinct glyphs than one instance has codes, and memory
// refused at every allocation of a text in a loaded font: what is written
// prints, and nothing is left half written.
TEST(EmbeddedRender, ManyGlyphsAndMemoryFailures) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::string cyrillic, greek;
  for (uint32_t c = 0x410; c < 0x450; ++c) cyrillic += utf8(c);
  for (uint32_t c = 0x391; c < 0x3CA; ++c) if (c != 0x3A2) greek += utf8(c);
  std::vector<std::string> texts;
  for (uint32_t base : {0x100u, 0x180u, 0x400u, 0x500u}) {
    std::string t;
    for (uint32_t c = base; c < base + 0x80; ++c) if (veldris::fonts::embedded_glyph(*veldris::fonts::find_embedded(font), c)) t += utf8(c);
    texts.push_back(t);
  }
  test::TempDir dir;
  std::string path = saved(dir, "many.ps", lines_document(font, texts));
  ASSERT_EQ(test::render_errors(path), "");
  std::vector<std::string> read = read_back(path)[1];
  ASSERT_EQ(read.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(read[i], squeezed(texts[i])) << i;

  auto document = [&] {
    return lines_document(font, {cyrillic, greek, "ASCII and more: ä ö ü"});
  };
  test::expect_prints_with_each_allocation_refused(document);
}

// The host's widths of texts in a loaded font are the interpreter's, set
// glyph by glyph (at 1000 points, where the interpreter adds up the widths
// of a show exactly) and shaped (at 10 points: it adds up the places of
// shows, moves and xshows one by one, each in fractions of a pixel), and
// its metrics are the font's own.
TEST(EmbeddedRender, WidthsAndMetrics) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  texts.push_back("lacks \xe4\xb8\xad and \x01 a control");
  for (int shaped : {0, 1}) {
    double size = shaped ? 10 : 1000;
    ps_set_shaping(shaped);
    std::vector<double> widths;
    // A page each, the first of the place where the texts start.
    std::string document = test::whole_document(0, [&] {
      ps_text(0, 100, 'l', "");
      ps_end_page();
      ps_font(font, size, 0);
      for (const std::string &text : texts) {
        ps_text(0, 100, 'l', text.c_str());
        widths.push_back(ps_text_width(font, size, text.c_str()));
        ps_end_page();
      }
    });
    ps_set_shaping(1);
    test::TempDir dir;
    std::vector<double> ends = test::shown_page_ends(saved(dir, "widths.ps", document), 7200);
    ASSERT_EQ(ends.size(), texts.size() + 1);
    // The shaped texts end in the font's space, in ems.
    double unit = shaped ? size : 1;
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_NEAR(ends[i + 1] * unit - (shaped ? 0 : ends[0]), widths[i], 0.01) << texts[i];
  }
  ps_metrics m;
  ASSERT_EQ(ps_font_metrics(font, 10, &m), 1);
  // DejaVu Sans: 2048 units, ascender 1901, descender -483, cap height
  // 1493, x-height 1120.
  EXPECT_NEAR(m.ascent, 10 * 1901 / 2048.0, 1e-9);
  EXPECT_NEAR(m.descent, -10 * 483 / 2048.0, 1e-9);
  EXPECT_NEAR(m.cap_height, 10 * 1493 / 2048.0, 1e-9);
  EXPECT_NEAR(m.x_height, 10 * 1120 / 2048.0, 1e-9);
  EXPECT_LT(m.bbox[0], 0);
  EXPECT_GT(m.bbox[3], m.ascent * 0.9);
}

// A listing prints in a loaded font as ps_text does, and a paragraph in
// one as in a standard font.
TEST(EmbeddedRender, ListingsAndParagraphs) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_lp_init(8.5, 11, 1);
    ps_font(font, 10, 0);
    ps_lp_print('l', kTexts[2]);
    ps_lp_print('l', kTexts[3]);
    ps_paragraph(font, 12, 0, 72, 400, 0, 400, 'j', kTexts[0]);
    EXPECT_EQ(ps_error, PS_OK);
  });
  test::TempDir dir;
  std::string path = saved(dir, "listing.ps", document);
  ASSERT_EQ(test::render_errors(path), "");
  std::vector<std::string> read = read_back(path)[1];
  ASSERT_GE(read.size(), 4u);
  EXPECT_EQ(read[read.size() - 4], squeezed(kTexts[2]));
  EXPECT_EQ(read[read.size() - 3], squeezed(kTexts[3]));
  EXPECT_EQ(read[read.size() - 2] + read[read.size() - 1], squeezed(kTexts[0]));
}

// Every form of placement, and ps_show and ps_charpath, in a loaded font:
// each prints and reads back, centred and right-aligned texts where they
// were put.
TEST(EmbeddedRender, EveryTextCall) {
  NEED_DEJAVU();
  const char *font = ps_font_load(kDejaVu, 0);
  const char *text = kTexts[3];
  double width = ps_text_width(font, 12, text);
  std::string document = test::whole_document(1, [&] {
    ps_page_comment(nullptr);
    ps_font(font, 12, 0);
    ps_text(300, 700, 'c', text);
    ps_text(560, 670, 'r', text);
    ps_text_fit(36, 640, 'l', 200, text);
    ps_text_rot(300, 400, 'l', 90, text);
    ps_text_rotfit(100, 300, 'c', 150, 30, text);
    ps_moveto(36, 610);
    ps_show(text);
    ps_newpath();
    ps_moveto(36, 580);
    ps_charpath(text, 0);
    ps_fill();
  });
  test::TempDir dir;
  std::string path = saved(dir, "calls.ps", document);
  ASSERT_EQ(test::render_errors(path), "");
  std::vector<test::TextRun> runs = test::text_runs(path);
  std::map<int, std::string> lines;
  std::map<int, std::pair<double, double>> ends;
  for (const test::TextRun &run : runs) {
    int y = static_cast<int>(run.y0);
    if (run.y0 != run.y1) continue;  // the turned ones
    lines[y] += run.text;
    if (!ends.count(y)) ends[y] = {run.x0, run.x1};
    ends[y].second = run.x1;
  }
  for (int y : {700, 670, 640, 610}) EXPECT_EQ(squeezed(lines[y]), squeezed(text)) << y;
  EXPECT_NEAR((ends[700].first + ends[700].second) / 2, 300, 2);
  EXPECT_NEAR(ends[670].second, 560, 2);
  EXPECT_NEAR(ends[670].second - ends[670].first, width, 2);
  EXPECT_LE(ends[640].second - ends[640].first, 201);
  EXPECT_GE(ends[640].second - ends[640].first, 195);
  std::string turned;
  for (const test::TextRun &run : runs)
    if (run.y0 != run.y1) turned += run.text;
  EXPECT_EQ(squeezed(turned), squeezed(text) + squeezed(text));
}
