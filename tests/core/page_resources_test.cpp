// Which definitions the current page has: page comments and restores make
// them be written again.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "core/page_resources.h"

using namespace veldris;

namespace {

struct Step {
  const char *action;  // a key to ask for, or "page", "save", "restore"
  bool needed;         // what page_needs answers for a key
};

TEST(PageResources, DefinitionsFollowPagesAndSaveLevels) {
  const Step steps[] = {
      {"a", true},     {"a", false},    {"b", true},  {"page", false}, {"a", true},
      {"save", false}, {"c", true},     {"a", false}, {"save", false}, {"d", true},
      {"restore", false}, {"d", true},  {"c", false}, {"restore", false}, {"c", true},
      {"d", true},     {"a", false},    {"restore", false}, {"a", false}, {"page", false},
      {"ab", true},    {"a", true},     {"ab", false},
  };
  test::Document document;
  for (const Step &step : steps) {
    std::string action = step.action;
    if (action == "page") {
      ps_page_comment(nullptr);
    } else if (action == "save") {
      ps_save();
    } else if (action == "restore") {
      ps_restore();
    } else {
      EXPECT_EQ(page_needs(step.action), step.needed) << action;
    }
  }
}

TEST(PageResources, ANewDocumentHasNothing) {
  {
    test::Document document;
    ps_save();
    EXPECT_TRUE(page_needs("x"));
    EXPECT_FALSE(page_needs("x"));
  }
  test::Document document;
  EXPECT_TRUE(page_needs("x"));
  ps_restore();  // no save in this document: nothing to undo
  EXPECT_FALSE(page_needs("x"));
}

}  // namespace
