#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "capture.h"
#include "process.h"

using test::Document;

TEST(Comments, CommentLines) {
  Document doc;
  ps_dsc_comment("Title:", "A report");
  ps_dsc_comment("EndProlog", nullptr);
  ps_dsc_comment("EndComments", "");
  EXPECT_EQ(doc.take(), "%%Title: A report\n%%EndProlog\n%%EndComments \n");
  // Without a keyword nothing is written: "%%" alone would leave the line
  // open for the next one.
  for (const char *value : {"value", static_cast<const char *>(nullptr)}) {
    ps_error = PS_OK;
    ps_dsc_comment(nullptr, value);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
    EXPECT_EQ(doc.take(), "");
  }
  EXPECT_EQ(ps_state.separator, ' ');
}

TEST(Comments, LineEndsCannotEndAComment) {
  Document doc;
  ps_dsc_comment("Title:", "x\n(INJECTED) print\rmore\fend\r\n");
  ps_dsc_comment("For:\n", "y");
  EXPECT_EQ(doc.take(), "%%Title: x (INJECTED) print more end  \n%%For:  y\n");
  ps_page_comment("label\nshowpage");
  EXPECT_EQ(doc.take(), "%%Page: (label\\012showpage) 1\n");
}

// A comment line is at most 255 characters, as readers of the conventions
// keep them; a longer one ends there, never inside a character of UTF-8.
TEST(Comments, LongCommentsEndAt255) {
  Document doc;
  const std::string a(241, 'a'), accents = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  ps_dsc_comment("Title:", (a + accents).c_str());
  EXPECT_EQ(doc.take(), "%%Title: " + a + "\xC3\xA9\xC3\xA9\n");
  ps_dsc_comment("Title:", std::string(246, 'b').c_str());
  EXPECT_EQ(doc.take(), "%%Title: " + std::string(246, 'b') + "\n");
  ps_dsc_comment("Title:", std::string(247, 'c').c_str());
  EXPECT_EQ(doc.take(), "%%Title: " + std::string(246, 'c') + "\n");
}

TEST(Comments, PageComment) {
  Document doc;
  ps_page_comment(nullptr);
  ps_page_comment("");
  EXPECT_EQ(doc.take(), "%%Page: 1 1\n%%Page: 1 1\n");
  ps_page_comment("Cover");
  EXPECT_EQ(doc.take(), "%%Page: Cover 1\n");
  ps_end_page();
  doc.take();
  ps_page_comment(nullptr);
  EXPECT_EQ(doc.take(), "%%Page: 2 2\n");
  std::string label(300, 'L');
  ps_page_comment(label.c_str());
  EXPECT_EQ(doc.take(), "%%Page: " + std::string(244, 'L') + " 2\n");
}

TEST(Comments, TrailerBoundingBox) {
  struct Case {
    double box[4];
    const char *whole;
    const char *exact;
  };
  const Case cases[] = {
      {{0, 0, 612, 792}, "0 0 612 792", "0.000 0.000 612.000 792.000"},
      {{0.5, 1.25, 99.01, 200.999}, "0 1 100 201", "0.500 1.250 99.010 200.999"},
      {{-10.5, -0.25, -0.5, 3}, "-11 -1 0 3", "-10.500 -0.250 -0.500 3.000"},
  };
  for (const Case &c : cases) {
    std::string doc = test::whole_document(1, [&] {
      ps_set_bbox(c.box[0], c.box[1], c.box[2], c.box[3]);
    });
    EXPECT_NE(doc.find(std::string("%%BoundingBox: ") + c.whole + "\n%%HiResBoundingBox: " +
                       c.exact + "\n"),
              std::string::npos)
        << c.whole;
  }
}

