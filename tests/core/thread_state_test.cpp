// Many threads writing documents at once: each document is byte for byte
// what it is when written alone, and a thread's end gives back what it held.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/memory.h"
#include "documents.h"
#include "pages.h"
#include "veldris.h"

namespace {

// The writer of each thread keeps its own text; with fail_every set it
// refuses every such text, as a full pipe or a closed socket would now and
// then.
thread_local std::string kept;
thread_local long texts, fail_every;

int keeping_writer(const char *text) {
  if (fail_every && ++texts % fail_every == 0) return 1;
  kept += text;
  return 0;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One document: how it is drawn, whether it goes to a file of the thread's
// own or to the writer, and how often that writer fails.
struct Recipe {
  std::string name;
  std::function<void()> draw;  // between the opening and ps_end(1)
  bool to_file;
  long fail_every;
};

std::vector<Recipe> recipes() {
  std::vector<Recipe> all;
  int n = 0;
  for (const test::DemoDocument &d : test::demo_documents()) {
    // Every third demo document goes to a file, every fourth to a writer
    // that fails.
    ++n;
    all.push_back({d.name, [&d] { test::draw_demo(d); }, n % 3 == 0, n % 4 == 0 ? 37 : 0});
  }
  auto listing = [](double width, double height, int orientation, const char *text) {
    return [=] {
      ps_lp_init(width, height, orientation);
      for (int i = 0; i < 150; ++i) ps_lp_print(i % 3 ? 'l' : 'r', text);
      ps_lp_end(1);
    };
  };
  all.push_back(
      {"portrait listing", listing(8.5, 11, 1, "Zeile für Zeile, 0123456789"), true, 0});
  all.push_back(
      {"landscape listing", listing(11, 8.5, 2, "A listing line, 0123456789"), false, 0});
  all.push_back({"landscape listing, failing",
                 listing(11, 8.5, 2, "Строка за строкой, 0123456789"), false, 11});
  all.push_back({"paragraphs and texts beyond ASCII", [] {
                   ps_set_precision(2);
                   for (int i = 0; i < 20; ++i)
                     ps_paragraph("Times-Roman", 9 + i % 4, 0, 72, 720 - 30 * i, 0, 540,
                                  "lcrj"[i % 4], "Words set in a column, broken by the printer.");
                   // Fonts re-encoded for these, defined on each page that uses them.
                   const char *const texts[] = {"Grüße aus Köln", "Ελληνικά γράμματα",
                                                "Русский текст", "Zażółć gęślą jaźń"};
                   for (int page = 0; page < 6; ++page) {
                     ps_page_comment(nullptr);
                     ps_font(page % 2 ? "Helvetica" : "Times-Roman", 14, 0);
                     for (int i = 0; i < 12; ++i) ps_text(72, 700 - 20 * i, 'l', texts[i % 4]);
                     ps_end_page();
                   }
                   ps_end(0);
                 },
                 false, 0});
  all.push_back({"loops", [] {
                   ps_define_dash(9, std::vector<double>{4, 2, 1}.data(), 3);
                   ps_set_dash(9, 2, 0);
                   for (int i = 0; i < 9; ++i) ps_repeat(300, 400, 4, 10, 2, 1, 0, 0);
                   ps_rectangle(0, 0, 50, 20);
                   for (int i = 0; i < 9; ++i) ps_end_repeat();
                   ps_end(1);
                 },
                 true, 0});
  all.push_back({"loops, failing", [] {
                   ps_repeat(100, 100, 36, 10, 0, 0, 0, 0);
                   ps_line(0, 0, 100, 0);
                   ps_end_repeat();
                   ps_end(1);
                 },
                 false, 3});
  all.push_back({"inverted listing", [] {
                   ps_invert_y(792);
                   ps_lp_init_default();
                   for (int i = 0; i < 100; ++i) ps_lp_print('c', "centred");
                   ps_lp_end(0);
                 },
                 true, 0});
  return all;
}

// Writes the recipe's document on the calling thread, which starts with the
// library's defaults; returns the document and the final error word.
std::string write_document(const Recipe &r, const std::string &path) {
  kept.clear();
  texts = 0;
  fail_every = r.fail_every;
  if (r.to_file) {
    ps_set_output(path.c_str());
  } else {
    ps_set_writer(keeping_writer);
  }
  ps_init(r.to_file ? 0 : 1, 1, "VELDRIS Document", "VELDRIS", "Tue Dec 22 01:21:03 2026",
          "VELDRIS Document", nullptr, nullptr, 0);
  r.draw();
  std::string result = r.to_file ? read_file(path) : kept;
  result += "\nerror " + std::to_string(ps_error) + " open " + std::to_string(ps_state.is_open);
  if (r.to_file) std::remove(path.c_str());
  return result;
}

// Reads the thread's count of blocks in use when the thread's objects are
// destroyed.
struct CountAtEnd {
  long *into = nullptr;
  ~CountAtEnd() {
    if (into) *into = veldris::blocks_in_use;
  }
};

std::string path_for(int thread) {
  return "/tmp/veldris-threads-" + std::to_string(getpid()) + "-" + std::to_string(thread) +
         ".ps";
}

TEST(Threads, SixteenThreadsEachWriteTheirDocumentAsAlone) {
  const std::vector<Recipe> all = recipes();
  ASSERT_EQ(all.size(), 16u);
  // Each document alone, one at a time, each on a fresh thread.
  std::vector<std::string> alone(all.size());
  for (size_t i = 0; i < all.size(); ++i)
    std::thread([&, i] { alone[i] = write_document(all[i], path_for(static_cast<int>(i))); }).join();
  for (size_t i = 0; i < all.size(); ++i)
    ASSERT_GT(alone[i].size(), 1000u) << all[i].name;

  // All sixteen at once, the recipes moving from thread to thread, and the
  // threads starting together.
  const int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::string> written(all.size());
    std::atomic<int> waiting{static_cast<int>(all.size())};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < all.size(); ++t)
      threads.emplace_back([&, t] {
        size_t r = (t + static_cast<size_t>(round)) % all.size();
        --waiting;
        while (waiting.load() > 0) std::this_thread::yield();
        written[r] = write_document(all[r], path_for(static_cast<int>(t)));
      });
    for (std::thread &thread : threads) thread.join();
    for (size_t r = 0; r < all.size(); ++r)
      ASSERT_EQ(written[r], alone[r]) << all[r].name << " in round " << round;
  }
}

