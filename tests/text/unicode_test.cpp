// Texts beyond ASCII: decoding, the characters' glyphs and substitutes,
// the definitions a page gets, and the widths and metrics on the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "fonts/font_tables.h"
#include "text/runs.h"
#include "text/utf8.h"

namespace {

std::vector<uint32_t> decoded(const std::string &text) {
  std::vector<uint32_t> out;
  veldris::for_each_char(text.data(), text.size(), [&](uint32_t c) { out.push_back(c); });
  return out;
}

int count(const std::string &text, const std::string &part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Unicode, BytesThatAreNotUtf8AreLatin1) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> characters;
  };
  const Case cases[] = {
      {"a\xc3\xa9z", {'a', 0xE9, 'z'}},
      {"\xe2\x82\xac", {0x20AC}},
      {"\xf0\x9f\x98\x80", {0x1F600}},
      {"\xef\xbf\xbf", {0xFFFF}},
      {"Gr\xfc\xdf" "e", {'G', 'r', 0xFC, 0xDF, 'e'}},  // Latin-1
      {"\xc0\xaf", {0xC0, 0xAF}},                        // overlong "/"
      {"\xe0\x80\xaf", {0xE0, 0x80, 0xAF}},              // overlong, three bytes
      {"\xed\xa0\x80", {0xED, 0xA0, 0x80}},              // a surrogate
      {"\xf4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},    // beyond U+10FFFF
      {"\xe2\x82", {0xE2, 0x82}},                        // cut short
      {"\x80\xbf", {0x80, 0xBF}},                        // stray continuations
      {"\xc3\xc3\xa9", {0xC3, 0xE9}},
  };
  for (const Case &c : cases) EXPECT_EQ(decoded(c.bytes), c.characters) << c.bytes;
}

TEST(Unicode, AsciiTextsAreWrittenAsBefore) {
  test::Document doc;
  ps_text(1, 2, 'l', "plain 'ASCII' text");
  ps_show("x");
  ps_set_text_bytes(1);
  ps_text(1, 2, 'l', "\xe9t\xe9");  // the font's own codes, as they stand
  EXPECT_EQ(doc.take(),
            "(plain 'ASCII' text)  1.000 2.000 l \n(x)  show\n(\xe9t\xe9)  1.000 2.000 l \n");
}

TEST(Unicode, ATextInOnePageUsesOneReencodedFont) {
  test::Document doc;
  ps_font("Helvetica", 10, 0);
  doc.take();
  ps_text(1, 2, 'l', "é");
  ps_text(1, 2, 'l', "Gr\xfc\xdf" "e");  // Latin-1 bytes: the same page
  std::vector<std::string> lines = doc.take_lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "/UEnc1 where {pop} {/UEnc1 [0 1 127 {StandardEncoding exch get} for");
  // The page's procedure that selects the instance at the font's matrix,
  // defined once, and called by name.
  const std::string &definition = lines[lines.size() - 3];
  std::string name = definition.substr(1, definition.find(' ') - 1);
  EXPECT_EQ(name.size(), 18u);
  EXPECT_EQ(definition, "/" + name +
                            " {currentfont [ 10.000 0.000 0.000 10.000 0.000 0.000 ]  "
                            "/Helvetica-U1 ssf} def");
  EXPECT_EQ(lines[lines.size() - 2], name + " (\xe1)  1.000 2.000 l setfont");
  EXPECT_EQ(lines.back(), name + " (Gr\xf4\xd7" "e)  1.000 2.000 l setfont");
}

TEST(Unicode, TheQuickWayWritesWhatTheListOfGlyphsWrites) {
  // The usual text goes its own quick way: where it takes a text, its
  // literal and its instance are those of the general way; where it does
  // not, it writes nothing.
  struct Case {
    const char *text;
    bool quick;
  };
  const Case cases[] = {
      {"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich", true},
      {"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία, 0123456789", true},
      {"Съешь же ещё этих мягких французских булок, да выпей чаю", true},
      {"Voix ambiguë d’un cœur (qui), au zéphyr, préfère les jattes", true},  // ’: quoteright
      {"(a) \\ b\rc \t the escapes in a run of sixteen and more: ä (", true},
      {"äą", true},            // ä is first in cp1252's page, ą is not: the page chosen again
      {"caf\xe9", true},       // Latin-1
      {"’", false},            // ASCII's own glyph only: the font itself
      {"Zwölf Ξ", false},      // two pages
      {"a\xc2\xad" "b", false},  // a soft hyphen, dropped
      {"a\xe2\x80\x8b" "b", false},
      {"\xe2\x82", false},     // cut short: â and a C1 control, dropped
      {"Ж ∑ €", false},         // ∑ from Symbol
  };
  for (const char *name : {"Helvetica", "Times-BoldItalic", "Courier"}) {
    for (const Case &c : cases) {
      const veldris::fonts::FontRecord *record = veldris::fonts::find_font(name);
      std::size_t length = std::strlen(c.text);
      veldris::TextFont quick{name, record}, general{name, record};
      veldris::Buffer fast, slow;
      ASSERT_EQ(veldris::put_single_page_text(fast, quick, c.text, length), c.quick) << c.text;
      veldris::GlyphList glyphs(record, c.text, length);
      veldris::choose_pages(general, glyphs);
      veldris::put_text_literal(slow, general, glyphs);
      if (!c.quick) {
        EXPECT_EQ(fast.size(), 0u);
        continue;
      }
      EXPECT_EQ(std::string(fast.data(), fast.size()), std::string(slow.data(), slow.size()))
          << name << ": " << c.text;
      EXPECT_EQ(quick.single, general.single) << c.text;
      EXPECT_EQ(quick.pages, general.pages) << c.text;
    }
  }
}

