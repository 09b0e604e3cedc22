// Every call, and every demo document, against writers that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "documents.h"
#include "process.h"

namespace {

// A writer that refuses its k-th text (counting from 1; 0 refuses none).
// It records every text it is offered and checks, at every call, that a
// refusal is already in the error word when the next token comes.
struct Failing {
  static long calls, fail_at;
  static std::vector<std::string> offered;
  static bool last_failed;
  static int late_reports;  // refusals the error word did not show

  static void arm(long k) {
    calls = 0;
    fail_at = k;
    offered.clear();
    last_failed = false;
    late_reports = 0;
  }
  static int write(const char *text) {
    if (last_failed && ps_error != PS_ERR_WRITE) ++late_reports;
    offered.emplace_back(text);
    last_failed = ++calls == fail_at;
    return last_failed;
  }
};
long Failing::calls, Failing::fail_at;
std::vector<std::string> Failing::offered;
bool Failing::last_failed;
int Failing::late_reports;

// Runs body inside an open document on the failing writer; the texts
// offered to the writer by body alone.
std::vector<std::string> offered_by(const std::function<void()> &body, long k) {
  test::reset_library();
  ps_set_writer(Failing::write);
  ps_init(1, 1, "T", "C", "D", "F", nullptr, nullptr, 0);
  Failing::arm(k);
  body();
  std::vector<std::string> offered = Failing::offered;
  bool failed_last = Failing::last_failed;
  EXPECT_EQ(Failing::late_reports, 0);
  if (failed_last) EXPECT_EQ(ps_error, PS_ERR_WRITE);
  Failing::arm(0);
  ps_end(0);
  test::reset_library();
  return offered;
}

// With the k-th text refused, every later text is still offered: only the
// separator of a refused token is left out.
void expect_goes_on(const std::vector<std::string> &all, const std::vector<std::string> &failed,
                    long k, const std::string &name) {
  if (failed == all) return;
  std::vector<std::string> without = all;
  ASSERT_LT(static_cast<std::size_t>(k), all.size()) << name << " k " << k;
  EXPECT_TRUE(all[k] == " " || all[k] == "\n") << name << " k " << k;
  without.erase(without.begin() + k);
  EXPECT_EQ(failed, without) << name << " k " << k;
}

}  // namespace

TEST(WriterFailure, EveryCallGoesOnAfterEveryRefusedText) {
  for (const test::Call &call : test::writing_calls()) {
    std::vector<std::string> all = offered_by(call.run, 0);
    ASSERT_FALSE(all.empty()) << call.name;
    for (long k = 1; k <= static_cast<long>(all.size()); ++k)
      expect_goes_on(all, offered_by(call.run, k), k, call.name);
  }
}

TEST(WriterFailure, WholeDemoDocuments) {
  for (const test::DemoDocument &d : test::demo_documents()) {
    auto document = [&] {
      ps_init(1, 1, "VELDRIS Document", "VELDRIS", "Tue Dec 22 01:21:03 2026",
              "VELDRIS Document", nullptr, nullptr, 0);
      test::draw_demo(d);
    };
    auto offered = [&](long k) {
      test::reset_library();
      ps_set_writer(Failing::write);
      Failing::arm(k);
      document();
      EXPECT_EQ(Failing::late_reports, 0) << d.name << " k " << k;
      EXPECT_EQ(ps_state.is_open, 0) << d.name << " k " << k;
      std::vector<std::string> texts = Failing::offered;
      Failing::arm(0);
      test::reset_library();
      return texts;
    };
    std::vector<std::string> all = offered(0);
    // Every text of the document; a sample of positions for the longer ones.
    long step = std::max<long>(1, static_cast<long>(all.size()) / 600);
    for (long k = 1; k <= static_cast<long>(all.size()); k += step)
      expect_goes_on(all, offered(k), k, d.name);
  }
}

