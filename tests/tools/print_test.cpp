// veldris-print as a user runs it: what its documents print, read back by
// Ghostscript (txtwrite) and poppler (pdftotext), and how it fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"
#include "process.h"
#include "veldris.h"

namespace {

test::Outcome print(const test::TempDir &dir, std::vector<std::string> args,
                    const std::string &input = "", const std::vector<std::string> &env = {}) {
  args.insert(args.begin(), VELDRIS_PRINT);
  return test::run(args, input, dir.path(), env);
}

// txtwrite's character references (&#xfc;) as UTF-8.
std::string characters(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end;
    if (text.compare(i, 3, "&#x") == 0 && (end = text.find(';', i)) != std::string::npos) {
      unsigned long code = std::stoul(text.substr(i + 3, end - i - 3), nullptr, 16);
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      i = end;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The lines each page shows, top down: the runs on one baseline joined in
// their order across the page.
using Pages = std::vector<std::vector<std::string>>;
Pages pages_of(const std::string &path) {
  std::map<int, std::map<long, std::vector<test::TextRun>>> lines;
  int last = 0;
  for (const test::TextRun &run : test::text_runs(path)) {
    lines[run.page][-std::lround(run.y0)].push_back(run);
    last = std::max(last, run.page);
  }
  Pages pages(static_cast<size_t>(last));
  for (auto &[page, rows] : lines)
    for (auto &[y, runs] : rows) {
      std::sort(runs.begin(), runs.end(),
                [](const test::TextRun &a, const test::TextRun &b) { return a.x0 < b.x0; });
      std::string text;
      for (const test::TextRun &run : runs) text += characters(run.text);
      pages[static_cast<size_t>(page - 1)].push_back(text);
    }
  return pages;
}

std::vector<std::string> page_comments(const std::string &path) {
  std::vector<std::string> found;
  for (const std::string &line : test::split_lines(test::read_file(path)))
    if (line.rfind("%%Page:", 0) == 0) found.push_back(line);
  return found;
}

struct RoundTrip {
  const char *name;
  std::string input;
  Pages pages;  // the lines of each page as printed (no header)
};

std::string repeated(const std::string &text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Every kind of input comes back as the lines it stands for, from the
// PostScript and from the PDF alike.
TEST(Print, InputsComeBackFromThePage) {
  const std::string long_line(200, 'x');
  const RoundTrip cases[] = {
      {"source", "int main(void) {\n  return 0;\n}\n", {{"int main(void) {", "  return 0;", "}"}}},
      {"tabs", "a\tb\n1234567\tc\n\td\n", {{"a       b", "1234567 c", "        d"}}},
      {"line ends", "one\r\ntwo\rthree\n", {{"one", "two", "three"}}},
      {"tabs and CR LF", "\tx\r\n1234567\ty\r\nab\tz\n",
       {{"        x", "1234567 y", "ab      z"}}},
      {"form feeds", "first\fsecond\n\fthird\f", {{"first"}, {"second"}, {"third"}}},
      {"overstrikes", "B\bBo\bol\bld and _\bu_\bn_\bd_\be_\br\n", {{"Bold and under"}}},
      {"controls", "\x01x\x7f\x1b[0m\n", {{"^Ax^?^[[0m"}}},
      {"long line", long_line + "\n",
       {{std::string(90, 'x'), std::string(90, 'x'), std::string(20, 'x')}}},
      {"no final newline", "one\nlast", {{"one", "last"}}},
      {"UTF-8 in several scripts",
       "Gr\xc3\xbc\xc3\x9f" "e caf\xc3\xa9\n\xc5\xbc\xc3\xb3\xc5\x82w \xc4\x8c\n"
       "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n\xe2\x82\xac\t5\n",
       {{"Grüße café", "żółw Č", "Привет", "€       5"}}},
      {"Greek", "\xce\xb1\xce\xb2\xce\xb3\n", {{"αβγ"}}},
      {"long line beyond ASCII", repeated("\xc3\xa9", 95) + "\t\xce\xb1\n",
       {{repeated("é", 90), repeated("é", 5) + " α"}}},
      {"C1 control in UTF-8", "a\xc2\x85" "b\n", {{"a<85>b"}}},
      // 0x82 as Latin-1 is a control character of the C1 set.
      {"Latin-1 bytes and cut sequences", "caf\xe9 \xa9\n\xc3(\xe2\x82\n",
       {{"café ©", "Ã(â<82>"}}},
      {"empty", "", {{}}},
  };
  for (const RoundTrip &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file(dir.file("in.txt"), c.input);
    ASSERT_EQ(print(dir, {"--paper=letter", "-B", "-o", "out.ps", "in.txt"}).status, 0);
    EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
    Pages pages = pages_of(dir.file("out.ps"));
    // An empty page shows no text at all.
    pages.resize(c.pages.size());
    EXPECT_EQ(pages, c.pages);

    ASSERT_EQ(print(dir, {"--paper=letter", "-B", "-o", "out.pdf", "in.txt"}).status, 0);
    std::string expected;
    for (const auto &page : c.pages) {
      for (const std::string &line : page) expected += line + "\n";
      expected += "\f";
    }
    std::string text = test::run({"pdftotext", "-layout", dir.file("out.pdf"), "-"}).out;
    // pdftotext's blank lines and trailing blanks are its own.
    std::string squeezed;
    for (const std::string &line : test::split_lines(text)) {
      std::string kept = line.substr(0, line.find_last_not_of(' ') + 1);
      if (!kept.empty() && kept != "\f") squeezed += kept + "\n";
    }
    std::string wanted;
    for (const auto &page : c.pages)
      for (const std::string &line : page)
        if (!line.empty()) wanted += line + "\n";
    // Form feeds start pdftotext's pages.
    squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), '\f'), squeezed.end());
    EXPECT_EQ(squeezed, wanted);
  }
}

// A line that goes on is marked with a hook at the end of each of its
// pieces but the last, a line cut with a bar: drawn, beside the text, in
// ink of their own.
TEST(Print, LongLinesAreMarked) {
  test::TempDir dir;
  test::write_file(dir.file("in.txt"), std::string(200, 'x') + "\nshort\n");
  struct Case {
    std::vector<std::string> options;
    std::string mark;
    std::size_t count;
    std::string undrawn;  // the mark's numbers taken, nothing drawn
  };
  const Case cases[] = {{{}, " vhook\n", 2, " 6 {pop} repeat\n"},
                        {{"--truncate"}, " vbar\n", 1, " 4 {pop} repeat\n"}};
  for (const Case &c : cases) {
    std::vector<std::string> args = {"--paper=letter", "-B", "-o", "out.ps"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.txt");
    ASSERT_EQ(print(dir, args).status, 0) << c.mark;
    std::string document = test::read_file(dir.file("out.ps"));
    std::size_t count = 0;
    for (std::size_t at = document.find(c.mark); at != std::string::npos;
         at = document.find(c.mark, at + 1))
      ++count;
    EXPECT_EQ(count, c.count) << c.mark;
    EXPECT_EQ(test::render_errors(dir.file("out.ps")), "") << c.mark;
    // The marks' ink: the page without them has less.
    std::string unmarked = document;
    for (std::size_t at; (at = unmarked.find(c.mark)) != std::string::npos;)
      unmarked.replace(at, c.mark.size(), c.undrawn);
    test::write_file(dir.file("unmarked.ps"), unmarked);
    test::Raster marked = test::raster(dir.file("out.ps"), 100);
    test::Raster plain = test::raster(dir.file("unmarked.ps"), 100);
    auto ink = [](const test::Raster &r) {
      long n = 0;
      for (char b : r.bits) n += __builtin_popcount(static_cast<unsigned char>(b));
      return n;
    };
    EXPECT_GT(ink(marked), ink(plain)) << c.mark;
  }
}

// Each file starts on a page of its own with its own numbers, counted before
// the first page is written; the page comments name file and page; a page
// taken alone prints.
TEST(Print, PagesOfSeveralFiles) {
  test::TempDir dir;
  std::string long_file;
  for (int i = 1; i <= 150; ++i) long_file += std::to_string(i) + "\n";
  test::write_file(dir.file("long.txt"), long_file);
  test::write_file(dir.file("short.txt"), "short\n");
  ASSERT_EQ(print(dir, {"--paper=letter", "-o", "out.ps", "long.txt", "short.txt", "-"}, "in\n")
                .status,
            0);
  EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
  Pages pages = pages_of(dir.file("out.ps"));
  ASSERT_EQ(pages.size(), 5u);
  const char *headers[] = {"long.txt", "long.txt", "long.txt", "short.txt", "(standard input)"};
  const char *numbers[] = {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "Page 1 of 1",
                           "Page 1 of 1"};
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string &header = pages[i][0];
    EXPECT_EQ(header.rfind(headers[i], 0), 0u) << header;
    EXPECT_NE(header.find(numbers[i]), std::string::npos) << header;
  }
  EXPECT_EQ(pages[0][1], "1");
  EXPECT_EQ(pages[3][1], "short");
  EXPECT_EQ(pages[4][1], "in");
  EXPECT_EQ(page_comments(dir.file("out.ps")),
            (std::vector<std::string>{"%%Page: long.txt:1 1", "%%Page: long.txt:2 2",
                                      "%%Page: long.txt:3 3", "%%Page: short.txt:1 4",
                                      "%%Page: (\\(standard input\\):1) 5"}));

  ASSERT_EQ(test::run({"psselect", "-p2", dir.file("out.ps"), dir.file("two.ps")}).status, 0);
  EXPECT_EQ(test::render_errors(dir.file("two.ps")), "");
  Pages alone = pages_of(dir.file("two.ps"));
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0], pages[1]);

  // A range of pages: of each file, by its own numbers.
  ASSERT_EQ(print(dir, {"--paper=letter", "--pages=2-3", "-o", "range.ps", "long.txt",
                        "short.txt"})
                .status,
            0);
  EXPECT_EQ(page_comments(dir.file("range.ps")),
            (std::vector<std::string>{"%%Page: long.txt:2 1", "%%Page: long.txt:3 2"}));

  // A named file that is a pipe (here standard input, as a shell's <(...)
  // names one) is read once, as standard input is: all of it is printed.
  ASSERT_EQ(print(dir, {"--paper=letter", "-o", "piped.ps", "/dev/stdin"}, long_file).status, 0);
  Pages piped = pages_of(dir.file("piped.ps"));
  ASSERT_EQ(piped.size(), 3u);
  EXPECT_NE(piped[0][0].find("Page 1 of 3"), std::string::npos) << piped[0][0];
  EXPECT_EQ(piped[0][1], "1");
  EXPECT_EQ(piped[2].back(), "150");

  // Names in the header as they are: one that a literal must escape, and
  // one beyond ASCII, which is shown through the library's glyphs.
  test::write_file(dir.file("a (b)\\.txt"), "x\n");
  test::write_file(dir.file("Gr\xc3\xbc\xc3\x9f" "e.txt"), "y\n");
  ASSERT_EQ(print(dir, {"--paper=letter", "-o", "names.ps", "a (b)\\.txt",
                        "Gr\xc3\xbc\xc3\x9f" "e.txt"})
                .status,
            0);
  EXPECT_EQ(test::render_errors(dir.file("names.ps")), "");
  Pages named = pages_of(dir.file("names.ps"));
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0][0].rfind("a (b)\\.txt", 0), 0u) << named[0][0];
  EXPECT_NE(named[0][0].find("Page 1 of 1"), std::string::npos) << named[0][0];
  EXPECT_EQ(named[1][0].rfind("Grüße.txt", 0), 0u) << named[1][0];
}

