// Any text of bytes 1 to 255 comes back from the interpreter byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "ghostscript.h"

// Puts fixed awkward strings and 400 seeded random ones into one document, each followed by a loop
// that prints its bytes as decimal numbers, then compares every output line with the numbers
// worked out here.
TEST(RoundTrip, GeneratedTextsComeBackUnchanged) {
  std::mt19937 random(20261222);
  std::vector<std::string> corpus = {"", "(", ")", "\\", "\r", "\n", "\r\n", "\n\r", "\\\\(",
                                     ")(", "%", "\t\f\b", "\xff\x80\x01"};
  const std::string specials = "()\\\r\n\t\f\b%{}[]<>/";
  for (int i = 0; i < 400; ++i) {
    std::string text;
    int length = static_cast<int>(random() % 300);
    // Adding 1 keeps out the zero byte, at which c_str() would end the text early.
    for (int j = 0; j < length; ++j)
      text += random() % 3 ? static_cast<char>(1 + random() % 255)
                           : specials[random() % specials.size()];
    corpus.push_back(text);
  }
  std::string document = test::whole_document(0, [&] {
    for (const std::string &text : corpus) {
      ps_emit_string(text.c_str());
      // forall pushes each byte as an integer, so "(" prints as "40 "; an empty text still prints
      // its line end, keeping one line per text.
      ps_emit_line("{ =only ( ) print } forall () =");
    }
  });
  test::TempDir dir;
  test::write_file(dir.file("texts.ps"), document);
  test::Outcome outcome = test::ghostscript(dir.file("texts.ps"));
  ASSERT_EQ(outcome.status, 0) << outcome.err.substr(0, 500);
  std::vector<std::string> printed = test::split_lines(outcome.out);
  ASSERT_EQ(printed.size(), corpus.size());
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    std::string expected;
    // Read as unsigned, \xff gives 255 as the interpreter prints it, not -1.
    for (unsigned char c : corpus[i]) expected += std::to_string(c) + " ";
    EXPECT_EQ(printed[i], expected) << "text " << i;
  }
}