TEST(Threads, StateOfOneThreadIsNotSeenInAnother) {
  ps_set_precision(5);
  ps_define_dash(8, std::vector<double>{7}.data(), 1);
  ps_lp_state.leading = 99;
  ps_error = PS_ERR_WRITE;
  std::thread([] {
    EXPECT_EQ(ps_state.precision, 3);
    EXPECT_EQ(ps_dash_table[8].count, 0);
    EXPECT_EQ(ps_lp_state.leading, 72 * 0.166666666666667);
    EXPECT_EQ(ps_error, PS_OK);
    EXPECT_EQ(ps_state.ps_writer, ps_file_writer);
    EXPECT_STREQ(ps_state.default_output_name, "DEFAULT.PS");
  }).join();
  EXPECT_EQ(ps_state.precision, 5);
  ps_set_precision(3);
  ps_define_dash(8, nullptr, 0);
  ps_lp_state.leading = 72 * 0.166666666666667;
  ps_error = PS_OK;
}

TEST(Threads, AThreadThatEndsWithADocumentOpenClosesItsFileAsWritten) {
  const std::string path = path_for(99);
  std::thread([&] {
    ps_set_output(path.c_str());
    ps_init(0, 1, "Left open", "VELDRIS", "Tue Dec 22 01:21:03 2026", "VELDRIS", nullptr,
            nullptr, 0);
    for (int i = 0; i < 3000; ++i) ps_line(i % 500, i % 700, 20, 10);  // beyond one block
    ps_repeat(0, 0, 3, 0, 1, 1, 0, 0);
    ps_text(72, 72, 'l', "the last line written");
  }).join();
  std::string left = read_file(path);
  const std::string last = "(the last line written)  72.000 72.000 l \n";
  EXPECT_NE(left.find("%%Title: Left open\n"), std::string::npos);
  ASSERT_GT(left.size(), last.size() + 65536);
  EXPECT_EQ(left.substr(left.size() - last.size()), last);
  EXPECT_EQ(left.find("%%Trailer"), std::string::npos);  // left unfinished, not ended
  EXPECT_EQ(left.find("showpage"), std::string::npos);

  // Every block the thread held is freed at its end: the count is read
  // after the library's own ends of the thread have run.
  long in_use_at_end = -1;
  std::thread([&] {
    thread_local CountAtEnd count;  // made first, so destroyed last
    count.into = &in_use_at_end;
    ps_set_output(path.c_str());
    ps_init(0, 1, "T", "C", "D", "F", nullptr, nullptr, 0);
    ps_repeat(0, 0, 3, 0, 1, 1, 0, 0);
    ps_font("Helvetica", 10, 0);
    ps_page_comment("one");
    ps_emit_string(std::string(100000, 'x').c_str());  // a pooled line grows
    EXPECT_GT(veldris::blocks_in_use, 5);
  }).join();
  EXPECT_EQ(in_use_at_end, 0);
  std::remove(path.c_str());
}

