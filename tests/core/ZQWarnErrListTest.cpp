/*
 * Checks that entries keep their order, that each line feed becomes a space, a trailing one
 * included, and that kinds are counted separately.
 */
#include <gtest/gtest.h>

#include "core/ZQWarnErrList.h"

namespace {

TEST(ZQWarnErrList, KindsCountsAndLineFeeds) {
  CZQWarnErrList list;
  list.Add(0, "first warning");
  list.Add(1, "an error\nover two lines");
  list.Add(0, "second\nwarning\n");
  // A kind other than 0 and 1 raises only the other count, yet its entry is stored with kind 1.
  list.Add(7, "another kind");
  list.Add(0, "third warning");

  EXPECT_EQ(list.GetWarningCount(), 3);
  EXPECT_EQ(list.GetErrorCount(), 1);
  EXPECT_EQ(list.GetOtherCount(), 1);
  ASSERT_EQ(list.GetCount(), 5u);
  const struct {
    int kind;
    const char* text;
  } expected[] = {
      {0, "first warning"}, {1, "an error over two lines"}, {0, "second warning "},
      {1, "another kind"},  {0, "third warning"},
  };
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list.GetEntries()[i].kind, expected[i].kind) << i;
    EXPECT_EQ(list.GetEntries()[i].text, expected[i].text) << i;
  }

  list.Reset();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetWarningCount(), 0);
  EXPECT_EQ(list.GetErrorCount(), 0);
  EXPECT_EQ(list.GetOtherCount(), 0);
}

}  // namespace
