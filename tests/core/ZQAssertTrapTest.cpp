// Assertion traps in the tests: a trap fails the running test at the trap's
// file and line, also from another thread, unless a guard expects it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/ZQConfigApp.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

namespace {

TEST(ZQAssertTraps, ATrapFailsTheRunningTestAtItsFileAndLine) {
  ::testing::TestPartResultArray results;
  int lines[2] = {};
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    // __LINE__ + 1 names the line right below, so the trap must stay directly under it; a line put
    // between them breaks the line number check.
    lines[0] = __LINE__ + 1;
    ZQASSERT(1 + 1 == 3);
    std::thread worker([&lines] {
      lines[1] = __LINE__ + 1;
      ZQVERIFY_FAILED();
    });
    // The join comes before the reporter's scope ends, so the worker's failure is still
    // intercepted, and before lines[1] is read.
    worker.join();
  }
  ASSERT_EQ(results.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    EXPECT_TRUE(r.nonfatally_failed()) << i;
    EXPECT_STREQ(r.file_name(), __FILE__) << i;
    EXPECT_EQ(r.line_number(), lines[i]) << i;
    EXPECT_NE(std::string(r.message()).find("Assertion trap"), std::string::npos) << r.message();
  }
}

TEST(ZQAssertTraps, GuardsCountTheTrapsTheyExpectOnEveryThread) {
  CZQExpectAsserts outer;
  ZQASSERT(false);
  {
    // Guards nest: the inner one starts at zero and counts 2, its own trap and the worker's, while
    // the outer one adds these to its first and reaches 3.
    CZQExpectAsserts inner;
    ZQVERIFY_FAILED();
    std::thread([] { ZQASSERT(false); }).join();
    EXPECT_EQ(inner.Count(), 2);
  }
  EXPECT_EQ(outer.Count(), 3);
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 3u);
}

TEST(ZQAssertTraps, WithoutAGuardTrapsFailAgain) {
  {
    CZQExpectAsserts guard;
    ZQASSERT(false);
    EXPECT_EQ(guard.Count(), 1);
  }
  // The guard is gone here, so the trap has to be a test failure again.
  EXPECT_NONFATAL_FAILURE(ZQASSERT(false), "Assertion trap");
}

}  // namespace