// The pages counted before the first is written are the pages drawn,
// whatever cuts the lines: wrapping at a column's width, columns, numbers,
// form feeds, a proportional family.
TEST(Print, PageCountsAreThePagesDrawn) {
  test::TempDir dir;
  std::string text;
  // Lines of every length up to 250, so that some fill their last piece
  // exactly in each layout.
  for (int i = 1; i <= 1000; ++i) {
    text += std::string(static_cast<size_t>(i % 251), 'x') + "\n";
    if (i % 97 == 0) text += "\f";
    if (i % 53 == 0) text += "tab\there caf\xc3\xa9\n";
  }
  // Pages of lines that fill two rows of the first layout (90 cells)
  // exactly.
  for (int i = 0; i < 130; ++i) text += std::string(180, 'y') + "\n";
  // Wide characters of a loaded font, two columns each, which a piece
  // never parts: pieces of 89 columns where 90 would cut one.
  for (int i = 1; i <= 120; ++i)
    text += std::string(static_cast<size_t>(i % 3), 'z') + repeated("\xe4\xb8\xad", i) + "\n";
  // Marks of a loaded font over the letter before them, no column each:
  // 90 letters and their accents fill a row.
  for (int i = 80; i <= 100; ++i) text += repeated("e\xcc\x81", i) + "\n";
  test::write_file(dir.file("in.txt"), text);
  const std::vector<std::vector<std::string>> layouts = {
      {}, {"--truncate"}, {"-C3"}, {"-n", "-s", "7"}, {"-r", "-C2"},
      {"-f", "Helvetica"}, {"-f", "Times", "-C2", "-n"}, {"--tab-width=3", "-s", "14"},
  };
  for (const auto &layout : layouts) {
    std::string name;
    for (const std::string &option : layout) name += option + " ";
    SCOPED_TRACE(name);
    std::vector<std::string> args = {"--paper=letter", "-o", "out.ps"};
    args.insert(args.end(), layout.begin(), layout.end());
    args.push_back("in.txt");
    ASSERT_EQ(print(dir, args).status, 0);
    std::vector<std::string> comments = page_comments(dir.file("out.ps"));
    Pages pages = pages_of(dir.file("out.ps"));
    ASSERT_EQ(pages.size(), comments.size());
    std::string of = " of " + std::to_string(comments.size());
    // Looked for in every line of the page: turned pages read back with
    // the marks over their letters in lines of their own, before the
    // header among them.
    for (size_t i = 0; i < pages.size(); ++i) {
      std::string page_n = "Page " + std::to_string(i + 1) + of;
      bool found = false;
      for (const std::string &line : pages[i])
        found = found || line.find(page_n) != std::string::npos;
      EXPECT_TRUE(found) << page_n << "\n" << pages[i][0];
    }
  }
}