namespace {

int refuse_single_characters(const char *text) {
  test::writes.emplace_back(text);
  return text[0] != '\0' && text[1] == '\0';
}

}  // namespace

TEST(WriterFailure, SeparatorsRefusedEverywhere) {
  for (const test::Call &call : test::writing_calls()) {
    std::vector<std::string> all = offered_by(call.run, 0);
    test::reset_library();
    ps_set_writer(refuse_single_characters);
    ps_init(1, 1, "T", "C", "D", "F", nullptr, nullptr, 0);
    test::writes.clear();
    call.run();
    EXPECT_EQ(ps_error, PS_ERR_WRITE) << call.name;
    // Tokens are all offered; a separator only after a token of more than
    // one character.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < all.size(); ++i) {
      expected.push_back(all[i]);
      bool separator_follows = i + 1 < all.size() && (all[i + 1] == " " || all[i + 1] == "\n");
      if (separator_follows && all[i].size() == 1) ++i;
    }
    EXPECT_EQ(test::writes, expected) << call.name;
    test::reset_library();
  }
}

TEST(WriterFailure, FileOutputIsClosedAfterFailures) {
  test::TempDir dir;
  for (long k : {1L, 2L, 50L, 400L, 900L}) {
    test::reset_library();
    std::string path = dir.file("doc" + std::to_string(k) + ".ps");
    ps_set_output(path.c_str());
    static long count, fail;
    count = 0;
    fail = k;
    ps_set_writer([](const char *text) { return ++count == fail ? 1 : ps_file_writer(text); });
    ASSERT_EQ(ps_init_default(), 1);
    test::draw_demo(test::demo_documents()[0]);
    EXPECT_EQ(ps_state.is_open, 0);
    EXPECT_EQ(ps_state.output, nullptr);
    std::string written = test::read_file(path);
    EXPECT_EQ(written.substr(written.size() - 2), "\x04 ") << k;
    test::reset_library();
  }
}

namespace {

// A sink that refuses its k-th block (counting from 1; 0 refuses none).
struct RefusingSink {
  long refuse_at = 0;
  long blocks = 0;
  std::string taken;
  static int take(void *context, const char *data, std::size_t length) {
    auto &sink = *static_cast<RefusingSink *>(context);
    if (++sink.blocks == sink.refuse_at) return 0;
    sink.taken.append(data, length);
    return 1;
  }
};

// A document of several blocks, with texts longer than a block among the
// lines.
void long_document() {
  ps_init(1, 1, "T", "C", "D", "F", nullptr, nullptr, 0);
  std::string long_text(70000, 'x');
  for (int i = 0; i < 2000; ++i) {
    ps_line(i % 500, i % 700, i % 300, i % 200);
    ps_text(72, 700 - i % 600, 'l', "a line of text (with parentheses)");
    if (i % 700 == 0) ps_emit_line(long_text.c_str());
  }
  ps_end(1);
}

}  // namespace

TEST(WriterFailure, SinkRefusingEveryBlockInTurn) {
  RefusingSink whole;
  test::reset_library();
  ps_set_sink(RefusingSink::take, &whole);
  long_document();
  ASSERT_EQ(ps_error, PS_OK);
  ASSERT_GE(whole.blocks, 3) << whole.taken.size();
  for (long k = 1; k <= whole.blocks; ++k) {
    RefusingSink sink;
    sink.refuse_at = k;
    test::reset_library();
    ps_set_sink(RefusingSink::take, &sink);
    long_document();
    // The document is ended and the refusal reported; no block is offered
    // after the refused one, and the blocks before it are the document's.
    EXPECT_EQ(ps_error, PS_ERR_WRITE) << k;
    EXPECT_EQ(ps_state.is_open, 0) << k;
    EXPECT_EQ(sink.blocks, k);
    EXPECT_EQ(whole.taken.compare(0, sink.taken.size(), sink.taken), 0) << k;
  }
  test::reset_library();
}
