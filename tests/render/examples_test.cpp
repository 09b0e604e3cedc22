// The example programs write documents that print, and a figure that a DSC
// reader accepts as EPS.
#include <gtest/gtest.h>

#include <string>

#include "ghostscript.h"
#include "process.h"

namespace {

int pages(const std::string &path) {
  test::Outcome outcome = test::ghostscript(path, "bbox");
  int count = 0;
  for (std::size_t at = 0; (at = outcome.err.find("%%HiResBoundingBox", at)) != std::string::npos;
       ++at)
    ++count;
  return count;
}

}  // namespace

TEST(Examples, DocumentsPrint) {
  struct Example {
    const char *program, *output;
    int pages;
  };
  const Example examples[] = {{VELDRIS_EXAMPLE_REPORT, "report.ps", 2},
                              {VELDRIS_EXAMPLE_REPORT_CPP, "report-cpp.ps", 5},
                              {VELDRIS_EXAMPLE_TO_MEMORY, "to_memory.ps", 1},
                              {VELDRIS_EXAMPLE_FIGURE, "figure.eps", 1}};
  for (const Example &e : examples) {
    test::TempDir dir;
    test::Outcome run = test::run({e.program}, "", dir.path());
    ASSERT_EQ(run.status, 0) << e.program << run.err;
    std::string path = dir.file(e.output);
    EXPECT_EQ(test::render_errors(path), "") << e.output;
    EXPECT_EQ(pages(path), e.pages) << e.output;
    test::Outcome dump = test::run({"epstool", "--dump", path});
    EXPECT_EQ(dump.status, 0) << e.output;
    EXPECT_EQ(dump.out.find("DSC Error"), std::string::npos) << e.output << dump.out;
    EXPECT_EQ(dump.out.find("Warning"), std::string::npos) << e.output << dump.out;
  }
  test::TempDir dir;
  test::run({VELDRIS_EXAMPLE_FIGURE}, "", dir.path());
  test::Outcome dump = test::run({"epstool", "--dump", dir.file("figure.eps")});
  EXPECT_NE(dump.out.find("DSC EPSF"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("boundingbox 40 40 360 240"), std::string::npos) << dump.out;
}
