// Long lines folded: every line within the conventions' 255 characters,
// none beginning with "%", and the interpreter reads the same values.
#include "core/line_fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ghostscript.h"
#include "process.h"

namespace {

std::string folded(const std::string &text) {
  std::string room = text;
  room.resize(veldris::fold_room(text.size()));
  room.resize(veldris::fold_lines(&room[0], text.size()));
  return room;
}

std::string repeated(const std::string &piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// What the interpreter prints for the values of line, an array's body.
std::string read_by_interpreter(const std::string &line) {
  test::TempDir dir;
  std::string path = dir.file("values.ps");
  test::write_file(path, "[\n" + line + "\n] {==} forall\n");
  test::Outcome o = test::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                               path});
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  return o.out;
}

TEST(LineFold, LongLinesFoldWhereNothingChanges) {
  const std::vector<std::string> lines = {
      // A literal of escapes, parentheses and percent signs.
      "(" + repeated("a\\(b\\)c \\\\d\\101\\12e%%f (g) ", 30) + ") 72.000 700.000",
      // Tokens, hexadecimal and ASCII85 strings, a dictionary.
      repeated("0.12345 ", 60) + "<" + repeated("0A1B2C3D", 60) + "> <<" +
          repeated("/k 1 ", 40) + ">> <~" + repeated("87cURD]i,\"Ebo80", 30) + "~>",
      // A literal of many "%", which no line may begin with.
      "(" + repeated("50%% off, %%", 60) + ")",
      "(" + repeated("x\\0", 200) + "1)",
  };
  for (const std::string &line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    std::string out = folded(line);
    EXPECT_NE(out, line);
    std::size_t start = 0;
    while (start < out.size()) {
      std::size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      EXPECT_LE(end - start, veldris::kLongestLine);
      EXPECT_NE(out[start], '%');
      start = end + 1;
    }
    EXPECT_EQ(read_by_interpreter(out), read_by_interpreter(line));
  }
  // A short line, and a comment's line, stay as they are.
  EXPECT_EQ(folded("(short) 1 2 l"), "(short) 1 2 l");
  std::string comment = "% " + repeated("comment ", 40);
  EXPECT_EQ(folded(comment), comment);
}

}  // namespace