TEST(Comments, Itoa) {
  struct Case {
    int16_t value;
    int radix;
    const char *text;
  };
  const Case cases[] = {{255, 16, "FF"},   {-12, 10, "-12"},     {12, 8, ""},
                        {-1, 16, "FFFF"},  {0, 16, "0"},         {0, 10, "0"},
                        {32767, 10, "32767"}, {-32768, 10, "-32768"}, {-32768, 16, "8000"}};
  for (const Case &c : cases) {
    char out[8] = "junk";
    EXPECT_EQ(ps_itoa(c.value, out, c.radix), out);
    EXPECT_STREQ(out, c.text) << c.value << " radix " << c.radix;
  }
}

TEST(Comments, PagesBeyondSixteenBitsAreCounted) {
  std::string doc = test::whole_document(1, [] {
    for (int i = 0; i < 40000; ++i) ps_end_page();
    ps_page_comment(nullptr);
  });
  EXPECT_NE(doc.find("%%Page: 40001 40001\n"), std::string::npos);
  EXPECT_NE(doc.find("%%Pages: 40001\n"), std::string::npos);
}

namespace {

// A whole document on the capturing writer, the settings made before it
// left as they are.
template <typename Body>
std::string document_of(int structured, Body body) {
  ps_set_writer(test::capture_writer);
  test::captured.clear();
  ps_init(1, structured, "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  body();
  ps_end(1);
  return test::captured;
}

std::vector<std::string> lines_with(const std::string &doc, const std::string &start) {
  std::vector<std::string> found;
  for (const std::string &line : test::split_lines(doc))
    if (line.rfind(start, 0) == 0) found.push_back(line);
  return found;
}

}  // namespace

TEST(Comments, BoxInTheHeader) {
  // The box stands before %%EndComments, whole and exact, and the trailer
  // has none.
  test::reset_library();
  ps_set_header_bbox(40.25, 39.5, 360, 240.001);
  std::string doc = document_of(1, [] { ps_set_bbox(1, 2, 3, 4); });
  std::size_t end_of_header = doc.find("%%EndComments");
  EXPECT_NE(doc.find("%%Pages: (atend)\n%%BoundingBox: 40 39 360 241\n"
                     "%%HiResBoundingBox: 40.250 39.500 360.000 240.001\n"),
            std::string::npos);
  EXPECT_LT(doc.find("%%BoundingBox:"), end_of_header);
  EXPECT_EQ(lines_with(doc, "%%BoundingBox").size(), 1u);
  EXPECT_EQ(lines_with(doc, "%%HiResBoundingBox").size(), 1u);
  EXPECT_EQ(doc.find("(atend)\n%%EndComments"), std::string::npos);

  // Used once: the next document is as it always was.
  std::string plain = document_of(1, [] {});
  EXPECT_EQ(lines_with(plain, "%%BoundingBox"),
            (std::vector<std::string>{"%%BoundingBox: (atend)", "%%BoundingBox: 0 0 612 792"}));

  // A document without comments forgets it too.
  ps_set_header_bbox(1, 2, 3, 4);
  document_of(0, [] {});
  EXPECT_EQ(ps_state.header_bbox_set, 0);
  EXPECT_EQ(lines_with(document_of(1, [] {}), "%%BoundingBox").size(), 2u);
  test::reset_library();
}

TEST(Comments, HeaderBoxRefusesWhatItCannotHold) {
  test::reset_library();
  const double huge = 1e39, nan = std::nan("");
  const double boxes[][4] = {{0, 0, nan, 10}, {0, 0, huge, 10}, {-huge, 0, 1, 1},
                             {0, 0, 1, INFINITY}};
  for (const auto &box : boxes) {
    ps_error = PS_OK;
    ps_set_header_bbox(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
    EXPECT_EQ(ps_state.header_bbox_set, 0);
  }
  test::reset_library();
}

TEST(Comments, HeaderBoxIsKeptWhenTheOutputCannotBeOpened) {
  test::reset_library();
  test::TempDir dir;
  ps_set_header_bbox(0, 0, 100, 100);
  ps_set_output(dir.file("missing/x.eps").c_str());
  EXPECT_EQ(ps_init(0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(ps_state.header_bbox_set, 1);
  test::reset_library();
}
