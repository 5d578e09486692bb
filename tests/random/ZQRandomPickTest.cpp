// The random user's choice of a tree item with a preference (an item its
// command has something to work on): a choice not made yet is made among the
// items preferred, or among all where none is; a choice a step list holds is
// taken as it stands, so that the list replays as it was recorded.
#include <gtest/gtest.h>

#include <string>

#include "jobmodel/ZQNodeLoop.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

using Item = CZQRandomUser::Item;

class RandomPick : public ::testing::Test {
protected:
  void SetUp() override {
    SZQStep open;
    open.verb = "open";
    open.Set("job", "2 Maple Street Clinic");
    open.Set("version", "1");
    ZQRunStepNow(u, open);
    ASSERT_TRUE(u.doc.IsJobOpen());
  }

  bool IsLoop(Item i) const { return dynamic_cast<CZQNodeLoop*>(u.NodeOf(i)) != nullptr; }

  CZQRandomUser u;
};

TEST_F(RandomPick, AChoiceNotMadeYetTakesAPreferredItem) {
  int loops = 0;
  for (Item i : u.Items()) loops += IsLoop(i) ? 1 : 0;
  ASSERT_GT(loops, 1);
  for (const char* drawn : {"#0", "#1", "#7", "#4242"}) {
    SZQStep s;
    s.Set("item", drawn);
    const Item item = u.PickItemPreferring(s, "item", nullptr, [&](Item i) { return IsLoop(i); });
    ASSERT_TRUE(item) << drawn;
    EXPECT_TRUE(IsLoop(item)) << drawn << ": " << u.PathOf(item);
    EXPECT_EQ(s.Get("item"), u.PathOf(item)) << drawn;
  }
}

TEST_F(RandomPick, WithNothingPreferredTheChoiceIsThatOfEveryItem) {
  SZQStep preferred, plain;
  preferred.Set("item", "#5");
  plain.Set("item", "#5");
  const Item item = u.PickItemPreferring(preferred, "item", nullptr, [](Item) { return false; });
  EXPECT_EQ(item, u.PickItem(plain, "item"));
  EXPECT_EQ(preferred.Get("item"), plain.Get("item"));
}

TEST_F(RandomPick, AChoiceTheStepListHoldsReplaysAsItStands) {
  Item other = nullptr;
  for (Item i : u.Items())
    if (!IsLoop(i) && !other) other = i;
  ASSERT_TRUE(other);
  SZQStep s;
  s.Set("item", u.PathOf(other));
  EXPECT_EQ(u.PickItemPreferring(s, "item", nullptr, [&](Item i) { return IsLoop(i); }), other);
  EXPECT_EQ(s.Get("item"), u.PathOf(other));
}

}  // namespace
