#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "capture.h"
#include "process.h"

namespace {

// Puts stand-in spooler clients first on PATH for one test.
class Spooler : public testing::Test {
 protected:
  void SetUp() override {
    test::reset_library();
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir_.path() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    test::reset_library();
  }
  // A client that keeps what it receives and the arguments it was given.
  void install(const std::string &name, int status = 0) {
    test::write_file(dir_.file(name),
                     "#!/bin/sh\ncat > \"" + dir_.file("received") + "\"\necho \"$0 $*\" > \"" +
                         dir_.file("arguments") + "\"\nexit " + std::to_string(status) + "\n",
                     true);
  }
  std::string received() { return test::read_file(dir_.file("received")); }
  std::string arguments() { return test::read_file(dir_.file("arguments")); }

  test::TempDir dir_;
  std::string saved_path_;
};

}  // namespace

TEST_F(Spooler, PrinterNameSendsTheDocumentToTheClient) {
  install("lp");
  for (const char *name : {"prn", "PRN", "Prn"}) {
    ps_set_output(name);
    ASSERT_EQ(ps_init_default(), 1) << name;
    ps_setgray(0.5);
    ps_end(1);
    EXPECT_EQ(ps_error, PS_OK);
    std::string doc = received();
    EXPECT_EQ(doc.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_NE(doc.find("0.500 sg\n"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 2), "\x04 ");
    EXPECT_EQ(arguments(), dir_.file("lp") + " \n");
  }
}

TEST_F(Spooler, LprServesWhenThereIsNoLp) {
  install("lpr");
  ps_set_output("prn");
  ASSERT_EQ(ps_init_default(), 1);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(arguments(), dir_.file("lpr") + " \n");
  EXPECT_NE(received().find("%%Trailer"), std::string::npos);
}

TEST_F(Spooler, NoClientMeansNoDocument) {
  setenv("PATH", dir_.path().c_str(), 1);
  ps_set_output("prn");
  EXPECT_EQ(ps_init_default(), 0);
  EXPECT_EQ(ps_state.is_open, 0);
}

TEST_F(Spooler, FailingClientIsReported) {
  install("lp", 3);
  ps_set_output("prn");
  ASSERT_EQ(ps_init_default(), 1);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_state.is_open, 0);
}

TEST_F(Spooler, ClientThatStopsReadingDoesNotStopTheProgram) {
  // The client leaves at once, without reading: every write meets a closed
  // pipe.  The test waits for it to be gone, whatever the machine's load.
  std::string gone = dir_.file("gone");
  test::write_file(dir_.file("lp"), "#!/bin/sh\nexec 0<&-\n: > \"" + gone + "\"\nexit 0\n", true);
  ps_set_output("prn");
  ASSERT_EQ(ps_init_default(), 1);
  for (int i = 0; i < 500 && test::read_file(gone).empty() && access(gone.c_str(), F_OK) != 0; ++i)
    usleep(10000);
  usleep(50000);  // past the client's exit
  std::string text(1 << 16, 'x');
  bool refused = false;
  for (int i = 0; i < 64 && !refused; ++i) {
    ps_show(text.c_str());
    refused = ps_error == PS_ERR_WRITE;
  }
  EXPECT_TRUE(refused);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_state.is_open, 0);
}

TEST_F(Spooler, NamedDestination) {
  // lp -d NAME, else lpr -P NAME; "prn" in any letter case.
  struct Case {
    const char *output, *client, *arguments;
  };
  const Case cases[] = {
      {"prn:office", "lp", "-d office"},
      {"PRN:Floor-2_color.a@print.example:631", "lp", "-d Floor-2_color.a@print.example:631"},
      {"Prn:-x", "lp", "-d -x"},
      {"prn:office", "lpr", "-P office"},
  };
  for (const Case &c : cases) {
    std::remove(dir_.file("lp").c_str());
    std::remove(dir_.file("lpr").c_str());
    install(c.client);
    ps_set_output(c.output);
    ASSERT_EQ(ps_init_default(), 1) << c.output;
    ps_end(1);
    EXPECT_EQ(ps_error, PS_OK) << c.output;
    EXPECT_EQ(arguments(), dir_.file(c.client) + " " + c.arguments + "\n") << c.output;
    EXPECT_NE(received().find("%%Trailer"), std::string::npos) << c.output;
  }
}

TEST_F(Spooler, DestinationThatIsNoNameStartsNothing) {
  install("lp");
  install("lpr");
  for (const char *output : {"prn:", "prn:a b", "prn:a,b", "prn:a;rm", "prn:$HOME", "prn:a/b",
                             "prn:\xc3\xa9t\xc3\xa9", "prn:a\nb", "prn:`id`", "prn:*"}) {
    ps_error = PS_OK;
    ps_set_output(output);
    EXPECT_EQ(ps_init_default(), 0) << output;
    EXPECT_EQ(ps_error, PS_ERR_ARGUMENT) << output;
    EXPECT_EQ(ps_state.is_open, 0) << output;
  }
  EXPECT_EQ(access(dir_.file("arguments").c_str(), F_OK), -1);
}
