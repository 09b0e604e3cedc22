// The library's own file writer takes most lines straight into its output
// block; a program's own writer gets them token by token.  The document
// must be the same byte for byte either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "capture.h"
#include "documents.h"

namespace {

std::string read_file(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole structured document of body, once on the file writer and once
// on the capturing writer.
void expect_same_document(const std::function<void()> &body, const std::string &name) {
  // Tests run side by side: a file of this process's own.
  std::string file = "writers-agree-" + std::to_string(getpid()) + ".ps";
  const char *path = file.c_str();
  test::reset_library();
  ps_set_output(path);
  ps_init(0, 1, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester", nullptr, nullptr,
          0);
  body();
  ps_end(1);
  std::string on_file = read_file(path);
  std::remove(path);
  std::string captured = test::whole_document(1, body);
  ASSERT_FALSE(on_file.empty()) << name;
  EXPECT_EQ(on_file, captured) << name;

  // The block sink gets the file writer's bytes.
  std::string in_blocks;
  test::reset_library();
  ps_set_sink(
      [](void *context, const char *data, std::size_t length) {
        static_cast<std::string *>(context)->append(data, length);
        return 1;
      },
      &in_blocks);
  ps_init(1, 1, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester", nullptr, nullptr,
          0);
  body();
  ps_end(1);
  test::reset_library();
  EXPECT_EQ(in_blocks, on_file) << name;
}

}  // namespace

TEST(WritersAgree, EveryCallAtSeveralPrecisions) {
  for (int precision : {3, 0, 9, 12})
    for (const test::Call &call : test::writing_calls())
      expect_same_document(
          [&] {
            ps_set_precision(precision);
            call.run();
          },
          std::string(call.name) + " at " + std::to_string(precision));
}

TEST(WritersAgree, DemoDocuments) {
  for (const test::DemoDocument &d : test::demo_documents())
    expect_same_document([&] { test::draw_demo(d); }, d.name);
}

TEST(WritersAgree, LongDocumentAcrossManyBlocks) {
  // Several megabytes of the busiest calls, with texts and numbers of every
  // length, so that lines fall across the ends of many output blocks;
  // a listing's page breaks owe each new page its set-up.
  expect_same_document(
      [] {
        std::string text;
        for (int i = 0; i < 20000; ++i) {
          double x = (i * 37 % 1000) / 7.0 - 50, y = i * 1e-3 + (i % 13) * 1e4;
          text.assign(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
          if (i % 50 == 0) text += "(\\)\r";
          ps_setgray((i % 101) / 100.0);
          ps_line(x, y, y, x);
          ps_filled_rectangle(x, x, y, y);
          ps_text(x, y, "lcr"[i % 3], text.c_str());
          ps_text_rotfit(x, y, 'c', 100, i % 360, text.c_str());
          if (i % 1000 == 0) ps_set_precision(i / 1000 % 10);
        }
        ps_set_precision(3);
        ps_lp_init_default();
        for (int i = 0; i < 3000; ++i) ps_lp_print('l', std::string(i % 150, 'x').c_str());
        ps_lp_end(1);
      },
      "long document");
}