// Characters the standard fonts lack come from fonts loaded from the
// system: a monospaced one and what fontconfig finds, each run of them at
// its columns, the wide characters of East Asia two each, so that what
// follows them stays in its column.  The rest of the line stays Courier.
TEST(Print, CharactersBeyondTheStandardFontsComeFromLoadedFonts) {
  if (!ps_font_find("DejaVu Sans Mono", nullptr)) GTEST_SKIP() << "no DejaVu Sans Mono to load";
  test::TempDir dir;
  test::write_file(dir.file("in.txt"),
                   "x = \xe4\xbd\xa0\xe5\xa5\xbd|\xe2\x9c\x93|\n"     // 你好, a check mark
                   "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d|caf\xc3\xa9\n" +  // Hebrew
                       repeated("\xe6\x97\xa5", 50) + "\n" +       // 日, 100 columns
                       "a \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d b\n"
                       // A decomposed "é", a pointed shalom: their marks
                       // take no column.
                       "cafe\xcc\x81|x\n"
                       "\xd7\xa9\xd6\xb8\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d|y\n");
  ASSERT_EQ(print(dir, {"--paper=letter", "-B", "-o", "out.ps", "in.txt"}).status, 0);
  EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
  std::vector<test::TextRun> runs = test::text_runs(dir.file("out.ps"));
  auto run_of = [&](const std::string &text) {
    for (const test::TextRun &run : runs)
      if (characters(run.text) == text) return run;
    ADD_FAILURE() << text << " not found";
    return test::TextRun{};
  };
  // Columns of 6 points from 36: the bars after the runs stand where the
  // columns put them.
  EXPECT_NEAR(run_of("x = ").x0, 36, 0.5);
  EXPECT_NEAR(run_of("\xe4\xbd\xa0\xe5\xa5\xbd").x0, 36 + 4 * 6, 0.5);
  EXPECT_NEAR(run_of("|").x0, 36 + 8 * 6, 0.5);
  EXPECT_NEAR(run_of("\xe2\x9c\x93").x0, 36 + 9 * 6, 0.5);
  EXPECT_NEAR(run_of("|caf\xc3\xa9").x0, 36 + 4 * 6, 0.5);
  // Two Hebrew words and the blank between them are one text, set right
  // to left as a whole; what follows keeps its column.
  bool phrase = false;
  for (const test::TextRun &run : runs)
    phrase = phrase || (characters(run.text).find("\xd7\xa9") != std::string::npos &&
                        characters(run.text).find("\xd7\xa2") != std::string::npos);
  EXPECT_TRUE(phrase);
  EXPECT_NEAR(run_of(" b").x0, 36 + 11 * 6, 0.5);
  EXPECT_NEAR(run_of("|x").x0, 36 + 4 * 6, 0.5);
  EXPECT_NEAR(run_of("|y").x0, 36 + 4 * 6, 0.5);
  // 45 wide characters fill the 90 columns of a row, the rest wraps.
  EXPECT_EQ(run_of(repeated("\xe6\x97\xa5", 45)).page, 1);
  EXPECT_NEAR(run_of(repeated("\xe6\x97\xa5", 5)).x0, 36, 0.5);
  std::string document = test::read_file(dir.file("out.ps"));
  EXPECT_NE(document.find("/DejaVuSansMono"), std::string::npos);
  // The glyphs of the runs, the Hebrew phrase's blank among them, stand
  // in the set-up: the page defines no font.
  EXPECT_EQ(document.find("/FontType 42", document.find("%%Page:")), std::string::npos);
  // A file's name in the header and footer, too.
  test::write_file(dir.file("\xe4\xb8\xad\xe6\x96\x87.txt"), "x\n");
  ASSERT_EQ(print(dir, {"--paper=letter", "--footer", "-o", "named.ps",
                        "\xe4\xb8\xad\xe6\x96\x87.txt"}).status, 0);
  EXPECT_EQ(test::render_errors(dir.file("named.ps")), "");
  Pages named = pages_of(dir.file("named.ps"));
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].front().rfind("\xe4\xb8\xad\xe6\x96\x87.txt", 0), 0u) << named[0].front();
  EXPECT_EQ(named[0].back().rfind("\xe4\xb8\xad\xe6\x96\x87.txt", 0), 0u) << named[0].back();
  // The text is the file's, from the PDF too.
  ASSERT_EQ(print(dir, {"--paper=letter", "-B", "-o", "out.pdf", "in.txt"}).status, 0);
  std::string text = test::run({"pdftotext", dir.file("out.pdf"), "-"}).out;
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  EXPECT_NE(text.find("x=\xe4\xbd\xa0\xe5\xa5\xbd|\xe2\x9c\x93|"), std::string::npos) << text;
  // pdftotext sets the Hebrew apart from what follows, in its own order.
  EXPECT_NE(text.find("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"), std::string::npos) << text;
  EXPECT_NE(text.find("caf\xc3\xa9"), std::string::npos) << text;
  // A Hebrew word and a Chinese one in one run keep their order: the
  // Hebrew, seen right to left, then the Chinese.
  test::write_file(dir.file("two.txt"), "// \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe4\xbd\xa0\xe5\xa5\xbd end\n");
  ASSERT_EQ(print(dir, {"--paper=letter", "-B", "-o", "two.ps", "two.txt"}).status, 0);
  Pages two = pages_of(dir.file("two.ps"));
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(two[0].size(), 1u);
  EXPECT_EQ(two[0][0], "// \xd7\x9d\xd7\x95\xd7\x9c\xd7\xa9 \xe4\xbd\xa0\xe5\xa5\xbd end");
}

