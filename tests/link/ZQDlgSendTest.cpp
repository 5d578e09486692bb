// The weights of the send progress window.
#include <gtest/gtest.h>

#include "link/ZQDlgSend.h"

TEST(DlgSendTest, WeightTables) {
  struct Case {
    int product, id, weight;
  };
  const Case cases[] = {
      {0, 47, 105}, {0, 55, 52}, {0, 33, 1},  {1, 47, 591}, {1, 55, 81}, {2, 47, 105},
      {3, 47, 130}, {3, 55, 81}, {4, 144, 16}, {7, 144, 16}, {5, 47, 1},  {6, 0xFF, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CZQDlgSend::TableWeight(c.product, c.id), c.weight) << c.product << "/" << c.id;
}

TEST(DlgSendTest, RangeKeepsATenthAtTheEnd) {
  CZQDlgSend dlg(1);
  dlg.BeginSend(3);
  // The two tables with 0 as third argument keep their weights of 591 and 81, while the one with
  // 0xFF counts once for each of the 3 nodes, so the total is 591 + 81 + 3 = 675.
  dlg.AddWeight(CZQDlgSend::StructWeight(1, 47, 0, true, 3));
  dlg.AddWeight(CZQDlgSend::StructWeight(1, 55, 0, true, 3));
  EXPECT_EQ(CZQDlgSend::StructWeight(1, 33, 0xFF, true, 3), 3);
  dlg.AddWeight(CZQDlgSend::StructWeight(1, 33, 0xFF, true, 3));
  EXPECT_EQ(dlg.GetTotal(), 675);
  // 675 / 10 is 67 in whole numbers, and 67 * 11 gives 737. By the same sum a total of 1 gives 0.
  EXPECT_EQ(dlg.GetUpper(), 737);

  // Getting never multiplies by nodes; a total below 10 leaves no range.
  CZQDlgSend get(1);
  get.BeginGet();
  get.AddWeight(CZQDlgSend::StructWeight(1, 33, 0xFF, false, 0));
  EXPECT_EQ(get.GetTotal(), 1);
  EXPECT_EQ(get.GetUpper(), 0);
}
