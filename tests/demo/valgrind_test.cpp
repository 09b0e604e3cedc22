// The demo under valgrind's memcheck: no memory error and no leak, for
// every menu choice.
#include <gtest/gtest.h>

#include <string>

#include "process.h"

TEST(Valgrind, EveryMenuChoiceRunsClean) {
  for (int choice : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    test::TempDir dir;
    test::Outcome outcome = test::run(
        {"valgrind", "--quiet", "--error-exitcode=99", "--leak-check=full",
         "--show-leak-kinds=definite,indirect,possible", "--errors-for-leak-kinds=definite,indirect,possible",
         VELDRIS_DEMO},
        std::to_string(choice) + "\n1\n" + std::to_string(choice) + "\n1\nQ\n", dir.path());
    ASSERT_NE(outcome.status, 127) << "valgrind is needed";
    EXPECT_EQ(outcome.status, 0) << "choice " << choice << ":\n" << outcome.err;
    EXPECT_EQ(outcome.err, "") << "choice " << choice;
  }
}
