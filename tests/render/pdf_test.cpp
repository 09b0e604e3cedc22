// Output names ending in ".pdf": the document goes through Ghostscript's
// pdfwrite device, and pdfinfo and pdftotext read the PDF back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "capture.h"
#include "process.h"

namespace {

// The value of a "Key: value" line of pdfinfo's report, or "" without one.
std::string info(const std::string &path, const std::string &key,
                 const std::vector<std::string> &options = {}) {
  std::vector<std::string> argv = {"pdfinfo"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(path);
  for (const std::string &line : test::split_lines(test::run(argv).out))
    if (line.rfind(key + ":", 0) == 0) {
      std::size_t value = line.find_first_not_of(' ', key.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  return "";
}

std::string text_of(const std::string &path) {
  return test::run({"pdftotext", "-layout", path, "-"}).out;
}

// Writes the document of body to path, as a program would.
int write_document(const std::string &path, const std::function<void()> &body) {
  test::reset_library();
  ps_set_output(path.c_str());
  if (!ps_init(0, 1, "PDF test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester", nullptr,
               nullptr, 0))
    return -1;
  body();
  if (ps_state.is_open) ps_end(1);  // a listing ends its document itself
  int error = ps_error;
  test::reset_library();
  return error;
}

void three_pages() {
  const char *const texts[] = {"First page", "Second page", "Third page"};
  for (const char *text : texts) {
    ps_page_comment(nullptr);
    ps_font("Helvetica", 20, 0);
    ps_text(72, 700, 'l', text);
    if (text != texts[2]) ps_end_page();
  }
}

std::size_t files_in(const std::string &dir) {
  std::size_t count = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) count += !entry.is_directory();
  return count;
}

}  // namespace

TEST(Pdf, PagesTextsAndPageSize) {
  test::TempDir dir;
  for (const char *name : {"report.pdf", "REPORT.PDF", "Report.Pdf"}) {
    std::string path = dir.file(name);
    ASSERT_EQ(write_document(path, three_pages), PS_OK) << name;
    EXPECT_EQ(info(path, "Pages"), "3") << name;
    EXPECT_EQ(info(path, "Page size"), "612 x 792 pts (letter)") << name;
    EXPECT_EQ(info(path, "Title"), "PDF test") << name;
    std::string text = text_of(path);
    EXPECT_LT(text.find("First page"), text.find("\fSecond page")) << text;
    EXPECT_LT(text.find("\fSecond page"), text.find("\fThird page")) << text;
  }
  EXPECT_EQ(files_in(dir.path()), 3u);
}

// The fonts are embedded, the standard ones too: a viewer's own Times
// has no Greek, and pdftotext, given the widths, reads the doubled letters
// that it merges when it guesses them.
TEST(Pdf, FontsAreEmbedded) {
  test::TempDir dir;
  std::string path = dir.file("scripts.pdf");
  const char *const texts[] = {"Ελλάδα, Россия, Łódź", "Plain Courier"};
  ASSERT_EQ(write_document(path, [&] {
              ps_font("Times-Roman", 14, 0);
              ps_text(72, 700, 'l', texts[0]);
              ps_font("Courier", 14, 0);
              ps_text(72, 680, 'l', texts[1]);
            }),
            PS_OK);
  std::string text = text_of(path);
  for (const char *t : texts) EXPECT_NE(text.find(t), std::string::npos) << text;
  std::vector<std::string> rows = test::split_lines(test::run({"pdffonts", path}).out);
  ASSERT_GE(rows.size(), 4u);  // two heads, a font of each page of codes
  for (std::size_t i = 2; i < rows.size(); ++i)
    EXPECT_NE(rows[i].find(" yes yes "), std::string::npos) << rows[i];
}

TEST(Pdf, PageCountIsThatOfTheDocument) {
  // The page count of the trailer, and of the PDF, for the demo's listing
  // of several pages.
  test::TempDir dir;
  auto listing = [] {
    ps_lp_init(8.5, 11, 1);
    for (int i = 0; i < 130; ++i) ps_lp_print('l', ("line " + std::to_string(i)).c_str());
    ps_lp_end(1);
  };
  std::string ps = test::whole_document(1, listing);
  std::size_t at = ps.find("%%Trailer\n%%Pages: ");
  ASSERT_NE(at, std::string::npos);
  std::string pages = ps.substr(at + 19, ps.find('\n', at + 19) - at - 19);
  ASSERT_EQ(write_document(dir.file("listing.pdf"), listing), PS_OK);
  EXPECT_EQ(info(dir.file("listing.pdf"), "Pages"), pages);
  EXPECT_EQ(pages, "3");
}

TEST(Pdf, LandscapePagesAreTurned) {
  // The sheet is the library's letter page; a landscape page is turned a
  // quarter, so that a viewer shows it 792 wide and 612 high.
  test::TempDir dir;
  std::string drawn = dir.file("drawn.pdf"), listed = dir.file("listed.pdf");
  ASSERT_EQ(write_document(drawn,
                           [] {
                             ps_set_orientation(792, 612, 2);
                             ps_font("Helvetica", 20, 0);
                             ps_text(72, 500, 'l', "A landscape page, read across the long side");
                           }),
            PS_OK);
  EXPECT_EQ(info(drawn, "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(info(drawn, "Page rot"), "90");
  EXPECT_NE(text_of(drawn).find("A landscape page, read across the long side"), std::string::npos);

  ASSERT_EQ(write_document(listed,
                           [] {
                             ps_lp_init(11, 8.5, 2);
                             for (int i = 0; i < 60; ++i)
                               ps_lp_print('l', "a listing line across the long side of the sheet");
                             ps_lp_end(1);
                           }),
            PS_OK);
  EXPECT_EQ(info(listed, "Pages"), "2");
  EXPECT_EQ(info(listed, "Page    2 rot", {"-f", "1", "-l", "2"}), "90");
  EXPECT_EQ(info(listed, "Page    1 rot", {"-f", "1", "-l", "2"}), "90");
}

TEST(Pdf, PostScriptErrorLeavesNoFile) {
  // Ghostscript stops at the error and still writes a PDF that looks whole;
  // it never takes the name, and an earlier file of that name is gone too.
  test::TempDir dir;
  std::string path = dir.file("broken.pdf");
  test::write_file(path, "an earlier file");
  EXPECT_EQ(write_document(path,
                           [] {
                             ps_text(72, 700, 'l', "before the error");
                             ps_emit_line("no_such_operator");
                           }),
            PS_ERR_WRITE);
  EXPECT_EQ(files_in(dir.path()), 0u);

  // The error early in a long document: Ghostscript leaves while the rest
  // is still being written, and the program goes on.
  EXPECT_EQ(write_document(path,
                           [] {
                             ps_emit_line("no_such_operator");
                             for (int i = 0; i < 100000; ++i) ps_line(i % 500, 0, 0, i % 700);
                           }),
            PS_ERR_WRITE);
  EXPECT_EQ(files_in(dir.path()), 0u);
}

TEST(Pdf, PageSizeTheDocumentSets) {
  test::TempDir dir;
  std::string path = dir.file("a4.pdf");
  test::reset_library();
  ps_set_output(path.c_str());
  ASSERT_EQ(ps_init(0, 1, "A4", nullptr, nullptr, nullptr, nullptr,
                    "<< /PageSize [595 842] >> setpagedevice", 0),
            1);
  ps_text(72, 770, 'l', "near the top of an A4 sheet");
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  test::reset_library();
  EXPECT_EQ(info(path, "Page size"), "595 x 842 pts (A4)");
}

TEST(Pdf, MissingGhostscriptMeansNoDocument) {
  test::TempDir dir, empty;
  std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", empty.path().c_str(), 1);
  int result = write_document(dir.file("x.pdf"), [] {});
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(files_in(dir.path()), 0u);
}

TEST(Pdf, NameIsTakenAsItStands) {
  // Ghostscript would read "%d" in an output name as a page number and a
  // leading "|" as a command; the library never hands it the name.
  test::TempDir dir;
  for (const char *name : {"page%d.pdf", "%s%s%n.pdf", "a|b.pdf", "-dNOSAFER.pdf"}) {
    std::string path = dir.file(name);
    ASSERT_EQ(write_document(path, three_pages), PS_OK) << name;
    EXPECT_EQ(info(path, "Pages"), "3") << name;
  }
  EXPECT_EQ(files_in(dir.path()), 4u);
}

TEST(Pdf, DocumentIsTheOneWrittenToAFile) {
  // A sink beside the PDF sees the bytes Ghostscript gets: those of the
  // same document written to a file.
  test::TempDir dir;
  ASSERT_EQ(write_document(dir.file("same.ps"), three_pages), PS_OK);
  std::string seen;
  test::reset_library();
  ps_set_sink(
      [](void *context, const char *data, std::size_t length) {
        static_cast<std::string *>(context)->append(data, length);
        return 1;
      },
      &seen);
  ps_set_output(dir.file("same.pdf").c_str());
  ASSERT_EQ(ps_init(0, 1, "PDF test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester",
                    nullptr, nullptr, 0),
            1);
  three_pages();
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  test::reset_library();
  EXPECT_EQ(seen, test::read_file(dir.file("same.ps")));
  EXPECT_EQ(info(dir.file("same.pdf"), "Pages"), "3");
}

TEST(Pdf, EncapsulatedFigureIsCroppedToItsBox) {
  test::TempDir dir;
  std::string path = dir.file("figure.pdf");
  test::reset_library();
  ps_set_header_bbox(40, 40, 360, 240);
  ps_set_output(path.c_str());
  ASSERT_EQ(ps_init(0, 1, "Figure", nullptr, nullptr, nullptr, nullptr, nullptr, 1), 1);
  ps_rectangle(50, 50, 350, 230);
  ps_text(200, 100, 'c', "inside the box");
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  test::reset_library();
  EXPECT_EQ(info(path, "Page size"), "320 x 200 pts");
  EXPECT_NE(text_of(path).find("inside the box"), std::string::npos);
}
