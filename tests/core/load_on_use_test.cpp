// The optional libraries are loaded the first time a call needs them: a
// program that writes standard fonts alone never maps them, and one whose
// system lacks them gets the errors of a library built without them, and
// still a document.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dejavu.h"
#include "ghostscript.h"
#include "process.h"

namespace {

const std::string kLogo = VELDRIS_SOURCE_DIR "/examples/pictures/logo.png";

TEST(LoadOnUse, EachLibraryIsMappedByTheFirstCallThatNeedsIt) {
  test::TempDir dir;
  std::string out = dir.file("probe.ps");
  test::Outcome probe = test::run({VELDRIS_LOAD_PROBE, out, test::kDejaVu, kLogo});
  ASSERT_EQ(probe.status, 0) << probe.err;
  std::istringstream lines(probe.out);
  std::string standard, font, font_mapped, search, search_mapped, image, image_mapped, end;
  std::getline(lines, standard), std::getline(lines, font), std::getline(lines, font_mapped);
  std::getline(lines, search), std::getline(lines, search_mapped);
  std::getline(lines, image), std::getline(lines, image_mapped), std::getline(lines, end);
  EXPECT_EQ(standard, "standard:");
  EXPECT_EQ(font, "font: loaded 0");
  EXPECT_NE(font_mapped.find(" libharfbuzz.so"), std::string::npos) << font_mapped;
  EXPECT_NE(font_mapped.find(" libharfbuzz-subset.so"), std::string::npos) << font_mapped;
  EXPECT_EQ(font_mapped.find("libfontconfig"), std::string::npos) << font_mapped;
  EXPECT_EQ(search, "search: 1 0");
  EXPECT_NE(search_mapped.find("libfontconfig.so"), std::string::npos) << search_mapped;
  EXPECT_EQ(image, "image: loaded 0");
  EXPECT_NE(image_mapped.find("libpng16.so"), std::string::npos) << image_mapped;
  EXPECT_EQ(image_mapped.find("libjpeg"), std::string::npos) << image_mapped;
  EXPECT_EQ(end, "end: 0");
  EXPECT_EQ(test::render_errors(out), "");
}

TEST(LoadOnUse, LibrariesThatCannotBeLoadedAreRefusedAsIfAbsent) {
  // Files by the libraries' names that are no shared objects, found first.
  test::TempDir dir;
  std::istringstream sonames(VELDRIS_LOADED_SONAMES);
  for (std::string soname; sonames >> soname;) test::write_file(dir.file(soname), "not ELF\n");
  std::string out = dir.file("probe.ps");
  test::Outcome probe = test::run({VELDRIS_LOAD_PROBE, out, test::kDejaVu, kLogo}, "", "",
                                  {"LD_LIBRARY_PATH=" + dir.path()});
  ASSERT_EQ(probe.status, 0) << probe.err;
  EXPECT_NE(probe.out.find("font: refused 20\n"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("search: 0 20\n"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("image: refused 142\n"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find("end: 0\n"), std::string::npos) << probe.out;
  EXPECT_EQ(probe.out.find("lib"), std::string::npos) << probe.out;
  EXPECT_EQ(test::render_errors(out), "");
  std::vector<test::TextRun> runs = test::text_runs(out);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Standard fonts only");
}

}  // namespace
