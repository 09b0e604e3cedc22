// The demonstration program, run as a user runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "ghostscript.h"
#include "process.h"

namespace {

std::string banner() {
  const std::string rule = "\n" + std::string(77, '*');
  const std::string indent = "\n" + std::string(26, ' ');
  return rule + rule + "\n" + std::string(32, ' ') + "VELDRIS" + indent +
         "Quillmark Press Ltd." + indent + "14 Lantern Row" + indent + "Harrowgate, OR 97999" +
         indent + "TEL (555) 014-2290" + indent + "FAX (555) 014-2291" + rule + "\n" + "\n" +
         std::string(26, ' ') + "Select a Test Function" + rule + rule + "\n" +
         "\nGraphics        1:\nText            2:\nLine Printer    3:\nLooping         4:"
         "\nPixel Lock      5:\nDash Patterns   6:\nLogo            7:\nFillpatterns    8:"
         "\nInverted Y Axis 9:\nQuit            Q:\n> ";
}

const std::string kQuestion = "\nSend the output to: 1) DEFAULT.PS  2) PRN   > ";

test::Outcome demo(const std::string &input, const test::TempDir &dir,
                   const std::vector<std::string> &env = {}) {
  return test::run({VELDRIS_DEMO}, input, dir.path(), env);
}

// Pages that Ghostscript renders from a document, or -1 on an error.
int rendered_pages(const std::string &path) {
  test::Outcome outcome = test::ghostscript(path, "bbox");
  if (outcome.status != 0 || (outcome.out + outcome.err).find("Error") != std::string::npos)
    return -1;
  int pages = 0;
  for (std::size_t at = 0; (at = outcome.err.find("%%HiResBoundingBox", at)) != std::string::npos;
       ++at)
    ++pages;
  return pages;
}

bool exists(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

TEST(Demo, QuitAtTheMenu) {
  test::TempDir dir;
  test::Outcome outcome = demo("Q\n", dir);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, banner());
  EXPECT_FALSE(exists(dir.file("DEFAULT.PS")));
  EXPECT_EQ(demo("", dir).status, 0);  // end of input ends it too
}

TEST(Demo, EveryChoiceWritesADocumentOfOnePage) {
  for (const char *choice : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-3", "10"}) {
    test::TempDir dir;
    test::Outcome outcome = demo(std::string(choice) + "\n1\nQ\n", dir);
    EXPECT_EQ(outcome.status, 0);
    std::string expected = banner() + kQuestion;
    int number = std::stoi(choice);
    if (number < 1 || number > 9) expected += "\nInvalid selection";
    EXPECT_EQ(outcome.out, expected + banner()) << "choice " << choice;
    std::string path = dir.file("DEFAULT.PS");
    EXPECT_EQ(rendered_pages(path), 1) << "choice " << choice << ": "
                                       << test::render_errors(path);
    std::string document = test::read_file(path);
    EXPECT_NE(document.find("%%EndProlog\n% initialization\n"), std::string::npos);
    EXPECT_NE(document.find("%%Page: 1 1\n"), std::string::npos);
    EXPECT_EQ(document.substr(document.size() - 2), "\x04 ");
  }
}

TEST(Demo, OutputChoices) {
  test::TempDir dir;
  std::string spool = dir.file("spooled.ps");
  test::write_file(dir.file("lp"), "#!/bin/sh\ncat > \"" + spool + "\"\n", true);
  const std::vector<std::string> env = {"PATH=" + dir.path() + ":/usr/bin:/bin"};

  // The printer first, the file after: each document goes where it was sent.
  test::Outcome outcome = demo("7\n2\n7\n1\nQ\n", dir, env);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(rendered_pages(spool), 1);
  EXPECT_EQ(rendered_pages(dir.file("DEFAULT.PS")), 1);

  // An answer other than 1 or 2 keeps the output of the pass before.
  std::remove(spool.c_str());
  std::remove(dir.file("DEFAULT.PS").c_str());
  outcome = demo("1\n2\n1\n3\nQ\n", dir, env);
  EXPECT_EQ(rendered_pages(spool), 1);
  EXPECT_FALSE(exists(dir.file("DEFAULT.PS")));

  // A text at the output question is left for the menu, which ends there.
  outcome = demo("1\nX\n", dir, env);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, banner() + kQuestion + banner());
  EXPECT_EQ(rendered_pages(dir.file("DEFAULT.PS")), 1);
}

TEST(Demo, DocumentThatCannotBeOpened) {
  test::TempDir dir;
  mkdir(dir.file("DEFAULT.PS").c_str(), 0755);  // a directory cannot be written as a file
  test::Outcome outcome = demo("7\n1\nQ\n", dir);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, banner() + kQuestion + "\ninit did not work" + banner());

  test::TempDir no_spooler;
  outcome = demo("7\n2\nQ\n", no_spooler, {"PATH=" + no_spooler.path()});
  EXPECT_EQ(outcome.out, banner() + kQuestion + "\ninit did not work" + banner());
}
