// The block sink: the document in blocks, with the program's context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "process.h"

namespace {

struct Kept {
  std::string bytes;
  std::vector<std::size_t> blocks;
  long refuse_at = 0;  // the block to refuse, counting from 1; 0 none
};

int keep(void *context, const char *data, std::size_t length) {
  Kept &kept = *static_cast<Kept *>(context);
  kept.blocks.push_back(length);
  if (static_cast<long>(kept.blocks.size()) == kept.refuse_at) return 0;
  kept.bytes.append(data, length);
  return 1;
}

// Enough of everything to fill several blocks.
void busy_page() {
  for (int i = 0; i < 4000; ++i) {
    ps_line(i % 500, i % 700, i % 300, i % 200);
    ps_text(72, 700 - i % 600, 'l', "some text to fill the blocks (with parentheses)");
  }
}

}  // namespace

TEST(Sink, ReceivesTheWholeDocumentInBlocks) {
  std::string expected = test::whole_document(1, busy_page);
  ASSERT_GT(expected.size(), 3u << 16);
  Kept kept;
  ps_set_sink(keep, &kept);
  ASSERT_EQ(ps_init(1, 1, "Test", "VELDRIS tests", "Tue Dec 22 01:21:03 2026", "Tester",
                    nullptr, nullptr, 0),
            1);
  busy_page();
  EXPECT_EQ(ps_error, PS_OK);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(kept.bytes, expected);
  // Blocks all but full (a call's lines take room 4 KiB at a time), and
  // the rest at the end.
  for (std::size_t i = 0; i < kept.blocks.size(); ++i) {
    EXPECT_LE(kept.blocks[i], 1u << 16) << i;
    if (i + 1 < kept.blocks.size()) EXPECT_GE(kept.blocks[i], (1u << 16) - 4096) << i;
  }
  test::reset_library();
}

TEST(Sink, RefusedBlockFailsTheRestOfTheDocument) {
  Kept kept;
  kept.refuse_at = 1;
  ps_set_sink(keep, &kept);
  ps_init(1, 1, "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  busy_page();
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_setgray(0.5), 0);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_ERR_WRITE);
  EXPECT_EQ(ps_state.is_open, 0);
  EXPECT_EQ(kept.blocks.size(), 1u);
  EXPECT_EQ(kept.bytes, "");

  // The next document starts afresh.
  kept = Kept();
  ps_init(1, 1, "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(kept.bytes.substr(kept.bytes.size() - 2), "\x04 ");
  test::reset_library();
}

TEST(Sink, NamedOutputReceivesTheBlocksToo) {
  test::TempDir dir;
  std::string path = dir.file("out.ps");
  Kept kept;
  ps_set_sink(keep, &kept);
  ps_set_output(path.c_str());
  ASSERT_EQ(ps_init_default(), 1);
  busy_page();
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(test::read_file(path), kept.bytes);
  EXPECT_GT(kept.bytes.size(), 1u << 16);

  // NULL restores the file alone.
  ps_set_sink(nullptr, nullptr);
  kept = Kept();
  ASSERT_EQ(ps_init_default(), 1);
  ps_end(1);
  EXPECT_TRUE(kept.blocks.empty());
  EXPECT_NE(test::read_file(path).find("%%Trailer"), std::string::npos);
  test::reset_library();
}

TEST(Sink, ProgramWriterFeedsTheSinkThroughTheFileWriter) {
  // The writer sees every token; what it hands on reaches the sink.
  static std::string tokens;
  tokens.clear();
  Kept kept;
  ps_set_sink(keep, &kept);
  ps_set_writer([](const char *text) {
    tokens += text;
    return ps_file_writer(text);
  });
  ps_init(1, 1, "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  ps_setgray(0.25);
  ps_end(1);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(kept.bytes, tokens);
  EXPECT_NE(kept.bytes.find("0.250 sg\n"), std::string::npos);
  test::reset_library();
}
