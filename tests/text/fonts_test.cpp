#include <gtest/gtest.h>

#include <string>

#include "capture.h"

namespace {

std::string page_fonts() { return ps_state.page_fonts ? ps_state.page_fonts : "(none)"; }
std::string document_fonts() {
  return ps_state.document_fonts ? ps_state.document_fonts : "(none)";
}

}  // namespace

TEST(Fonts, SelectionLines) {
  struct Case {
    const char *name;
    double size, height;
    int precision;
    bool inverted;
    const char *line;
  };
  const Case cases[] = {
      {"Helvetica", 14, 0, 3, false, "[ 14.000 0.000 0.000 14.000 0.000 0.000 ]  /Helvetica ssf"},
      {"Helvetica", 14, 14, 3, false, "[ 14.000 0.000 0.000 14.000 0.000 0.000 ]  /Helvetica ssf"},
      {"Helvetica", 14, -3, 3, false, "[ 14.000 0.000 0.000 14.000 0.000 0.000 ]  /Helvetica ssf"},
      {"Helvetica", 14, 14001, 3, false,
       "[ 14.000 0.000 0.000 14.000 0.000 0.000 ]  /Helvetica ssf"},
      // A height within a thousand times the size scales the font vertically.
      {"Helvetica", 10, 20, 3, false, "[ 10.000 0.000 0.000 20.000 0.000 0.000 ]  /Helvetica ssf"},
      {"Helvetica", 10, 10000, 0, false, "[ 10 0 0 10000 0 0 ]  /Helvetica ssf"},
      {"Times-Roman", 14, 0, 0, false, "[ 14 0 0 14 0 0 ]  /Times-Roman ssf"},
      {"Courier", 12, 0, 3, true, "[ 12.000 0.000 0.000 -12.000 0.000 0.000 ]  /Courier ssf"},
      {"Courier", -12, 0, 3, true, "[ -12.000 0.000 0.000 12.000 0.000 0.000 ]  /Courier ssf"},
  };
  test::Document doc;
  for (const Case &c : cases) {
    ps_set_precision(c.precision);
    ps_state.inverted_y = c.inverted;
    ps_font(c.name, c.size, c.height);
    EXPECT_EQ(ps_error, PS_OK);
    EXPECT_EQ(doc.take(), std::string(c.line) + "\n") << c.name << " " << c.height;
  }
}

TEST(Fonts, SingleOperatorsRecordNothing) {
  test::Document doc(1);
  const double matrix[] = {12, 0, 2, 12, 0, 0};
  EXPECT_EQ(ps_findfont("Courier"), 1);
  EXPECT_EQ(ps_makefont(matrix), 1);
  EXPECT_EQ(ps_scalefont(12), 1);
  EXPECT_EQ(ps_setfont(), 1);
  ps_state.inverted_y = 1;  // the single operators never mirror
  ps_font_matrix("Symbol", matrix);
  EXPECT_EQ(doc.take(),
            "/Courier findfont\n[ 12.000 0.000 2.000 12.000 0.000 0.000 ] makefont\n"
            "12.000 scalefont\nsetfont\n"
            "[ 12.000 0.000 2.000 12.000 0.000 0.000 ]  /Symbol ssf\n");
  EXPECT_EQ(ps_findfont("Helvetica"), 1);
  EXPECT_EQ(page_fonts(), "%%PageFonts: Courier Symbol ");
}

TEST(Fonts, ListsFollowSelections) {
  test::Document doc(1);
  EXPECT_EQ(page_fonts(), "%%PageFonts: Courier ");
  ps_font("Helvetica", 10, 0);
  ps_font("Helvetica", 20, 0);
  ps_font("Times-Roman", 10, 0);
  ps_font("Times", 10, 0);
  EXPECT_EQ(page_fonts(), "%%PageFonts: Courier Helvetica Times-Roman Times ");
  EXPECT_EQ(document_fonts(), "%%DocumentFonts: Courier Helvetica Times-Roman Times ");
  ps_end_page();
  // The page list is not emptied by a page end.
  EXPECT_NE(doc.take().find("%%PageFonts: Courier Helvetica Times-Roman Times \nshowpage\n"),
            std::string::npos);

  test::Document plain;
  ps_font("Helvetica", 10, 0);
  EXPECT_EQ(ps_state.page_fonts, nullptr);
  EXPECT_EQ(ps_state.document_fonts, nullptr);
}