// Where the options put the lines, as the interpreter placed them.
TEST(Print, LayoutOptionsPlaceTheLines) {
  test::TempDir dir;
  std::string lines;
  for (int i = 1; i <= 200; ++i) lines += "line" + std::to_string(i) + "\n";
  test::write_file(dir.file("in.txt"), lines);
  auto first_of = [&](const std::vector<std::string> &options, const std::string &text) {
    std::vector<std::string> args = {"--paper=letter", "-B", "-o", "out.ps"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("in.txt");
    EXPECT_EQ(print(dir, args).status, 0);
    EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
    for (const test::TextRun &run : test::text_runs(dir.file("out.ps")))
      if (run.text == text) return run;
    ADD_FAILURE() << text << " not found";
    return test::TextRun{};
  };
  // One column: 65 lines to a letter page at 10 points on a leading of
  // 11, 36-point margins.
  test::TextRun one = first_of({}, "line1");
  EXPECT_NEAR(one.x0, 36, 1);
  EXPECT_EQ(first_of({}, "line65").page, 1);
  EXPECT_EQ(first_of({}, "line66").page, 2);
  // Two columns: the second starts at the top, half the width and the
  // gutter across.
  test::TextRun second = first_of({"-C2"}, "line66");
  EXPECT_EQ(second.page, 1);
  EXPECT_NEAR(second.x0, 36 + (540 - 18) / 2.0 + 18, 1);
  EXPECT_NEAR(second.y0, one.y0, 1);
  // Landscape: the baselines run up the sheet.
  test::TextRun turned = first_of({"-r"}, "line1");
  EXPECT_NEAR(turned.x0, turned.x1, 1);
  EXPECT_GT(std::fabs(turned.y1 - turned.y0), 20);
  // Line numbers before the text, a larger font, margins.
  test::TextRun numbered = first_of({"-n"}, "line1");
  EXPECT_NEAR(numbered.x0, 36 + 7 * 6, 1);
  test::TextRun large = first_of({"-s", "12", "--margins=72,36,72,36"}, "line1");
  EXPECT_NEAR(large.x0, 72, 1);
  EXPECT_NEAR(large.size, 12, 0.1);
  EXPECT_NEAR(large.y0, 792 - 72 - 12, 2);
  EXPECT_EQ(first_of({"-f", "Helvetica"}, "line1").page, 1);
}

// A proportional family is measured: narrow letters fit more to a line
// than wide ones, and no piece runs past the column, highlighted or not.
TEST(Print, ProportionalFontsWrapByWidth) {
  test::TempDir dir;
  std::string narrow(200, 'i'), wide(200, 'M');
  test::write_file(dir.file("in.c"), narrow + "\n" + wide + "\nint " + wide + "\n");
  for (const std::vector<std::string> &extra :
       std::vector<std::vector<std::string>>{{}, {"-E", "-C2"}}) {
    std::vector<std::string> args = {"--paper=letter", "-B", "-f", "Helvetica", "-o", "out.ps"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("in.c");
    ASSERT_EQ(print(dir, args).status, 0);
    ASSERT_EQ(test::render_errors(dir.file("out.ps")), "");
    double right = extra.empty() ? 612 - 36 : 36 + (540 - 18) / 2.0;
    std::map<char, int> pieces;
    for (const test::TextRun &run : test::text_runs(dir.file("out.ps"))) {
      EXPECT_LE(run.x1, right + 0.5) << run.text;
      ++pieces[run.text.back()];
    }
    // 200 i of 2.22 points fit 540 points; M are 8.33 points wide.
    if (extra.empty()) {
      EXPECT_EQ(pieces['i'], 1);
      EXPECT_EQ(pieces['M'], 2 * 4);
    } else {
      EXPECT_GE(pieces['M'], 2 * 7);
    }
  }
}

// N-up: the logical pages scaled into their cells of the sheet, in order,
// each sheet a page of the document that a page tool takes alone.
TEST(Print, PagesOnASheet) {
  test::TempDir dir;
  std::string lines;
  for (int i = 1; i <= 400; ++i) lines += "line" + std::to_string(i) + "\n";
  test::write_file(dir.file("in.txt"), lines);
  struct Case {
    const char *name;
    std::vector<std::string> options;
    int sheets;
    // The first line of each logical page of the first sheet, where it
    // stands on the letter sheet (points from its lower left corner).
    std::vector<std::pair<const char *, std::pair<double, double>>> firsts;
    double size;
  };
  // Letter, 36-point margins, 65 lines a logical page; two pages side by
  // side on the sheet turned (scaled 396/612), four in two rows (1/2).
  const double f = 396.0 / 612, lift = (612 - f * 792) / 2;
  const Case cases[] = {
      {"2-up", {"-U2"}, 4,
       {{"line1", {612 - (lift + f * 746), f * 36}}, {"line66", {612 - (lift + f * 746), 396 + f * 36}}},
       10 * f},
      {"4-up", {"--nup=4"}, 2,
       {{"line1", {18, 396 + 373}}, {"line66", {306 + 18, 396 + 373}},
        {"line131", {18, 373}}, {"line196", {306 + 18, 373}}},
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--paper=letter", "-B", "-o", "out.ps"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("in.txt");
    ASSERT_EQ(print(dir, args).status, 0);
    std::string out = dir.file("out.ps");
    ASSERT_EQ(test::render_errors(out), "");
    EXPECT_EQ(static_cast<int>(page_comments(out).size()), c.sheets);
    std::vector<test::TextRun> runs = test::text_runs(out);
    for (const auto &[text, at] : c.firsts) {
      auto run = std::find_if(runs.begin(), runs.end(),
                              [&](const test::TextRun &r) { return r.text == text; });
      ASSERT_NE(run, runs.end()) << text;
      EXPECT_EQ(run->page, 1) << text;
      EXPECT_NEAR(run->x0, at.first, 1.5) << text;
      EXPECT_NEAR(run->y0, at.second, 1.5) << text;
      EXPECT_NEAR(run->size, c.size, 0.2) << text;
    }
    // The second sheet alone holds the next logical pages.
    test::Outcome picked = test::run({"psselect", "-q", "-p2", out, dir.file("two.ps")});
    ASSERT_EQ(picked.status, 0) << picked.err;
    ASSERT_EQ(test::render_errors(dir.file("two.ps")), "");
    std::vector<test::TextRun> alone = test::text_runs(dir.file("two.ps"));
    int logical = static_cast<int>(c.firsts.size());
    std::string next = "line" + std::to_string(65 * logical + 1);
    EXPECT_TRUE(std::any_of(alone.begin(), alone.end(),
                            [&](const test::TextRun &r) { return r.text == next && r.page == 1; }))
        << next;
  }
  // The header counts logical pages.
  ASSERT_EQ(print(dir, {"--paper=letter", "-U4", "-o", "out.ps", "in.txt"}).status, 0);
  std::string text = test::ghostscript(dir.file("out.ps"), "txtwrite", {"-sOutputFile=-"}).out;
  EXPECT_NE(text.find("Page 4 of 7"), std::string::npos) << text.substr(0, 400);
}

// The paper: the system's setting, the option over it.
TEST(Print, PaperFromTheSystemThenTheOption) {
  test::TempDir dir;
  test::write_file(dir.file("in.txt"), "x\n");
  auto media = [&](const std::vector<std::string> &options, const std::vector<std::string> &env) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {"-o", "out.pdf", "in.txt"});
    EXPECT_EQ(print(dir, args, "", env).status, 0);
    for (const std::string &line : test::split_lines(test::run({"pdfinfo", dir.file("out.pdf")}).out))
      if (line.rfind("Page size:", 0) == 0) return line.substr(line.find_first_not_of(' ', 10));
    return std::string();
  };
#ifdef VELDRIS_PRINT_LIBPAPER
  EXPECT_EQ(media({}, {"PAPERSIZE=a5"}).rfind("420 x 595", 0), 0u);
  EXPECT_EQ(media({}, {"PAPERSIZE=letter"}).rfind("612 x 792", 0), 0u);
#endif
  EXPECT_EQ(media({"--paper=a4"}, {"PAPERSIZE=letter"}).rfind("595 x 842", 0), 0u);
  EXPECT_EQ(media({"--paper=legal"}, {}).rfind("612 x 1008", 0), 0u);
}

// Files that cannot be printed are named, the others still printed, and
// the status says so; wrong options print nothing.
TEST(Print, FilesThatCannotBePrinted) {
  struct Case {
    const char *name;
    std::vector<std::string> args;
    int status;
    const char *message;  // in the error output; "" for none
    int pages;            // of the document, -1 for no document
  };
  const Case cases[] = {
      {"missing file", {"missing.txt", "good.txt"}, 1, "missing.txt: No such file", 1},
      {"directory", {"sub", "good.txt"}, 1, "sub: Is a directory", 1},
      {"binary", {"binary.dat", "good.txt"}, 1, "binary.dat: binary file skipped", 1},
      {"binary forced", {"--force", "binary.dat", "good.txt"}, 0, "", 2},
      {"nothing readable", {"missing.txt"}, 1, "missing.txt", -1},
      {"bad option", {"--columns=0", "good.txt"}, 2, "invalid columns", -1},
      {"bad paper", {"--paper=napkin", "good.txt"}, 2, "unknown paper", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file(dir.file("good.txt"), "good\n");
    test::write_file(dir.file("binary.dat"), std::string("\x7f" "ELF\0\0\1", 7));
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    std::vector<std::string> args = {"--paper=letter", "-o", "out.ps"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The system's messages in English, whatever locale the suite runs in.
    test::Outcome outcome = print(dir, args, "", {"LC_ALL=C"});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    if (c.pages < 0) {
      EXPECT_NE(access(dir.file("out.ps").c_str(), F_OK), 0);
    } else {
      EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
      EXPECT_EQ(static_cast<int>(page_comments(dir.file("out.ps")).size()), c.pages);
    }
  }
}

// A reader that goes away: the command stops, says so and fails; the same
// when the lines are read and highlighted on a thread of their own.
TEST(Print, BrokenPipeOnStandardOutput) {
  for (const char *option : {"-B", "--highlight=c"}) {
    SCOPED_TRACE(option);
    test::TempDir dir;
    std::string lines;
    for (int i = 0; i < 20000; ++i) lines += "a line of text to fill many pages\n";
    test::write_file(dir.file("in.txt"), lines);
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      close(out[0]), close(out[1]), close(err[0]), close(err[1]);
      // The test runner may ignore the signal; the command must not rely on it.
      signal(SIGPIPE, SIG_DFL);
      setenv("LC_ALL", "C", 1);
      execl(VELDRIS_PRINT, VELDRIS_PRINT, option, dir.file("in.txt").c_str(),
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(out[1]), close(err[1]);
    char block[1024];
    ASSERT_GT(read(out[0], block, sizeof block), 0);
    close(out[0]);
    std::string message;
    ssize_t got;
    while ((got = read(err[0], block, sizeof block)) > 0) message.append(block, static_cast<size_t>(got));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(message.find("Broken pipe"), std::string::npos) << message;
  }
}

// Highlighting: each run of text in the font its kind asks for, as the
// interpreter reports the spans; plain without the library.
TEST(Print, HighlightingSetsKeywordsAndComments) {
  test::TempDir dir;
  test::write_file(dir.file("in.c"), "int f(void) { return 1; } /* note */\nchar *s = \"text\";\n");
  auto fonts = [&](const std::vector<std::string> &options) {
    std::vector<std::string> args = {"--paper=letter", "-B", "-o", "out.ps"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("in.c");
    test::Outcome outcome = print(dir, args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(test::render_errors(dir.file("out.ps")), "");
    // The font of each span, by the span's text.
    std::map<std::string, std::string> found;
    test::Outcome text = test::ghostscript(dir.file("out.ps"), "txtwrite",
                                           {"-dTextFormat=0", "-sOutputFile=-"});
    std::string font, run;
    for (const std::string &line : test::split_lines(text.out)) {
      size_t at = line.find("font=\"");
      if (line.find("<span") != std::string::npos && at != std::string::npos) {
        font = line.substr(at + 6, line.find('"', at + 6) - at - 6);
        run.clear();
      } else if (line.find("</span>") != std::string::npos) {
        found[run] = font;
      } else if ((at = line.find("c=\"")) != std::string::npos) {
        run += line.substr(at + 3, line.find('"', at + 3) - at - 3);
      }
    }
    return found;
  };
  std::map<std::string, std::string> plain = fonts({});
  for (const auto &[text, font] : plain) EXPECT_EQ(font, "Courier") << text;
#ifdef VELDRIS_PRINT_HIGHLIGHT
  std::map<std::string, std::string> styled = fonts({"-E"});
  EXPECT_EQ(styled["int"], "Courier-Bold");
  EXPECT_EQ(styled["return"], "Courier-Bold");
  EXPECT_EQ(styled["/* note */"], "Courier-Oblique");
  EXPECT_EQ(styled[" f("], "Courier");
  EXPECT_EQ(styled["void"], "Courier-Bold");
  // A file of many pages, lexed in pieces on several threads: every line
  // in its place, and the state of a comment carried from line to line
  // whatever pieces it spans, as lexing the file in one go gives it.
  // Comments of 3, 40 and 400 lines, and one line after another of short
  // comments that each end where the next begins.
  std::string many;
  std::vector<std::string> expected, commented, code;
  auto in_comment = [](int i) {
    return (i >= 500 && i < 503) || (i >= 1000 && i < 1040) || (i >= 2000 && i < 2400);
  };
  for (int i = 0; i < 4000; ++i) {
    std::string n = std::to_string(i), line;
    if (in_comment(i)) {
      bool first = !in_comment(i - 1), last = !in_comment(i + 1);
      line = std::string(first ? "/* " : "") + "note " + n + (last ? " */" : "");
      if (!first && !last) commented.push_back(line);
    } else if (i >= 3000 && i < 3200) {
      line = "/* short " + n + " */";
      commented.push_back(line);
    } else {
      line = "int v" + n + " = " + n + ";";
      code.push_back(" v" + n + " = " + n + ";");
    }
    many += line + "\n";
    expected.push_back(line);
  }
  test::write_file(dir.file("in.c"), many);
  styled = fonts({"-E"});
  EXPECT_EQ(styled["int"], "Courier-Bold");
  for (const std::string &text : commented) EXPECT_EQ(styled[text], "Courier-Oblique") << text;
  for (const std::string &text : code) EXPECT_EQ(styled[text], "Courier") << text;
  std::vector<std::string> shown;
  for (const auto &page : pages_of(dir.file("out.ps")))
    shown.insert(shown.end(), page.begin(), page.end());
  EXPECT_EQ(shown, expected);
  // The same file twice: the second is lexed by the highlighters the
  // first made beside its own, and its styles (the later ones in the map)
  // are the same.
  styled = fonts({"-E", "in.c"});
  for (const std::string &text : commented) EXPECT_EQ(styled[text], "Courier-Oblique") << text;
  for (const std::string &text : code) EXPECT_EQ(styled[text], "Courier") << text;
  shown.clear();
  for (const auto &page : pages_of(dir.file("out.ps")))
    shown.insert(shown.end(), page.begin(), page.end());
  EXPECT_EQ(shown.size(), 2 * expected.size());
  // A file of another language after it is lexed by highlighters of its
  // own language, none of the first file's.
  std::string python;
  std::vector<std::string> remarks;
  for (int i = 0; i < 600; ++i) {
    remarks.push_back("# remark " + std::to_string(i));
    python += "def f" + std::to_string(i) + "():\n    return 1  " + remarks.back() + "\n";
  }
  test::write_file(dir.file("in.py"), python);
  styled = fonts({"-E", "in.c", "in.py"});
  for (const std::string &text : remarks) EXPECT_EQ(styled[text], "Courier-Oblique") << text;
  // The language by name, whatever the file is called.
  test::write_file(dir.file("in.c"), "def f():\n    return 1\n");
  EXPECT_EQ(fonts({"--highlight=python"})["def"], "Courier-Bold");
  // The highlighting library is the module's, loaded only to highlight: a
  // plain run neither loads it nor holds its memory.
  test::Outcome needed = test::run({"readelf", "-d", VELDRIS_PRINT});
  ASSERT_EQ(needed.status, 0);
  EXPECT_EQ(needed.out.find("source-highlight"), std::string::npos) << needed.out;
#else
  test::Outcome outcome = print(dir, {"-E", "-o", "out.ps", "in.c"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.err.find("printing plain"), std::string::npos);
#endif
}

}  // namespace
