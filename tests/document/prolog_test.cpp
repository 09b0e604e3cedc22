#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"

namespace {

// The prolog as a document writes it: from its first line to the end of its
// last.
std::string prolog() {
  std::string doc = test::whole_document(0, [] {});
  const std::string last = "%-----end of standard definitions\n";
  return doc.substr(0, doc.find(last) + last.size());
}

}  // namespace

TEST(Prolog, SevenTextsEachEndedByOneNewline) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  ps_init(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i + 1 < test::writes.size() && texts.size() < 7; i += 2) {
    EXPECT_EQ(test::writes[i + 1], "\n");
    texts.push_back(test::writes[i]);
  }
  test::reset_library();
  ASSERT_EQ(texts.size(), 7u);
  const std::size_t lengths[] = {724, 1405, 829, 750, 649};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i].size(), lengths[i]) << "text " << i + 1;
  for (int i = 0; i < 7; ++i) EXPECT_NE(texts[i].back(), '\n') << "text " << i + 1;
  // The sixth text holds the font and fit procedures unchanged before the
  // paragraph procedures, which the last two texts define anew.
  EXPECT_EQ(texts[5].find("%-----paragraph definitions\n"), 721u);
  EXPECT_EQ(texts[6].rfind("/pc {\n", 0), 0u);
  EXPECT_EQ(texts[0].rfind("/setpatterndict 18 dict def\n", 0), 0u);
  EXPECT_EQ(texts[3].rfind("\n/lrotf {", 0), 0u);
  EXPECT_EQ(texts[4].rfind("% stack\t\ty\n", 0), 0u);
  EXPECT_EQ(texts[5].rfind("% stack\t\ty\n", 0), 0u);
  EXPECT_EQ(texts[6].substr(texts[6].size() - 33), "%-----end of standard definitions");
}

TEST(Prolog, SixteenFillPatterns) {
  const char *rows[16] = {"0000000000000000", "ffffffffffffffff", "ffff0000ffff0000",
                          "0102040810204080", "e0c183070e1c3870", "f0783c1e0f87c3e1",
                          "a5d269b45a2d964b", "ff888888ff888888", "8142241818244281",
                          "cc33cc33cc33cc33", "8000080080000800", "8800220088002200",
                          "dd8b078edde870b8", "dfdfdf00fbfbfb00", "081c22c180010204",
                          "0001020400402010"};
  std::string expected = "/FillPatterns [\n";
  for (const char *row : rows) expected += std::string("   <") + row + ">\n";
  expected += "] def\n";
  EXPECT_NE(prolog().find(expected), std::string::npos);
}

TEST(Prolog, OneEmptyLineAtTheJointBeforeLrotf) {
  std::string text = prolog();
  EXPECT_NE(text.find("%\t\t\t\tangle of rotation\n\n/lrotf {\n"), std::string::npos);
  // Every other empty line stands between a stack comment and a definition.
  std::vector<std::string> lines = test::split_lines(text);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    if (lines[i].empty()) {
      EXPECT_EQ(lines[i - 1].rfind("%", 0), 0u) << "line " << i;
      EXPECT_EQ(lines[i + 1].find_first_of("/%"), 0u) << "line " << i;
    }
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_FALSE(lines[i].empty() && lines[i - 1].empty()) << "line " << i;
}

TEST(Prolog, StackCommentsUseTabs) {
  std::string text = prolog();
  EXPECT_NE(text.find("/l {\n    gs m show gr\n   } bind def\n% stack\t\ty\n%\t\t\t\tx\n"
                      "%\t\t\t\t{text}\n"),
            std::string::npos);
  EXPECT_NE(text.find("/ssf {findfont exch makefont setfont} bind def\n% stack\t\t/font-name\n"),
            std::string::npos);
}