TEST(Fonts, NamesThatWouldRunAsCodeAreRefused) {
  test::Document doc(1);
  const double matrix[] = {1, 0, 0, 1, 0, 0};
  const char *refused[] = {"Times Roman", "Courier\n(x) print", "Font\r", "A(B", "A)B",
                           "A<B",         "A>B",                 "A[B",   "A]B", "A{B",
                           "A}B",         "A/B",                 "A%B",   "A\tB", "A\x01",
                           "A\x7f",       nullptr};
  for (const char *name : refused) {
    ps_error = PS_OK;
    ps_font(name, 12, 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT) << (name ? name : "null");
    ps_error = PS_OK;
    ps_font_matrix(name, matrix);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
    EXPECT_EQ(ps_findfont(name), 0);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  }
  EXPECT_EQ(doc.take(), "");
  EXPECT_EQ(page_fonts(), "%%PageFonts: Courier ");
  EXPECT_EQ(document_fonts(), "%%DocumentFonts: Courier ");
  // Real font names pass unchanged, also with bytes above 127.
  for (const char *name : {"AvantGarde-Demi", "Times-Italic", "ZapfDingbats", "Font_1.5#x",
                           "Caf\xc3\xa9-Bold"}) {
    ps_font(name, 12, 0);
    EXPECT_EQ(ps_error, PS_OK) << name;
  }
  EXPECT_EQ(test::split_lines(doc.take()).size(), 5u);
  ps_font_matrix("Courier", nullptr);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(ps_makefont(nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
}

TEST(Fonts, RecordedEvenWithoutAnOpenDocument) {
  test::Document doc(1);
  ps_font("Helvetica", 10, 0);
  ps_state.is_open = 0;  // as if the document had gone away under the call
  ps_font("Symbol", 10, 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  ps_state.is_open = 1;
  EXPECT_EQ(page_fonts(), "%%PageFonts: Courier Helvetica Symbol ");
}

TEST(Fonts, SelectionBetweenDocumentsLeavesTheNextListsIntact) {
  test::whole_document(1, [] {});
  ps_state.structured = 1;  // as a structured document leaves it
  ps_font("Helvetica", 10, 0);
  EXPECT_EQ(ps_state.page_fonts, nullptr);
  std::string next = test::whole_document(1, [] { ps_font("Helvetica", 10, 0); });
  EXPECT_NE(next.find("\n%%PageFonts: Courier Helvetica \nshowpage\n"), std::string::npos);
  EXPECT_NE(next.find("\n%%DocumentFonts: Courier Helvetica \n"), std::string::npos);
}

// Fonts from files, in a library built with or without the font libraries:
// a font that cannot be had is a clear error, nothing written, and the name
// stays unknown to ps_font.
TEST(Fonts, LoadingReportsWhatIsMissing) {
  test::Document document;
  ps_error = PS_OK;
  bool built_with = ps_font_load("/nonexistent/font.ttf", 0) == nullptr &&
                    ps_error == PS_ERR_FONT_UNREADABLE;
  if (!built_with) {
    EXPECT_EQ(ps_error, PS_ERR_FONT_UNAVAILABLE);
    EXPECT_EQ(ps_font_find("DejaVu Sans", nullptr), nullptr);
    EXPECT_EQ(ps_error, PS_ERR_FONT_UNAVAILABLE);
  }
  EXPECT_EQ(ps_font_find("No Such Family Here", nullptr), nullptr);
  EXPECT_TRUE(ps_error == PS_ERR_FONT_NOT_FOUND || ps_error == PS_ERR_FONT_UNAVAILABLE) << ps_error;
  EXPECT_EQ(document.take(), "");
}
