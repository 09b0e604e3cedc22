// Allocations refused one at a time: no crash, no leak, and only the
// documented losses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture.h"
#include "core/buffer.h"
#include "core/memory.h"
#include "documents.h"
#include "ghostscript.h"
#include "process.h"

namespace {

// Refuses the k-th allocation from now on (0: none).
void refuse_allocation(long k) {
  veldris::allocations_made = 0;
  veldris::allocation_to_fail = k;
}

std::string demo_document(const test::DemoDocument &d) {
  test::captured.clear();
  ps_set_writer(test::capture_writer);
  ps_init(1, 1, "VELDRIS Document", "VELDRIS", "Tue Dec 22 01:21:03 2026",
          "VELDRIS Document", nullptr, nullptr, 0);
  test::draw_demo(d);
  return test::captured;
}

}  // namespace

TEST(MemoryFailure, EveryAllocationOfEveryDemoDocument) {
  for (const test::DemoDocument &d : test::demo_documents()) {
    test::reset_library();
    demo_document(d);  // warm the line buffers, as a running program has them
    refuse_allocation(0);
    long in_use = veldris::blocks_in_use;
    std::string whole = demo_document(d);
    long requests = veldris::allocations_made;
    EXPECT_EQ(veldris::blocks_in_use, in_use) << d.name;
    ASSERT_GT(requests, 0) << d.name;
    for (long k = 1; k <= requests; ++k) {
      test::reset_library();
      refuse_allocation(k);
      std::string written = demo_document(d);
      refuse_allocation(0);
      EXPECT_EQ(ps_state.is_open, 0) << d.name << " k " << k;
      EXPECT_EQ(veldris::blocks_in_use, in_use) << d.name << " k " << k << ": a leak";
      // Whatever was lost, the rest of the document is there.
      EXPECT_EQ(written.substr(written.size() - 2), "\x04 ") << d.name << " k " << k;
      EXPECT_LE(written.size(), whole.size()) << d.name << " k " << k;
    }
    test::reset_library();
  }
}

TEST(MemoryFailure, EveryAllocationOfAColdStart) {
  // The line buffers take their memory as they are first used: every line
  // may then be the one whose buffer cannot grow.
  for (const test::DemoDocument &d : test::demo_documents()) {
    test::reset_library();
    veldris::release_line_buffers();
    refuse_allocation(0);
    long in_use = veldris::blocks_in_use;
    demo_document(d);
    long requests = veldris::allocations_made;
    EXPECT_GT(requests, 10) << d.name;
    for (long k = 1; k <= requests; ++k) {
      test::reset_library();
      veldris::release_line_buffers();
      in_use = veldris::blocks_in_use;
      refuse_allocation(k);
      std::string written = demo_document(d);
      refuse_allocation(0);
      EXPECT_EQ(ps_state.is_open, 0) << d.name << " k " << k;
      veldris::release_line_buffers();
      EXPECT_LE(veldris::blocks_in_use, in_use) << d.name << " k " << k << ": a leak";
    }
    test::reset_library();
  }
}

// Texts beyond ASCII under every refused allocation of a cold start: what
// the library cannot build it leaves out whole, so that the interpreter
// still takes the document.
TEST(MemoryFailure, UnicodeTextsLeaveNothingHalfWritten) {
  // The text calls that need no current point: ps_show and ps_charpath
  // write their lines the same way.
  auto body = [] {
    for (const test::Call &call : test::writing_calls()) {
      std::string name = call.name;
      if ((name.find("unicode") != std::string::npos || name.find("latin1") != std::string::npos) &&
          name.find("show") == std::string::npos && name.find("charpath") == std::string::npos)
        call.run();
    }
  };
  auto document = [&] {
    test::captured.clear();
    ps_set_writer(test::capture_writer);
    ps_init(1, 1, "T", "C", "D", "F", nullptr, nullptr, 0);
    ps_page_comment(nullptr);
    body();
    ps_end(1);
    return test::captured;
  };
  test::reset_library();
  veldris::release_line_buffers();
  refuse_allocation(0);
  document();
  long requests = veldris::allocations_made;
  ASSERT_GT(requests, 5);
  for (long k = 1; k <= requests; ++k) {
    test::reset_library();
    veldris::release_line_buffers();
    long in_use = veldris::blocks_in_use;
    refuse_allocation(k);
    std::string written = document();
    refuse_allocation(0);
    veldris::release_line_buffers();
    EXPECT_LE(veldris::blocks_in_use, in_use) << "k " << k << ": a leak";
    EXPECT_EQ(test::render_errors_of_text(written), "") << "k " << k;
  }
  test::reset_library();
}

