/*
 * Drives the emitter's C calls and compares the exact characters that reach the writer: tokens and
 * lines, numbers at a precision, string literals, operator lines and formatted arrays. Most tests
 * open a Document, make calls, then use take(), which hands over the captured output and empties
 * it, so each comparison covers only the calls since the last one. The writer, the precision and
 * ps_error are state shared by the calls, so a test sets what it depends on first. Number and
 * literal rules are checked twice: by a table of edge cases and by many generated inputs against
 * an expectation built independently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "capture.h"
#include "literals.h"

using test::Document;
using test::split_lines;

namespace {

// A writer that refuses texts of one character: separators fail, tokens pass.
int refuse_single_characters(const char *text) {
  // Nonzero means refused. An empty text passes, and testing its first byte first keeps text[1]
  // from being read past the terminator.
  if (text[0] != '\0' && text[1] == '\0') return 1;
  test::captured += text;
  return 0;
}

int refuse_everything(const char *) { return 1; }

}  // namespace

TEST(Emitter, TokensAndLinesAreFollowedByTheirSeparator) {
  Document doc;
  ps_emit("x");
  ps_emit_line("y");
  ps_emit("z");
  EXPECT_EQ(doc.take(), "x y\nz ");
  ps_emit("");
  EXPECT_EQ(doc.take(), " ");
  ps_emit_line("");
  EXPECT_EQ(doc.take(), "\n");
  // The writer sees the token and its separator as two texts.
  ps_emit("abc");
  // Only the two texts of "abc" are counted because the take() before it cleared the list; the
  // ASSERT stops the test before the indexing below could run past the end.
  ASSERT_EQ(test::writes.size(), 2u);
  EXPECT_EQ(test::writes[0], "abc");
  EXPECT_EQ(test::writes[1], " ");
}

TEST(Emitter, ErrorWordTellsAboutTheLatestWrite) {
  Document doc;
  // A stale value no call here sets, so PS_OK afterwards proves that a successful write resets the
  // word.
  ps_error = 77;
  EXPECT_EQ(ps_emit("ok"), 1);
  EXPECT_EQ(ps_error, PS_OK);

  ps_set_writer(refuse_everything);
  EXPECT_EQ(ps_emit("lost"), 0);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_emit_line("lost"), 0);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  // A refused line must still leave the separator a space, not the newline that ps_emit_line ends
  // with.
  EXPECT_EQ(ps_state.separator, ' ');

  // Only the separator fails: the token is written, the result is still 0.
  ps_set_writer(refuse_single_characters);
  // Drops the "ok " captured at the start, so that only the operator line is compared below.
  doc.take();
  EXPECT_EQ(ps_op1(1, "sg"), 0);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(doc.take(), "1.000 sg");

  // A failure does not stick: with a working writer the next call succeeds and clears the error.
  ps_set_writer(test::capture_writer);
  EXPECT_EQ(ps_emit("again"), 1);
  EXPECT_EQ(ps_error, PS_OK);
}

TEST(Emitter, NothingIsWrittenWithoutAnOpenDocument) {
  test::reset_library();
  ps_set_writer(test::capture_writer);
  // The unary plus turns each lambda into a plain function pointer; without it each would have its
  // own type and the list could not be deduced.
  const auto calls = {+[] { return ps_emit("a"); }, +[] { return ps_emit_line("a"); },
                      +[] { return ps_emit_char('a'); }, +[] { return ps_op1(1, "sg"); },
                      +[] { return ps_op2(1, 2, "tr"); },
                      +[] { return ps_op5(1, 2, 3, 4, 5, "arc"); }};
  for (auto call : calls) {
    // Reset on each round, so that the error seen is this call's and not the one before it.
    ps_error = PS_OK;
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  }
  ps_emit_string("a");
  EXPECT_EQ(ps_error, PS_ERR_NOT_OPEN);
  EXPECT_TRUE(test::writes.empty());
  test::reset_library();
}

TEST(Emitter, NumbersAtThePrecision) {
  struct Case {
    int precision;
    double value;
    const char *text;
  };
  // Rounding works on the exact binary value. True ties go to the even digit (12.5 gives 12, 13.5
  // gives 14, 0.25 gives 0.2), while 2.675 is stored slightly below and gives 2.67. A negative
  // value rounded to zero keeps its sign, and a negative precision means six decimals, as in
  // printf.
  const Case cases[] = {
      {3, 612, "612.000"},     {3, -0.5, "-0.500"},  {0, 12.4, "12"},
      {0, 12.5, "12"},         {0, 13.5, "14"},      {3, 0.0005, "0.001"},
      {3, 2.0005, "2.001"},    {3, 1.0005, "1.000"},  {2, 2.675, "2.67"},    {1, 0.25, "0.2"},     {5, 1.0 / 3, "0.33333"},
      {9, 0.1, "0.100000000"}, {3, -0.0001, "-0.000"}, {2, 1e20, "100000000000000000000.00"},
      {17, 0.1, "0.10000000000000001"}, {-1, 1.5, "1.500000"},
  };
  Document doc;
  for (const Case &c : cases) {
    ps_set_precision(c.precision);
    ps_emit_numbers(&c.value, 1);
    EXPECT_EQ(doc.take(), std::string(c.text) + " ") << c.precision << " " << c.value;
  }
  const double three[] = {1, 2, 3};
  ps_set_precision(1);
  ps_emit_numbers(three, 3);
  EXPECT_EQ(doc.take(), "1.0 2.0 3.0 ");
  ps_emit_numbers(three, 0);
  // A count of zero or less writes nothing, not even a separator.
  ps_emit_numbers(three, -4);
  EXPECT_EQ(doc.take(), "");
}

TEST(Emitter, NumbersMatchTheCLibraryFormat) {
  // Same digits as "%.*f" for values across many magnitudes and precisions.
  Document doc;
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // A generator with a fixed seed, relying on unsigned wraparound, so a failing value comes up
    // again on every run.
    seed = seed * 1103515245u + 12345u;
    // The top four bits give 0 to 15, folded to a precision of 0 to 9.
    int precision = static_cast<int>(seed >> 28) % 10;
    seed = seed * 1103515245u + 12345u;
    // A fraction from -0.5 up to 0.5 scaled by 10^-4 to 10^11, so both signs and values that round
    // to zero occur.
    double value = (static_cast<double>(seed) / 4294967296.0 - 0.5) *
                   std::pow(10.0, static_cast<int>(i % 16) - 4);
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.*f", precision, value);
    // The C library follows the host's locale; compare with a point.
    for (char *c = expected; *c; ++c)
      if (*c == ',') *c = '.';
    ps_set_precision(precision);
    ps_emit_numbers(&value, 1);
    ASSERT_EQ(doc.take(), std::string(expected) + " ");
  }
}

TEST(Emitter, StringLiteralsEscapeWhatTheInterpreterWouldChange) {
  struct Case {
    const char *text;
    const char *literal;
  };
  // Parentheses are escaped even when balanced. A raw carriage return inside a literal would be
  // read as a newline, so it becomes \r, while newlines, tabs, high bytes and percent signs stand
  // as they are.
  const Case cases[] = {
      {"", "() "},
      {"a(b", "(a\\(b) "},
      {"a\\b)", "(a\\\\b\\)) "},
      {"((x))", "(\\(\\(x\\)\\)) "},
      {"line\rend", "(line\\rend) "},
      {"crlf\r\n", "(crlf\\r\n) "},
      {"tab\tnl\n\xe9\x7f", "(tab\tnl\n\xe9\x7f) "},
      {"100% %s %n", "(100% %s %n) "},
  };
  Document doc;
  for (const Case &c : cases) {
    char *quoted = ps_quote(c.text);
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(std::string(quoted), c.literal);
    // The quoted text belongs to the caller, who releases it with free.
    std::free(quoted);
    ps_emit_string(c.text);
    // Two spaces end the output: the literal carries its own and the token's separator follows.
    EXPECT_EQ(doc.take(), std::string(c.literal) + " ");
  }
  EXPECT_EQ(ps_quote(nullptr), nullptr);
  EXPECT_EQ(ps_count_char("a(b(c", '('), 2);
  EXPECT_EQ(ps_count_char("", '('), 0);
  EXPECT_EQ(ps_count_char(nullptr, '('), 0);
}

TEST(Emitter, LiteralEscapesAtEveryPosition) {
  // Texts are scanned in blocks of sixteen, the last block overlapping the
  // one before it: each special character at each place of texts of every
  // length up to three blocks, next to a plain one and to another special.
  for (std::size_t length = 1; length <= 48; ++length)
    for (std::size_t at = 0; at < length; ++at)
      for (char special : {'(', ')', '\\', '\r'})
        for (std::size_t second : {at, length - 1}) {
          // With second equal to at there is a single special. At length 17 the last block starts
          // at byte 1, so a special at byte 5 lies in both blocks and must still be escaped once.
          std::string text(length, 'x');
          text[at] = special;
          text[second] = special;
          std::string expected = "(";
          for (char c : text) expected += c == 'x' ? "x" : c == '\r' ? "\\r" : std::string("\\") + c;
          expected += ") ";
          char *quoted = ps_quote(text.c_str());
          ASSERT_NE(quoted, nullptr);
          ASSERT_EQ(std::string(quoted), expected) << length << " " << at;
          std::free(quoted);
        }
}

TEST(Emitter, LiteralsOfRandomTexts) {
  // Specials of every density, in texts of every length around the blocks.
  std::mt19937 random(7);
  const char alphabet[] = {'x', '(', ')', '\\', '\r', 'y', '\n', '\xff'};
  for (int i = 0; i < 20000; ++i) {
    std::size_t length = random() % 80;
    // Odds of 1 draw every character from the alphabet, since any number modulo 1 is 0; odds of 30
    // draw about one in thirty.
    unsigned plain_odds = 1 + random() % 30;
    std::string text, expected = "(";
    for (std::size_t k = 0; k < length; ++k) {
      char c = random() % plain_odds ? 'x' : alphabet[random() % sizeof alphabet];
      text += c;
      if (c == '(' || c == ')' || c == '\\') expected += std::string("\\") + c;
      else if (c == '\r') expected += "\\r";
      else expected += c;
    }
    expected += ") ";
    char *quoted = ps_quote(text.c_str());
    ASSERT_NE(quoted, nullptr);
    ASSERT_EQ(std::string(quoted), expected) << i;
    std::free(quoted);
  }
}

TEST(Emitter, OperatorLines) {
  Document doc;
  ps_op2(306, 396, "tr");
  ps_op1(0.8, "sg");
  ps_op5(1, 2, 3, 4, 5, "arc");
  // The operator is text, never a format.
  ps_op1(1, "%s%n%d");
  ps_op2(1, 2, "%n%n%n%n");
  ps_op5(0, 0, 0, 0, 0, "%s");
  EXPECT_EQ(doc.take(),
            "306.000 396.000 tr\n0.800 sg\n1.000 2.000 3.000 4.000 5.000 arc\n"
            "1.000 %s%n%d\n1.000 2.000 %n%n%n%n\n0.000 0.000 0.000 0.000 0.000 %s\n");
  // A null operator is refused as a bad argument before any of its number is written.
  EXPECT_EQ(ps_op1(1, nullptr), 0);
  EXPECT_EQ(ps_error, PS_ERR_ARGUMENT);
  EXPECT_EQ(doc.take(), "");
}

TEST(Emitter, CharactersAndLongLines) {
  Document doc;
  ps_emit_char('A');
  ps_emit_char(0);
  ps_emit_char(0x104);  // only the low 8 bits count
  // Character 0 is an empty token, leaving just its separator: "A ", " " and "\x04 " make the five
  // characters.
  EXPECT_EQ(doc.take(), std::string("A  \x04 ", 5));
  std::string huge(100000, 'x');
  huge[50000] = '(';
  ps_emit_string(huge.c_str());
  // Whole, in lines the conventions allow.
  std::string written = doc.take();
  EXPECT_TRUE(test::lines_within_limit(written));
  written = test::unfolded(written);
  // Five more than the text: two parentheses, one backslash, the literal's closing space and the
  // separator.
  EXPECT_EQ(written.size(), huge.size() + 5);
  // The opening parenthesis shifts the text by one, so offset 50000 holds the last x before the
  // escaped character.
  EXPECT_EQ(written.substr(50000, 3), "x\\(");
  // The widest number: the largest real at the most decimals.
  ps_set_precision(20);
  ps_op1(-3.4e38, "x");
  // A sign and 39 digits make 40, then the point, 20 decimals, and a space, the operator and the
  // newline.
  EXPECT_EQ(doc.take().size(), 40 + 1 + 20 + 3);
}

TEST(Emitter, FormatArrayIntoTheCallersBuffer) {
  ps_set_precision(3);
  const double identity[] = {1, 0, 0, 1, 0, 0};
  char out[64];
  EXPECT_EQ(ps_format_array(identity, 6, out, sizeof out), out);
  EXPECT_STREQ(out, "[ 1.000 0.000 0.000 1.000 0.000 0.000 ] ");
  EXPECT_STREQ(ps_format_array(identity, 0, out, sizeof out), "[ ] ");
  // One byte short of the text and its NUL: refused, nothing overrun.
  char tight[41];
  std::memset(tight, '#', sizeof tight);
  // The text takes 2 + 6 * 6 + 2 = 40 characters, so 41 bytes are needed with the NUL. On refusal
  // the buffer holds an empty string, and the '#' just past the stated size must survive.
  EXPECT_EQ(ps_format_array(identity, 6, tight, 40), nullptr);
  EXPECT_EQ(tight[0], '\0');
  EXPECT_EQ(tight[40], '#');
  EXPECT_EQ(ps_format_array(identity, 6, tight, 41), tight);
  EXPECT_EQ(ps_format_array(nullptr, 6, out, sizeof out), nullptr);
}
