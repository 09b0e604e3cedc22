#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <regex>
#include <string>
#include <vector>

#include "capture.h"
#include "process.h"

using test::split_lines;
using test::whole_document;

namespace {

// The lines that follow "%%EndProlog" in a document.
std::vector<std::string> after_prolog(const std::string &document) {
  std::vector<std::string> lines = split_lines(document);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "%%EndProlog") return {lines.begin() + i + 1, lines.end()};
  return {};
}

const std::string kCourier = "[ 12.000 0.000 0.000 12.000 0.000 0.000 ]  /Courier ssf";

}  // namespace

TEST(Lifecycle, StructuredDocumentOfOnePage) {
  std::string doc = whole_document(1, [] { ps_page_comment(nullptr); });
  std::vector<std::string> lines = split_lines(doc);
  const std::vector<std::string> header = {
      "%!PS-Adobe-2.0",        "%%Title: Test",          "%%DocumentFonts: (atend)",
      "%%Creator: VELDRIS tests", "%%CreationDate: Tue Dec 22 01:21:03 2026",
      "%%For: Tester",         "%%Pages: (atend)",       "%%BoundingBox: (atend)",
      "%%EndComments "};
  ASSERT_GT(lines.size(), header.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), header);
  EXPECT_EQ(lines[9], "/setpatterndict 18 dict def");
  const std::vector<std::string> rest = {"% initialization",
                                         kCourier,
                                         "%%Page: 1 1",
                                         "/#copies 1 def",
                                         "%%PageFonts: Courier ",
                                         "showpage",
                                         "%%Trailer",
                                         "%%Pages: 1",
                                         "%%DocumentFonts: Courier ",
                                         "%%BoundingBox: 0 0 612 792",
                                         "%%HiResBoundingBox: 0.000 0.000 612.000 792.000",
                                         "\x04 "};
  EXPECT_EQ(after_prolog(doc), rest);
  // The document ends with the end-of-job character and a blank, no newline.
  EXPECT_EQ(doc.substr(doc.size() - 3), "\n\x04 ");
  // Everything the document held was released by the trailer.
  EXPECT_EQ(ps_state.title, nullptr);
  EXPECT_EQ(ps_state.page_fonts, nullptr);
  EXPECT_EQ(ps_state.document_fonts, nullptr);
}

TEST(Lifecycle, UnstructuredDocumentHasNoComments) {
  std::string doc = whole_document(0, [] {});
  std::vector<std::string> lines = split_lines(doc);
  EXPECT_EQ(lines.front(), "/setpatterndict 18 dict def");
  EXPECT_EQ(after_prolog(doc),
            (std::vector<std::string>{"% initialization", kCourier, "/#copies 1 def",
                                      "showpage", "\x04 "}));
}

TEST(Lifecycle, LaterUnstructuredDocumentDropsTheComments) {
  whole_document(1, [] {});
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "First", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_end(1);
  test::captured.clear();
  ps_init(1, 0, "Second", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_end(1);
  std::string second = test::captured;
  EXPECT_EQ(second.find("%%"), second.find("%%EndProlog"));
  EXPECT_EQ(second.find("%%Trailer"), std::string::npos);
  test::reset_library();
}

TEST(Lifecycle, PageEndsAndSettings) {
  // Copies set before the opening are reset by it; set after, they count.
  std::string doc = whole_document(0, [] {
    ps_set_copies(2);
    ps_end_page();
  });
  EXPECT_NE(doc.find("/#copies 2 def\nshowpage"), std::string::npos);
  test::reset_library();
  ps_set_copies(5);
  doc = whole_document(0, [] {});
  EXPECT_NE(doc.find("/#copies 1 def"), std::string::npos);

  // ps_end(0) ends no page.
  doc = whole_document(1, [] {
    ps_end(0);
    ps_end(0);  // a second end writes nothing
    EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  });
  EXPECT_EQ(doc.find("showpage"), std::string::npos);
  EXPECT_NE(doc.find("%%Pages: 0\n"), std::string::npos);

  // End-of-job character 0 leaves a single blank at the end.
  doc = whole_document(0, [] { ps_set_eoj_char(0); });
  EXPECT_EQ(doc.substr(doc.size() - 11), "\nshowpage\n ");

  // An unknown draw mode changes nothing; manual mode discards the path.
  test::Document manual;
  ps_set_draw_mode(5);
  EXPECT_EQ(manual.take(), "");
  EXPECT_EQ(ps_state.draw_mode, 1);
  ps_set_draw_mode(0);
  EXPECT_EQ(manual.take(), "np\n");
  EXPECT_EQ(ps_set_pixel_lock(0), 1);
  EXPECT_EQ(manual.take(), "/pxlk 0 def\n");
}

TEST(Lifecycle, PrecisionPersistsAcrossDocuments) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_set_precision(1);
  for (int document = 0; document < 2; ++document) {
    ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    test::captured.clear();
    ps_setgray(0.25);
    EXPECT_EQ(test::captured, "0.2 sg\n");
    ps_end(1);
  }
  test::reset_library();
}

