// Texts as the interpreter's text reader gives them back, for comparing
// with what a test wrote.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ghostscript.h"
#include "process.h"

namespace test {

inline std::string utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A text without blanks, the reader's character references read.
inline std::string squeezed(const std::string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "&#x") == 0 && s.find(';', i) != std::string::npos) {
      std::size_t end = s.find(';', i);
      out += utf8(static_cast<uint32_t>(std::stoul(s.substr(i + 3, end - i - 3), nullptr, 16)));
      i = end;
    } else if (s[i] != ' ' && s[i] != '\n') {
      out += s[i];
    }
  }
  return out;
}

// The lines of each page as the interpreter's text reader gives them, top
// first.
inline std::map<int, std::vector<std::string>> read_back(const std::string &path) {
  std::map<int, std::map<int, std::string>> lines;
  for (const TextRun &run : text_runs(path)) lines[run.page][-static_cast<int>(run.y0)] += run.text;
  std::map<int, std::vector<std::string>> out;
  for (auto &page : lines)
    for (auto &line : page.second) out[page.first].push_back(squeezed(line.second));
  return out;
}

// Expects each page of path's three to print and read back alone: psselect
// -p2 gives page 2 (as text and as raster), -r the three in reverse order.
inline void expect_three_pages_print_alone(const std::string &path, const TempDir &dir) {
  std::map<int, std::vector<std::string>> whole = read_back(path);
  ASSERT_EQ(whole.size(), 3u);
  std::string second = dir.file("second.ps"), reversed = dir.file("reversed.ps");
  ASSERT_EQ(run({"psselect", "-p2", path, second}).status, 0);
  ASSERT_EQ(run({"psselect", "-r", path, reversed}).status, 0);
  ASSERT_EQ(render_errors(second), "");
  ASSERT_EQ(render_errors(reversed), "");
  std::map<int, std::vector<std::string>> alone = read_back(second), back = read_back(reversed);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[1], whole[2]);
  ASSERT_EQ(back.size(), 3u);
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(back[4 - page], whole[page]) << page;
  EXPECT_EQ(raster(second, 50).bits, raster(path, 50, {"-dFirstPage=2", "-dLastPage=2"}).bits);
}

}  // namespace test