TEST(Threads, AThreadThatEndsWithAPdfOrASinkOpenMakesNoPdfAndFeedsNoSink) {
  // A PDF of the pages so far would look whole; the sink may be gone with
  // the thread.
  const std::string pdf = path_for(96) + ".pdf";
  std::string sunk;
  std::thread([&] {
    ps_set_output(pdf.c_str());
    ASSERT_EQ(ps_init(0, 1, "T", "C", "D", "F", nullptr, nullptr, 0), 1);
    ps_text(72, 72, 'l', "a page never ended");
    ps_end_page();
  }).join();
  EXPECT_EQ(access(pdf.c_str(), F_OK), -1);
  std::thread([&] {
    ps_set_sink(
        [](void *context, const char *data, size_t length) {
          static_cast<std::string *>(context)->append(data, length);
          return 1;
        },
        &sunk);
    ASSERT_EQ(ps_init(1, 1, "T", "C", "D", "F", nullptr, nullptr, 0), 1);
    ps_text(72, 72, 'l', "less than a block");
  }).join();
  EXPECT_EQ(sunk, "");
}

TEST(Threads, AProgramThatExitsWithADocumentOpenKeepsWhatItWrote) {
  // Before, the output block's bytes were lost: a short document left an
  // empty file.
  const std::string path = path_for(97);
  pid_t child = fork();
  if (child == 0) {
    ps_set_output(path.c_str());
    ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    ps_text(72, 72, 'l', "written before exit");
    std::exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string left = read_file(path);
  const std::string last = "(written before exit)  72.000 72.000 l \n";
  ASSERT_GT(left.size(), last.size());
  EXPECT_EQ(left.substr(left.size() - last.size()), last);
  std::remove(path.c_str());
}

TEST(Threads, AThreadWithoutMemoryForItsBlockOpensNoFile) {
  const std::string path = path_for(98);
  std::thread([&] {
    ps_set_output(path.c_str());
    veldris::allocations_made = 0;
    veldris::allocation_to_fail = 1;  // the block, at the thread's first file
    EXPECT_EQ(ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    veldris::allocation_to_fail = 0;
    EXPECT_EQ(ps_state.is_open, 0);
    EXPECT_EQ(access(path.c_str(), F_OK), -1);  // not even created
    EXPECT_EQ(ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
    ps_end(1);
  }).join();
  EXPECT_NE(read_file(path).find("showpage"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