TEST(Lifecycle, EncapsulatedDocument) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "Figure", nullptr, nullptr, nullptr, "%%Extra: yes",
          "/sq {dup mul} def", 1);
  ps_set_bbox(10.2, 20.7, 100.5, -0.3);
  ps_end(1);
  std::vector<std::string> lines = split_lines(test::captured);
  test::reset_library();
  EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-1.2");
  auto at = [&](const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_EQ(at("%%Extra: yes") + 1, at("%%EndComments "));
  EXPECT_EQ(at("%%EndComments ") + 1, at("save"));
  EXPECT_EQ(at("save") + 1, at("/setpatterndict 18 dict def"));
  EXPECT_EQ(at("%-----end of standard definitions") + 1, at("/sq {dup mul} def"));
  EXPECT_EQ(at("/sq {dup mul} def") + 1, at("%-----end of new definitions"));
  EXPECT_EQ(at("%-----end of new definitions") + 1, at("%%EndProlog"));
  EXPECT_EQ(at("restore") + 1, at("%%Trailer"));
  EXPECT_EQ(at("showpage") + 1, at("restore"));
  // The box is rounded outward to whole points, and given exactly as well.
  EXPECT_EQ(at("%%BoundingBox: 10 20 101 0") + 1,
            at("%%HiResBoundingBox: 10.200 20.700 100.500 -0.300"));
}

TEST(Lifecycle, OutputThatCannotBeOpened) {
  test::reset_library();
  test::TempDir dir;
  ps_set_output(dir.file("missing/DOC.PS").c_str());
  ps_set_writer(test::capture_writer);
  EXPECT_EQ(ps_init(0, 1, "T", nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(ps_state.is_open, 0);
  EXPECT_TRUE(test::writes.empty());
  EXPECT_EQ(ps_emit("x"), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  test::reset_library();
}

TEST(Lifecycle, FileOutputHoldsTheWholeDocument) {
  test::TempDir dir;
  std::string expected = whole_document(1, [] { ps_setgray(0.5); });
  test::reset_library();
  std::string path = dir.file("OUT.PS");
  EXPECT_EQ(ps_set_output(path.c_str()), 1);
  ASSERT_EQ(ps_init(0, 1, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester",
                    nullptr, nullptr, 0),
            1);
  ps_setgray(0.5);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(test::read_file(path), expected);
  test::reset_library();
}

TEST(Lifecycle, FullDiskIsReportedAtTheEnd) {
  test::reset_library();
  ps_set_output("/dev/full");
  ASSERT_EQ(ps_init_default(), 1);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_state.is_open, 0);
  EXPECT_EQ(ps_state.output, nullptr);
  test::reset_library();
}

TEST(Lifecycle, CallbackOnlyWithoutACallbackWritesNothing) {
  test::reset_library();
  EXPECT_EQ(ps_init(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_emit("x"), 0);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  ps_end(1);
  EXPECT_EQ(ps_state.is_open, 0);
  test::reset_library();
}

TEST(Lifecycle, OpeningAgainEndsTheOpenDocumentFirst) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "One", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_setgray(0.25);
  ps_init(1, 1, "Two", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_end(1);
  std::string both = test::captured;
  std::size_t second = both.find("%!PS-Adobe-2.0", 1);
  ASSERT_NE(second, std::string::npos);
  std::string first = both.substr(0, second);
  EXPECT_NE(first.find("0.250 sg\n/#copies 1 def\n%%PageFonts: Courier \nshowpage\n"),
            std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 2), "\x04 ");
  EXPECT_NE(both.find("%%Title: Two", second), std::string::npos);
  EXPECT_NE(both.find("%%Pages: 1", second), std::string::npos);
  test::reset_library();
}

TEST(Lifecycle, WritesAreRefusedBeforeAndAfterTheDocument) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  EXPECT_EQ(ps_end_page(), 0);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_TRUE(test::writes.empty());
  EXPECT_EQ(ps_ready(0), 0);
  test::reset_library();
}

TEST(Lifecycle, DefaultDocumentIsDatedInEnglish) {
  std::string before = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  test::reset_library();
  ps_set_writer(test::capture_writer);
  test::TempDir dir;
  ps_set_output(dir.file("D.PS").c_str());
  ASSERT_EQ(ps_ready(1), 1);
  ps_end(1);
  std::setlocale(LC_ALL, before.c_str());
  std::string doc = test::captured;
  test::reset_library();
  std::smatch date;
  ASSERT_TRUE(std::regex_search(doc, date, std::regex("%%CreationDate: (.*)\n")));
  EXPECT_EQ(date[1].length(), 24);
  EXPECT_TRUE(std::regex_match(
      date[1].str(),
      std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|"
                  "Nov|Dec) [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}")))
      << date[1];
  EXPECT_NE(doc.find("%%Title: VELDRIS Document\n"), std::string::npos);
  EXPECT_NE(doc.find("%%Creator: VELDRIS\n"), std::string::npos);
  EXPECT_NE(doc.find("%%For: VELDRIS Document\n"), std::string::npos);
}
