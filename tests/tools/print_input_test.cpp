// veldris-print's reader: a line it gives as its text reads as the cells
// that decoding it character by character gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "input.h"

namespace {

// Each line of text as cells: the characters' bytes and styles, and the
// form feeds.  With lexed, as a highlighter reads them: beyond ASCII and
// tabs, cell by cell; a tab's blanks are blanks.
std::string lines_of(const std::string &text, bool lexed, int tab_width) {
  FILE *memory = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (!memory) return "fmemopen failed";
  print::Reader reader(memory, tab_width, lexed);
  print::Line line, cells;
  std::string out;
  while (reader.next(line)) {
    const print::Line *shown = &line;
    if (line.simple) {
      print::cells_of(line, cells);
      shown = &cells;
      if (line.ascii != (line.length == cells.cells.size())) out += "[ascii?]";
    }
    if (shown->cells.size() != line.columns()) out += "[columns?]";
    for (const print::Cell &cell : shown->cells) {
      out.append(cell.bytes, cell.length);
      if (cell.style) out += "{" + std::to_string(cell.style) + "}";
    }
    out += line.page_break ? "\f\n" : "\n";
  }
  std::fclose(memory);
  return out;
}

TEST(PrintInput, LinesAsTextReadAsTheirCells) {
  // Pieces that make lines of every kind: ASCII, tabs, characters of two
  // to four bytes, cut and overlong sequences, surrogates, C1 and C0
  // controls, overstrikes and every line end.
  const std::vector<std::string> pieces = {
      "a",        "(x)",          "\t",           "caf\xc3\xa9", "\xce\xb1",  "\xe2\x82\xac",
      "\xf0\x9f\x98\x80",         "\xc2\x85",     "\xc2\xa0",    "\xe9",      "\xc3(",
      "\xe2\x82", "\xed\xa0\x80", "\xc0\xaf",     "\xf4\x90\x80\x80",         "\x01",
      "\x7f",     "_\bx",         "b\bb",         "\n",          "\r\n",      "\r",
      "\f",       "\n",           "\n",           "longer ASCII words"};
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    // Some texts pass the reader's block of 64 KiB, so that lines also
    // cross its end.
    std::size_t size = round % 4 == 0 ? 70000 : 300;
    std::string text;
    while (text.size() < size) text += pieces[random() % pieces.size()];
    for (int tab_width : {8, 3}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", tab width " + std::to_string(tab_width));
      EXPECT_EQ(lines_of(text, false, tab_width), lines_of(text, true, tab_width));
    }
  }
}

}  // namespace
