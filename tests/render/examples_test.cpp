// The example programs write documents that print, and a figure that a DSC
// reader accepts as EPS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"
#include "process.h"

namespace {

// Counts pages by the "%%HiResBoundingBox" lines that Ghostscript's bbox device writes to its
// error output, one for each page. The run's exit status is not looked at here, so a document that
// stops early gives a lower count; the callers check render_errors first.
int pages(const std::string &path) {
  test::Outcome outcome = test::ghostscript(path, "bbox");
  int count = 0;
  for (std::size_t at = 0; (at = outcome.err.find("%%HiResBoundingBox", at)) != std::string::npos;
       ++at)
    ++count;
  return count;
}

}  // namespace

// Each program runs without arguments and must leave its output under the name in the table. The
// file is then checked three ways: it renders without errors, has the expected number of pages,
// and passes epstool's reading of its DSC comments.
TEST(Examples, DocumentsPrint) {
  struct Example {
    const char *program, *output;
    int pages;
  };
  const Example examples[] = {{VELDRIS_EXAMPLE_REPORT, "report.ps", 2},
                              {VELDRIS_EXAMPLE_REPORT_CPP, "report-cpp.ps", 5},
                              {VELDRIS_EXAMPLE_TO_MEMORY, "to_memory.ps", 1},
                              {VELDRIS_EXAMPLE_FIGURE, "figure.eps", 1},
                              {VELDRIS_EXAMPLE_LANGUAGES, "languages.ps", 1},
                              {VELDRIS_EXAMPLE_BROCHURE, "brochure.ps", 1}};
  for (const Example &e : examples) {
    // A new directory for each pass, so the file read below can only come from this program's run.
    test::TempDir dir;
    test::Outcome run = test::run({e.program}, "", dir.path());
    ASSERT_EQ(run.status, 0) << e.program << run.err;
    std::string path = dir.file(e.output);
    EXPECT_EQ(test::render_errors(path), "") << e.output;
    EXPECT_EQ(pages(path), e.pages) << e.output;
    test::Outcome dump = test::run({"epstool", "--dump", path});
    EXPECT_EQ(dump.status, 0) << e.output;
    // The messages are searched as well as the status, so a complaint that epstool merely prints
    // also fails the test.
    EXPECT_EQ(dump.out.find("DSC Error"), std::string::npos) << e.output << dump.out;
    EXPECT_EQ(dump.out.find("Warning"), std::string::npos) << e.output << dump.out;
  }
  test::TempDir dir;
  test::run({VELDRIS_EXAMPLE_FIGURE}, "", dir.path());
  test::Outcome dump = test::run({"epstool", "--dump", dir.file("figure.eps")});
  EXPECT_NE(dump.out.find("DSC EPSF"), std::string::npos) << dump.out;
  // The box is 360 - 40 = 320 points wide and 240 - 40 = 200 high, the size the PDF and cropping
  // tests below expect of the same figure.
  EXPECT_NE(dump.out.find("boundingbox 40 40 360 240"), std::string::npos) << dump.out;
}

// The greetings in twenty scripts print, with no font substituted, and
// come back from pdftotext; without the fonts (or the library's support
// for them) the example says so and fails.
TEST(Examples, WorldGreetsInItsScripts) {
  test::TempDir dir;
  test::Outcome run = test::run({VELDRIS_EXAMPLE_WORLD}, "", dir.path());
  // Skips only if the program failed and world.ps reads as empty. A failure after some output was
  // written goes on to the assertion below and fails.
  if (run.status != 0 && test::read_file(dir.file("world.ps")).empty())
    GTEST_SKIP() << "the example cannot load its fonts: " << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  std::string path = dir.file("world.ps");
  test::Outcome gs = test::ghostscript(path);
  ASSERT_EQ(gs.status, 0) << gs.out << gs.err;
  EXPECT_EQ(gs.out.find("Substituting"), std::string::npos) << gs.out;
  EXPECT_EQ(gs.out.find("Error"), std::string::npos) << gs.out;
  ASSERT_EQ(test::run({"ps2pdf", path, dir.file("world.pdf")}).status, 0);
  std::string text = test::run({"pdftotext", dir.file("world.pdf"), "-"}).out;
  for (const char *greeting : {"Hello, world!", "Здравствуй, мир!", "Բարեւ, աշխարհ!",
                               "Γειά σου, κόσμε!", "In Helvetica: Tokyo 東京, Tel Aviv"})
    EXPECT_NE(text.find(greeting), std::string::npos) << greeting << "\n" << text;
}

