// Annunciators deleted from an annunciator list: the tree keeps no item of
// a CPU that is gone. Sample job 4 (ZQ-5190-KR) holds the LCD annunciator
// "Office Annunciator" (CPU 1, with the display frames); a Remote LCD
// Annunciator added beside it shows a list of its own. Deleting the office
// annunciator from that list left the office display's items in the tree,
// and a click on one of its adders showed frames of a CPU that no longer
// exists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwAnnunList.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = IZQTreeSink::Item;
constexpr int kRemoteLcd = 20;  // the CPU type "Remote LCD Annunciator"

struct AnnunDeleteTest : ::testing::Test, CZQShownViewFixture {
  AnnunDeleteTest() { Exec("UPDATE JobVersions SET Status = 0"); }

  // Every item of the tree, depth first.
  std::vector<Item> Items() {
    std::vector<Item> items;
    CZQTreeModel& m = *tree.GetModel();
    std::function<void(Item)> walk = [&](Item parent) {
      for (Item i = m.GetFirstChild(parent); i; i = m.GetNextSibling(i)) {
        items.push_back(i);
        walk(i);
      }
    };
    walk(nullptr);
    return items;
  }
  // Shows the item's list with the correlations pane, as the window does.
  CZQVwBaseList* ShowList(Item item) {
    tree.Select(item);
    auto* list = dynamic_cast<CZQVwBaseList*>(shown.get());
    if (!list) return nullptr;
    pane = std::make_unique<CZQVwCorrs>();
    pane->CreateOffScreen(list->GetNode());
    tree.SetShownList(list);
    list->InitView(pane.get(), nullptr);
    return list;
  }
  std::unique_ptr<CZQVwCorrs> pane;
};