TEST(MemoryFailure, DocumentedLosses) {
  test::reset_library();
  ps_set_writer(test::capture_writer);

  // A document text that cannot be copied: its header line is left out.
  refuse_allocation(1);
  ps_init(1, 1, "Title", "Creator", nullptr, nullptr, nullptr, nullptr, 0);
  refuse_allocation(0);
  ps_end(1);
  EXPECT_EQ(test::captured.find("%%Title:"), std::string::npos);
  EXPECT_NE(test::captured.find("%%Creator: Creator\n"), std::string::npos);

  // A font list that cannot grow stays as it was.
  test::Document doc(1);
  std::string before = ps_state.page_fonts;
  refuse_allocation(1);
  ps_font("Helvetica", 10, 0);
  refuse_allocation(0);
  EXPECT_EQ(std::string(ps_state.page_fonts), before);
  EXPECT_NE(std::string(ps_state.document_fonts).find("Helvetica"), std::string::npos);

  // A repeat loop without a frame is refused and writes nothing.
  doc.take();
  ps_error = PS_OK;
  refuse_allocation(1);
  EXPECT_EQ(ps_repeat(0, 0, 3, 0, 0, 0, 0, 0), 0);
  refuse_allocation(0);
  EXPECT_EQ(doc.take(), "");
  EXPECT_EQ(ps_state.loop_depth, 0);

  // A literal that cannot be built is left out, without an error code.
  std::string huge(1 << 20, 'x');  // more than any line buffer holds yet
  ps_error = PS_OK;
  refuse_allocation(1);
  ps_emit_string(huge.c_str());
  refuse_allocation(0);
  EXPECT_EQ(ps_error, PS_OK);
  EXPECT_EQ(doc.take(), "");
  refuse_allocation(1);
  EXPECT_EQ(ps_quote("text"), nullptr);
  refuse_allocation(0);

  // No name stored: ps_set_output says so, and ps_init opens nothing.
  test::reset_library();
  refuse_allocation(1);
  EXPECT_EQ(ps_set_output("name.ps"), 0);
  EXPECT_EQ(ps_state.output_name, nullptr);
  refuse_allocation(1);
  EXPECT_EQ(ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
  refuse_allocation(0);
  EXPECT_EQ(ps_state.is_open, 0);
  test::reset_library();
}

TEST(MemoryFailure, OpeningAPdf) {
  // The names of the PDF and of its partial file are the library's own
  // copies: with any of them refused the document does not open, and
  // nothing is left behind.
  test::TempDir dir;
  std::string path = dir.file("out.pdf");
  test::reset_library();
  ps_set_output(path.c_str());
  // Warm the line buffers, which the library keeps once they are made.
  ASSERT_EQ(ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  ps_end(1);
  std::filesystem::remove(path);
  long in_use = veldris::blocks_in_use;
  for (long k = 1;; ++k) {
    refuse_allocation(k);
    int opened = ps_init(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    bool reached = veldris::allocations_made >= k;
    refuse_allocation(0);
    if (opened) ps_end(1);
    EXPECT_EQ(veldris::blocks_in_use, in_use) << "k " << k << ": a leak";
    std::size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path())) {
      ++files;
      EXPECT_EQ(entry.path().string(), path) << "k " << k;
    }
    EXPECT_EQ(files, opened ? 1u : 0u) << "k " << k;
    if (opened) std::filesystem::remove(path);
    if (!reached) {  // every allocation of the opening was refused once
      EXPECT_GE(k, 4) << "the partial file's name, and the two copies";
      break;
    }
  }
  test::reset_library();
}
