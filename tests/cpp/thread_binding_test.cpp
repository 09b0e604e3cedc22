// A document object belongs to the thread that made it: two threads write
// their own objects' documents at once, and a debug build stops a program
// that uses an object on another thread.
#undef NDEBUG  // the check is an assertion of debug builds
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "veldris.hpp"

namespace {

std::string written_on_a_thread(const char *title) {
  std::string bytes;
  std::thread([&] {
    veldris::document_info info;
    info.title = title;
    veldris::document doc([&](std::string_view block) {
      bytes.append(block);
      return true;
    }, info);
    for (int i = 0; i < 200; ++i) doc.text(72, 720 - 3 * i, 'l', title);
  }).join();
  return bytes;
}

}  // namespace

TEST(CppThreads, ObjectsOnTwoThreadsWriteTheirOwnDocuments) {
  const std::string first_alone = written_on_a_thread("first");
  const std::string second_alone = written_on_a_thread("second");
  std::string first, second;
  std::thread a([&] { first = written_on_a_thread("first"); });
  std::thread b([&] { second = written_on_a_thread("second"); });
  a.join();
  b.join();
  EXPECT_EQ(first, first_alone);
  EXPECT_EQ(second, second_alone);
  EXPECT_NE(first.find("%%Title: first\n"), std::string::npos);
}

TEST(CppThreadsDeathTest, AnObjectUsedOnAnotherThreadStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        veldris::document doc([](std::string_view) { return true; });
        std::thread([&] { doc.text(72, 72, 'l', "from another thread"); }).join();
      },
      "another thread than the one that made it");
}