namespace {

// Returns the value on the first line of pdfinfo's output that begins with the key and a colon,
// without the padding between them: "Pages:   2" gives "2". With no such line, as when pdfinfo
// cannot read the file, the result is empty and the callers' comparisons fail.
std::string pdf_info(const std::string &path, const std::string &key) {
  for (const std::string &line : test::split_lines(test::run({"pdfinfo", path}).out))
    if (line.rfind(key + ":", 0) == 0) return line.substr(line.find_first_not_of(' ', key.size() + 1));
  return "";
}

}  // namespace

TEST(Examples, OutputNamedOnTheCommandLine) {
  // "report report.pdf": the same pages as a PDF.
  struct Example {
    const char *program, *output;
    const char *pages, *size;
  };
  const Example examples[] = {
      {VELDRIS_EXAMPLE_REPORT, "report.pdf", "2", "612 x 792 pts (letter)"},
      {VELDRIS_EXAMPLE_REPORT_CPP, "report-cpp.pdf", "5", "612 x 792 pts (letter)"},
      {VELDRIS_EXAMPLE_FIGURE, "figure.pdf", "1", "320 x 200 pts"},
  };
  // One directory serves all the runs here, so the output names must stay distinct.
  test::TempDir dir;
  for (const Example &e : examples) {
    test::Outcome run = test::run({e.program, e.output}, "", dir.path());
    ASSERT_EQ(run.status, 0) << e.program << run.err;
    EXPECT_EQ(pdf_info(dir.file(e.output), "Pages"), e.pages) << e.output;
    EXPECT_EQ(pdf_info(dir.file(e.output), "Page size"), e.size) << e.output;
  }
  test::Outcome run = test::run({VELDRIS_EXAMPLE_TO_MEMORY, "memory.ps"}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::render_errors(dir.file("memory.ps")), "");
}

TEST(Examples, FigureIsCroppedByReadersOfTheHeader) {
  // gs -dEPSCrop and ps2pdf -dEPSCrop take the box from the header alone.
  test::TempDir dir;
  ASSERT_EQ(test::run({VELDRIS_EXAMPLE_FIGURE}, "", dir.path()).status, 0);
  std::string eps = dir.file("figure.eps");
  // At 72 dots per inch one point is one pixel, so the 320 by 200 point box must give a bitmap of
  // exactly that many pixels. Without the crop option the bitmap would have the size of the
  // device's page.
  test::Outcome rendered =
      test::run({VELDRIS_GHOSTSCRIPT, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                 "-sDEVICE=pbmraw", "-r72", "-sOutputFile=" + dir.file("figure.pbm"), eps});
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  // "P4", a comment line, then the width and height in pixels.
  std::string header = test::read_file(dir.file("figure.pbm")).substr(0, 80);
  // The line breaks on both sides make this match the whole size line, so a width such as 1320
  // cannot pass.
  EXPECT_NE(header.find("\n320 200\n"), std::string::npos) << header;
  test::Outcome converted = test::run({"ps2pdf", "-dEPSCrop", eps, dir.file("via-ps2pdf.pdf")});
  ASSERT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(pdf_info(dir.file("via-ps2pdf.pdf"), "Page size"), "320 x 200 pts");
}

// The languages page: every letter its own glyph, none replaced, and the
// names' column flush at its right edge.
TEST(Examples, LanguagesPage) {
  test::TempDir dir;
  test::Outcome run = test::run({VELDRIS_EXAMPLE_LANGUAGES}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // A run can succeed and still print warnings, so the error output must be empty too.
  EXPECT_EQ(run.err, "");
  std::vector<test::TextRun> runs = test::text_runs(dir.file("languages.ps"));
  // Counts the text runs that end within 2 points of x = 150, the column's right edge. Any other
  // run ending there would count as well, so a change to the page's layout can change the total.
  int names = 0;
  for (const test::TextRun &r : runs)
    if (r.x1 > 148 && r.x1 < 152) ++names;
  EXPECT_EQ(names, 12);
}

// A single process writes all eight invoices, so a setting shared between its threads could show
// up in another thread's file.
TEST(Examples, EightDocumentsOnEightThreads) {
  test::TempDir dir;
  test::Outcome run = test::run({VELDRIS_EXAMPLE_THREADS}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  for (int n = 1; n <= 8; ++n) {
    std::string path = dir.file("invoice-" + std::to_string(n) + ".ps");
    EXPECT_EQ(test::render_errors(path), "") << path;
    EXPECT_EQ(pages(path), 1) << path;
    // Each thread's settings are its own: its title and its precision.
    std::string text = test::read_file(path);
    EXPECT_NE(text.find("%%Title: Invoice " + std::to_string(n) + "\n"), std::string::npos);
    // The title differs from file to file, but this coordinate pair must appear with two decimals
    // in every one; a precision taken from another thread would change the digits.
    EXPECT_NE(text.find("72.00 720.00 l"), std::string::npos) << path;
  }
}