TEST(Unicode, DefinitionsOncePerPageAndAgainAfterRestore) {
  std::string document = test::whole_document(1, [] {
    ps_page_comment(nullptr);
    ps_text(1, 2, 'l', "é");
    ps_text(1, 2, 'l', "è");
    ps_save();
    ps_text(1, 2, 'l', "Ω");
    ps_restore();
    ps_text(1, 2, 'l', "Ω");  // defined inside the save: gone
    ps_end_page();
    ps_page_comment(nullptr);
    ps_text(1, 2, 'l', "é");
  });
  EXPECT_EQ(count(document, "/UEnc1 where"), 2);
  EXPECT_EQ(count(document, "/Courier-U1 known"), 2);
  EXPECT_EQ(count(document, "/Courier-U4 known"), 2);
  // The procedures that select the instances, likewise: U1 on each page, U4
  // in the save and after it.
  EXPECT_EQ(count(document, "ssf} def"), 4);
  // The prolog's texts are the same as in every document.
  std::string plain = test::whole_document(1, [] { ps_page_comment(nullptr); });
  EXPECT_EQ(document.substr(0, document.find("%%EndProlog")),
            plain.substr(0, plain.find("%%EndProlog")));
}

TEST(Unicode, DeclaredTextsHaveTheirDefinitionsInTheSetUp) {
  // Two pages of texts in Latin-1's page: how many times its vector and
  // its instance are written, as the texts were declared.
  struct Case {
    const char *what;
    void (*declare)();
    int definitions;
  };
  const Case cases[] = {
      {"not declared", [] {}, 2},
      {"before the first page", [] { ps_declare_text("é"); }, 1},
      {"inside a save, restored", [] { ps_save(); ps_declare_text("é"); ps_restore(); }, 3},
      {"in a repeat loop", [] { ps_repeat(0, 0, 2, 0, 0, 0, 0, 0); ps_declare_text("é"); ps_end_repeat(); }, 3},
      {"ASCII only", [] { ps_declare_text("plain"); }, 2},
  };
  for (const Case &c : cases) {
    std::string document = test::whole_document(1, [&] {
      ps_font("Courier", 10, 0);
      c.declare();
      for (int page = 0; page < 2; ++page) {
        ps_page_comment(nullptr);
        ps_text(1, 2, 'l', "Grüße");
        ps_end_page();
      }
    });
    EXPECT_EQ(count(document, "/UEnc1 where"), c.definitions) << c.what;
    EXPECT_EQ(count(document, "/Courier-U1 known"), c.definitions) << c.what;
  }
  EXPECT_EQ(ps_declare_text(nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  test::reset_library();
  EXPECT_EQ(ps_declare_text("é"), 0);  // no document
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
}

TEST(Unicode, SubstitutesAndTheReplacementGlyph) {
  struct Case {
    const char *font;
    int printer_safe;
    const char *text;
    double width;  // at 1000
    int replaced;
  };
  const Case cases[] = {
      {"Helvetica", 0, "a\xc2\xa0" "b", 556 + 278 + 556, 0},       // its own no-break space
      {"Helvetica", 1, "a\xc2\xa0" "b", 556 + 278 + 556, 0},       // printers: a space
      {"Helvetica", 1, "a\xe2\x80\x91" "b", 556 + 333 + 556, 0},   // non-breaking hyphen
      {"Helvetica", 0, "a\xe2\x80\x83" "b", 556 + 1000 + 556, 0},  // em space
      {"Helvetica", 0, "a\xe2\x80\x89" "b", 556 + 200 + 556, 0},   // thin space
      {"Helvetica", 0, "a\xe2\x80\x8b\xc2\xad" "b", 556 + 556, 0},  // zero-width, soft hyphen
      {"Helvetica", 0, "a\xc2\x85" "b", 556 + 556, 0},             // a C1 control
      {"Helvetica", 1, "\xce\xb1", 631, 0},                        // alpha from Symbol
      {"Helvetica", 0, "\xe2\x9c\x93", 494, 1},                    // no check mark: lozenge
      {"Helvetica", 1, "\xd0\x96", 494, 1},                        // no Cyrillic in printers
      {"Symbol", 0, "\xce\xb1=a", 631 + 549 + 631, 0},             // ASCII keeps Symbol's codes
      {"Symbol", 0, "\xc3\xa9", 494, 1},
      {"ZapfDingbats", 0, "\xe2\x9c\x93", 755, 0},
      {"ZapfDingbats", 0, "\xc3\xa9", 494, 1},
      {"NewCenturySchlbk-Roman", 0, "\xe2\x84\xae", 494, 1},       // the font's empty glyph
  };
  for (const Case &c : cases) {
    test::Document doc;
    ps_set_printer_safe(c.printer_safe);
    EXPECT_DOUBLE_EQ(ps_text_width(c.font, 1000, c.text), c.width) << c.font << " " << c.text;
    ps_font(c.font, 10, 0);
    ps_text(0, 0, 'l', c.text);
    EXPECT_EQ(ps_replaced_chars(), c.replaced) << c.font << " " << c.text;
    // Asked beforehand, the same count.
    EXPECT_EQ(ps_missing_chars(c.font, c.text), c.replaced) << c.font << " " << c.text;
  }
  ps_set_printer_safe(0);
  EXPECT_EQ(ps_missing_chars("Courier", "x = \xe4\xb8\xad\xe6\x96\x87; // \xd7\xa9"), 3);
  ps_set_text_bytes(1);
  EXPECT_EQ(ps_missing_chars("Helvetica", "\xe4\xb8\xad"), 0);  // codes, shown as they stand
  ps_set_text_bytes(0);
  for (const char *bad : {"Arial", static_cast<const char *>(nullptr)}) {
    ps_error = PS_OK;
    EXPECT_EQ(ps_missing_chars(bad, "x"), -1);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  EXPECT_EQ(ps_missing_chars("Helvetica", nullptr), -1);
}

TEST(Unicode, TheReplacedCountIsTheDocuments) {
  test::Document doc;
  ps_text(0, 0, 'l', "✓✓");
  ps_show("✓");
  ps_paragraph("Helvetica", 10, 0, 0, 100, 12, 80, 'l', "a ✓ b");
  EXPECT_EQ(ps_replaced_chars(), 4);
  ps_text_width("Helvetica", 10, "✓");  // measuring replaces nothing
  EXPECT_EQ(ps_replaced_chars(), 4);
  ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(ps_replaced_chars(), 0);
}

TEST(Unicode, WidthsAndMetricsOnTheHost) {
  EXPECT_DOUBLE_EQ(ps_text_width("Helvetica", 1000, "AV"), 667 + 667);
  EXPECT_DOUBLE_EQ(ps_text_width("Courier", 12, "Grüße, Ελλάδα"), 13 * 600 * 12 / 1000.0);
  EXPECT_DOUBLE_EQ(ps_text_width("Times-Roman", 10, ""), 0);
  ps_set_text_bytes(1);
  EXPECT_DOUBLE_EQ(ps_text_width("Helvetica", 1000, "\xe8"), 556);  // Lslash's code
  ps_set_text_bytes(0);
  EXPECT_DOUBLE_EQ(ps_text_width("Helvetica", 1000, "\t"), 278);  // .notdef, as shown
  for (const char *bad : {"Arial", "", static_cast<const char *>(nullptr)}) {
    ps_error = PS_OK;
    EXPECT_LT(ps_text_width(bad, 10, "x"), 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  ps_error = PS_OK;
  EXPECT_LT(ps_text_width("Helvetica", 10, nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);

  ps_metrics m;
  ASSERT_EQ(ps_font_metrics("Helvetica", 10, &m), 1);
  EXPECT_DOUBLE_EQ(m.cap_height, 7.29);
  EXPECT_DOUBLE_EQ(m.x_height, 5.24);
  EXPECT_GE(m.ascent, m.cap_height);
  EXPECT_LT(m.descent, 0);
  EXPECT_LT(m.bbox[1], m.descent);
  EXPECT_GT(m.bbox[3], m.ascent);
  ps_error = PS_OK;
  EXPECT_EQ(ps_font_metrics("Helvetica-Light", 10, &m), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(ps_font_metrics("Helvetica", 10, nullptr), 0);
}

TEST(Unicode, AFontWithoutTablesKeepsToThePrintersGlyphs) {
  test::Document doc;
  ps_font("Optima", 10, 0);
  doc.take();
  ps_text(0, 0, 'l', "é Ж");
  std::string out = doc.take();
  EXPECT_NE(out.find("/Optima-U1 known"), std::string::npos);
  EXPECT_NE(out.find("/Optima-UC"), std::string::npos);  // Ж: the lozenge of Symbol
  EXPECT_EQ(ps_replaced_chars(), 1);
}

// A font selected at a size that the precision of now writes as 0 has no
// inverse: a text beyond ASCII, whose line selects the font's instance
// again, is refused rather than stopping the interpreter.
TEST(Unicode, AFontMatrixWithoutInverseAtTheNewPrecisionIsRefused) {
  std::string document = test::whole_document(1, [] {
    ps_page_comment(nullptr);
    ps_font("Times-Roman", 72, 0.4);
    ps_set_precision(0);
    EXPECT_EQ(ps_text(100, 100, 'l', "Grüße"), 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
    ps_set_precision(3);
  });
  EXPECT_EQ(document.find("[ 72 0 0 0 0 0 ]"), std::string::npos);
}