TEST_F(AnnunDeleteTest, AnAnnunciatorDeletedFromAnotherAnnunciatorsListLeavesNoItemInTheTree) {
  Open(4, 1);
  CZQAddAnnunciatorPresenter add(nullptr, kRemoteLcd);
  // The dialog opens on the type asked for, when the product offers it.
  ASSERT_EQ(add.SelectedCPUType(), kRemoteLcd) << "no Remote LCD Annunciator offered";
  add.number = "1";
  ASSERT_TRUE(add.OnAdd()) << Shown();
  doc.RefreshAll();
  const long long remote = Count("SELECT CPUNo FROM CPUConfig WHERE JobID = 4 AND VersionNo = 1 AND CPUType = 20");
  ASSERT_GT(remote, 1);

  // The remote annunciator's list shows the office annunciator alone.
  CZQVwAnnunList* list = nullptr;
  for (Item item : Items()) {
    CZQNodeBase* node = tree.GetModel()->GetNode(item);
    if (node && node->GetCPUNo() == remote && (list = dynamic_cast<CZQVwAnnunList*>(ShowList(item))) != nullptr)
      break;
  }
  ASSERT_NE(list, nullptr) << "no list shows on the remote annunciator's item";
  ASSERT_EQ(list->List().GetRowCount(), 1);
  std::string row;
  for (int c = 0; c < list->List().GetColumnCount(); ++c) row += list->List().GetText(0, c) + " ";
  ASSERT_NE(row.find("Office Annunciator"), std::string::npos) << row;
  const CZQVersionSnapshot others(copy.JobDbPath(), 4, 1, true);
  list->List().GetRow(0).selected = true;
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);  // 282 "Are you sure you want to delete this annunciator?"
  list->DeleteItems();
  tree.SetShownList(nullptr);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 4 AND VersionNo = 1 AND CPUNo = 1"), 0) << Shown();
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 4, 1, true)), std::vector<std::string>{});

  // No item names CPU 1 any more, and every item shows without a trap.
  CZQExpectAsserts traps;
  for (Item item : Items()) {
    CZQNodeBase* node = tree.GetModel()->GetNode(item);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(static_cast<int>(node->GetCPUNo()), 1) << tree.GetModel()->GetText(item);
    if (ShowList(item)) tree.SetShownList(nullptr);
  }
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// The same for LED annunciators (CPU type 17), which the tree shows one item
// each: job 4 given two of them, CPUs 5 and 6, each with a 48 LED frame.
// CPU 6 deleted from the list of CPU 5's item takes its item out of the
// tree; CPU 5's item stays.
TEST_F(AnnunDeleteTest, AnLedAnnunciatorDeletedFromAnotherOnesListLeavesNoItemInTheTree) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (4, 1, 5, 17, 'East Wing'), "
       "(4, 1, 6, 17, 'West Wing')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (4, 1, 5, 0, 6), "
       "(4, 1, 6, 0, 6)");
  Open(4, 1);
  const auto itemOf = [&](int cpu) {
    for (Item item : Items()) {
      CZQNodeBase* node = tree.GetModel()->GetNode(item);
      if (node && node->IsKindOf<CZQNodeLEDAnnun>() && node->GetCPUNo() == cpu) return item;
    }
    return Item{};
  };
  ASSERT_TRUE(itemOf(5) && itemOf(6));
  CZQVwAnnunList* list = dynamic_cast<CZQVwAnnunList*>(ShowList(itemOf(5)));
  ASSERT_NE(list, nullptr);
  int row = -1;
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    for (int c = 0; c < list->List().GetColumnCount(); ++c)
      if (list->List().GetText(r, c) == "West Wing") row = r;
  ASSERT_GE(row, 0);
  list->List().GetRow(row).selected = true;
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);
  list->DeleteItems();
  tree.SetShownList(nullptr);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 4 AND VersionNo = 1 AND CPUNo = 6"), 0) << Shown();
  EXPECT_EQ(itemOf(6), nullptr);
  EXPECT_NE(itemOf(5), nullptr);
  CZQExpectAsserts traps;
  for (Item item : Items()) {
    CZQNodeBase* node = tree.GetModel()->GetNode(item);
    ASSERT_NE(node, nullptr);
    if (node->IsKindOf<CZQNodeLEDAnnun>()) {
      EXPECT_NE(static_cast<int>(node->GetCPUNo()), 6) << tree.GetModel()->GetText(item);
    }
    if (ShowList(item)) tree.SetShownList(nullptr);
  }
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// Sample job 1 (ZQ-6400-KR) as an earlier release could leave it: the
// DL-5000 on CPU 2 holds the frames of its kind, five more DL-5000s stand on
// CPUs 3 to 7 and one on CPU 8, the main display's number. Deleting CPU 2
// from the DL-5000 list moves its frames to the highest other DL-5000 that
// is no main display, CPU 7: the DL-5000 item stays with its adders under
// it, and nothing of CPU 8 changes.
TEST_F(AnnunDeleteTest, ADeletedDl5000sFramesGoToAnotherDl5000NeverToTheMainDisplaysNumber) {
  for (int cpu = 3; cpu <= 8; ++cpu)
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, " + std::to_string(cpu) +
         ", 16, '')");
  Open(1, 1);
  const CZQVersionSnapshot before(copy.JobDbPath(), 1, 1);
  const long long frames = Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2");
  ASSERT_GT(frames, 0);
  CZQVwAnnunList* list = nullptr;
  for (Item item : Items()) {
    CZQNodeBase* node = tree.GetModel()->GetNode(item);
    if (node && node->IsKindOf<CZQNode6400Annun>() && node->GetCPUType() == 16 &&
        (list = dynamic_cast<CZQVwAnnunList*>(ShowList(item))) != nullptr)
      break;
  }
  ASSERT_NE(list, nullptr) << "no DL-5000 list";
  int row = -1;
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    if (list->List().GetText(r, 0) == "2") row = r;
  ASSERT_GE(row, 0);
  list->List().GetRow(row).selected = true;
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);  // 285 "Are you sure you want to delete the selected annunciator(s) ?"
  list->DeleteItems();
  tree.SetShownList(nullptr);

  // CPU 2's rows are CPU 7's now; CPU 2's own row is gone, nothing else changed.
  std::vector<std::string> expected;
  for (const std::string& line : ZQRenumberedRows(before, "CPUNo", 2, 7))
    if (line.rfind("[CPUConfig] +", 0) != 0) expected.push_back(line);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 1, 1)), expected) << Shown();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8"), 0);

  // The DL-5000 item stands with the adders of the CPU it names under it.
  const CZQTreeModel& m = *tree.GetModel();
  int dl5000Adders = 0;
  for (Item item : Items()) {
    const CZQNodeBase* node = m.GetNode(item);
    if (!node || !node->IsKindOf<CZQNodeDispAdder>()) continue;
    const CZQNodeBase* owner = m.GetParent(item) ? m.GetNode(m.GetParent(item)) : nullptr;
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetCPUNo(), node->GetCPUNo()) << m.GetText(item) << " under " << m.GetText(m.GetParent(item));
    if (owner->IsKindOf<CZQNode6400Annun>() && owner->GetCPUNo() == 7) ++dl5000Adders;
  }
  EXPECT_GT(dl5000Adders, 0);
}

}  // namespace
