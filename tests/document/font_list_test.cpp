#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "capture.h"

namespace {

struct List {
  char *text = nullptr;
  ~List() { std::free(text); }
  std::string str() const { return text ? text : "(none)"; }
};

}  // namespace

TEST(FontList, NamesInOrderOfFirstUse) {
  List list;
  ps_font_list_add(&list.text, "%%DocumentFonts:");
  EXPECT_EQ(list.str(), "%%DocumentFonts: ");
  for (const char *name : {"Courier", "Helvetica", "Courier", "Times-Roman", "Times",
                           "Helvetica", "Document", "Roman-Bold"})
    ps_font_list_add(&list.text, name);
  // Names are matched whole: "Times" is listed although it stands inside
  // "Times-Roman", "Document" although it stands inside the keyword.
  EXPECT_EQ(list.str(),
            "%%DocumentFonts: Courier Helvetica Times-Roman Times Document Roman-Bold ");
}

TEST(FontList, LongListsContinueOnNewLines) {
  List list;
  ps_font_list_add(&list.text, "%%PageFonts:");
  // Names of 20 characters: "%%PageFonts: " is 13 characters and each name
  // adds 21.  The name that would take the line to 255 still ends it.
  std::string expected = "%%PageFonts: ";
  std::size_t line = expected.size();
  for (int i = 0; i < 30; ++i) {
    std::string name = "Font-" + std::string(13, 'a' + i % 26) + std::to_string(i % 10) +
                       std::string(1, 'A' + i / 10);
    ASSERT_EQ(name.size(), 20u);
    ps_font_list_add(&list.text, name.c_str());
    if (line + name.size() + 1 < 255) {
      expected += name + " ";
      line += name.size() + 1;
    } else {
      expected += name + "\n%%+ ";
      line = 4;
    }
  }
  EXPECT_EQ(list.str(), expected);
  std::string text = list.str();
  std::size_t first_end = text.find('\n');
  EXPECT_EQ(first_end, 13u + 12 * 21 - 1);  // the twelfth name ends the line
  EXPECT_EQ(text.substr(first_end + 1, 4), "%%+ ");
}

TEST(FontList, ListEndingAtTheLimitEndsWithAnEmptyContinuation) {
  List list;
  ps_font_list_add(&list.text, "%%PageFonts:");
  std::string name(241, 'F');  // 13 + 241 + 1 reaches 255
  ps_font_list_add(&list.text, name.c_str());
  EXPECT_EQ(list.str(), "%%PageFonts: " + name + "\n%%+ ");
}

TEST(FontList, FindLast) {
  const char *text = "a%%+b%%+c";
  EXPECT_EQ(ps_find_last(text, "%%+"), text + 5);
  EXPECT_EQ(ps_find_last(text, "a"), text);
  EXPECT_EQ(ps_find_last(text, "c%"), nullptr);
  EXPECT_EQ(ps_find_last(text, "zz"), nullptr);
  EXPECT_EQ(ps_find_last("", "a"), nullptr);
  EXPECT_EQ(ps_find_last(text, ""), nullptr);
  EXPECT_EQ(ps_find_last(nullptr, "a"), nullptr);
}
