// Differences mode after a New Version and a delete in it that renumbers the
// circuits after the deleted device: on every correlation page of an item
// whose correlations changed, a device that kept its loop, address and type
// is the same device in both versions, whatever its circuit number now; only
// the deleted device shows as a row of one version. The circuit number of a
// row of one version may be another device's in the other version, so the
// pages pair the rows the merge puts side by side, by what they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Item = IZQTreeSink::Item;

struct CompareRenumberedTest : ::testing::Test, CZQShownViewFixture {
  CompareRenumberedTest() { Exec("UPDATE JobVersions SET Status = 0"); }

  // The first item whose node passes `is`, depth first.
  template <class Pred>
  Item FindItem(Pred is, Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      if (m.GetNode(item) && is(*m.GetNode(item))) return item;
      if (Item found = FindItem(is, item)) return found;
    }
    return nullptr;
  }
  Item LoopItem(int loopNo) {
    return FindItem([loopNo](const CZQNodeBase& n) {
      const auto* loop = dynamic_cast<const CZQNodeLoop*>(&n);
      return loop && loop->GetLoopNo() == loopNo;
    });
  }
  // Shows the item's list with its correlations pane, as the window does.
  CZQVwBaseList* ShowList(Item item) {
    tree.SetShownList(nullptr);
    tree.Select(item);
    auto* list = dynamic_cast<CZQVwBaseList*>(shown.get());
    if (!list) return nullptr;
    pane = std::make_unique<CZQVwCorrs>();
    pane->CreateOffScreen(list->GetNode());
    tree.SetShownList(list);
    list->InitView(pane.get(), nullptr);
    return list;
  }
  static int RowOf(const CZQVwBaseList& list, int column, const std::string& text) {
    for (int r = 0; r < list.List().GetRowCount(); ++r)
      if (list.List().GetText(r, column) == text) return r;
    return -1;
  }
  // The user selects the row alone; the selection timer shows its pages.
  void SelectRow(CZQVwBaseList& list, int row) {
    for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = r == row;
    list.OnTimer(kZQSelectTimer);
  }
  // The rows of the pane's page with the caption: the text of `column` and
  // the compare image of each.
  std::vector<std::string> PageRows(const std::string& caption, int column) {
    std::vector<std::string> rows;
    for (int i = 0; i < pane->GetPageCount(); ++i) {
      CZQPgBase* page = pane->GetPage(i);
      if (!page || page->GetCaption() != caption) continue;
      pane->ActivatePageAt(i);
      const CZQListModel& list = page->List().Model();
      for (int r = 0; r < list.GetRowCount(); ++r)
        rows.push_back(list.GetText(r, column) + " [" + std::to_string(list.GetRow(r).image) + "]");
      return rows;
    }
    ADD_FAILURE() << "no page " << caption;
    return rows;
  }
  // New Version of job 1 version 1, opened.
  void NewVersion(const std::string& why) {
    Open(1, 1);
    shell.newVersion = ZQNewVersionResult{"Ann", why};
    doc.OnNewVersion();
    ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  }
  // The user deletes the row of the text from the list of the item, and
  // answers Yes.
  void DeleteRow(Item item, int column, const std::string& text) {
    CZQVwBaseList* list = ShowList(item);
    ASSERT_NE(list, nullptr);
    const int row = RowOf(*list, column, text);
    ASSERT_GE(row, 0) << text;
    for (int r = 0; r < list->List().GetRowCount(); ++r) list->List().GetRow(r).selected = r == row;
    prompt.Clear();
    prompt.Answer(ZQ_IDYES);
    list->DeleteItems();
    tree.SetShownList(nullptr);
  }
  void DeleteDevice(const std::string& tag) {
    DeleteRow(LoopItem(1), ZQLoopCol::Tag1, tag);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 2 AND Tag = '" + tag + "'"),
              0)
        << Shown();
  }
  // New Version, the device of the tag deleted from loop 1's list in it,
  // and the compare with version 1.
  void DeleteInNewVersionAndCompare(const std::string& tag) {
    NewVersion("Without " + tag);
    DeleteDevice(tag);
    Compare(false);
  }
  // The compare with version 1, identical items shown or not (a compare
  // running is ended first).
  void Compare(bool identical) {
    tree.SetShownList(nullptr);
    if (doc.IsDifferencesMode()) {
      prompt.Answer(ZQ_IDYES);  // 347: end the compare
      doc.OnVersCompare();
      ASSERT_FALSE(doc.IsDifferencesMode());
    }
    ZQCompareOptions options;
    options.same = identical;
    shell.compare = ZQCompareChoice{ZQJobChoice{1, 1}, options};
    doc.OnVersCompare();
    ASSERT_TRUE(doc.IsDifferencesMode());
  }

  std::unique_ptr<CZQVwCorrs> pane;
};

// Output "Signals Floor 3" is activated by the kitchen detector, the
// sprinkler flow, the manual station and pull station 2. The kitchen
// detector (circuits 2 and 3) is deleted in the new version: the others are
// circuits 2, 4 and 12 there, where version 1 has the kitchen detector as
// circuit 2 and the sprinkler flow as circuit 4. The output's "Alarm" page
// shows the kitchen detector as only in version 1, and nothing else (the
// same devices are not shown); with identical items shown, the other three
// show once each, as identical.
TEST_F(CompareRenumberedTest, TheInputsOfAnOutputThatStayedAreTheSameDevices) {
  DeleteInNewVersionAndCompare("Kitchen Photo/Heat");
  EXPECT_EQ(Count("SELECT CktNo FROM InputCircuits WHERE JobID = 1 AND VersionNo = 2 AND Tag = 'Sprinkler Flow'"), 2);
  CZQExpectAsserts traps;
  for (const bool identical : {false, true}) {
    SCOPED_TRACE(identical ? "identical items shown" : "identical items hidden");
    Compare(identical);
    CZQVwBaseList* list = ShowList(LoopItem(0));
    ASSERT_NE(list, nullptr);
    const int row = RowOf(*list, ZQLoopCol::Tag1, "Signals Floor 3");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->List().GetRow(row).image, ZQImgDetails);
    SelectRow(*list, row);
    const std::vector<std::string> expected =
        identical ? std::vector<std::string>{"Manual Station 1 [0]", "Pull Station 2 [0]", "Kitchen Photo/Heat [1]",
                                             "Sprinkler Flow [0]"}
                  : std::vector<std::string>{"Kitchen Photo/Heat [1]"};
    EXPECT_EQ(PageRows("Alarm", 10), expected);
    tree.SetShownList(nullptr);
  }
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// The bypass group "Floor 1 Bypass" holds the lobby and the corridor
// detectors (circuits 0 and 1). The lobby detector is deleted in the new
// version, where the corridor detector is circuit 0: the group's page shows
// the lobby detector as only in version 1, and the corridor detector not at
// all (or once, as identical).
TEST_F(CompareRenumberedTest, TheCircuitsOfAGroupThatStayedAreTheSameDevices) {
  DeleteInNewVersionAndCompare("Lobby Smoke");
  CZQExpectAsserts traps;
  for (const bool identical : {false, true}) {
    SCOPED_TRACE(identical ? "identical items shown" : "identical items hidden");
    Compare(identical);
    CZQVwBaseList* list = ShowList(FindItem([](const CZQNodeBase& n) { return n.IsKindOf<CZQNodeBypGrp>(); }));
    ASSERT_NE(list, nullptr);
    const int row = RowOf(*list, 1, "Floor 1 Bypass");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->List().GetRow(row).image, ZQImgDetails);
    SelectRow(*list, row);
    const std::vector<std::string> expected =
        identical ? std::vector<std::string>{"Lobby Smoke [1]", "Corridor Smoke [0]"}
                  : std::vector<std::string>{"Lobby Smoke [1]"};
    EXPECT_EQ(PageRows("Alarm", 9), expected);
    tree.SetShownList(nullptr);
  }
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// Output zones are renumbered by a delete too. "Evacuation Signals" (zone
// 0, address 1) is deleted in the new version, where "Smoke Control"
// (address 2) becomes zone 0; the lobby detector, one of the inputs of both
// zones, goes too. The zone list shows the evacuation zone as only in
// version 1 and "Smoke Control" as the same zone with other correlations;
// its "Alarm" page compares it with the compared version's "Smoke Control"
// (zone 1 there), not with the zone that has its number: the lobby detector
// shows as only in version 1, the atrium beam not at all.
TEST_F(CompareRenumberedTest, TheOutputZonesThatStayedAreTheSameZones) {
  NewVersion("Without evacuation signals");
  DeleteRow(FindItem([](const CZQNodeBase& n) { return n.IsKindOf<CZQNodeOptZn>(); }), 4, "Evacuation Signals");
  ASSERT_EQ(Count("SELECT CktNo FROM OutputZones WHERE JobID = 1 AND VersionNo = 2 AND Tag = 'Smoke Control'"), 0)
      << Shown();
  DeleteDevice("Lobby Smoke");
  Compare(false);
  CZQExpectAsserts traps;
  CZQVwBaseList* list = ShowList(FindItem([](const CZQNodeBase& n) { return n.IsKindOf<CZQNodeOptZn>(); }));
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    rows.push_back(list->List().GetText(r, 4) + " [" + std::to_string(list->List().GetRow(r).image) + "]");
  EXPECT_EQ(rows, (std::vector<std::string>{"Evacuation Signals [1]", "Smoke Control [3]"}));
  const int row = RowOf(*list, 4, "Smoke Control");
  ASSERT_GE(row, 0);
  SelectRow(*list, row);
  EXPECT_EQ(PageRows("Alarm", 10), (std::vector<std::string>{"Lobby Smoke [1]"}));
  tree.SetShownList(nullptr);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// The lobby detector activates both output zones. In the new version
// "Evacuation Signals" is deleted, so "Smoke Control" is zone 0 there, and
// its Auxiliary Reset flag is cleared. The detector's "Output Zones" page
// shows the evacuation zone as only in version 1, and "Smoke Control" as one
// zone whose flag changed (the pair of rows), not as two zones.
TEST_F(CompareRenumberedTest, TheOutputZonesOfAnInputAreTheZonesAtTheirAddresses) {
  NewVersion("Without evacuation signals");
  DeleteRow(FindItem([](const CZQNodeBase& n) { return n.IsKindOf<CZQNodeOptZn>(); }), 4, "Evacuation Signals");
  ASSERT_EQ(Count("SELECT CktNo FROM OutputZones WHERE JobID = 1 AND VersionNo = 2 AND Tag = 'Smoke Control'"), 0)
      << Shown();
  Exec("UPDATE OutputZones SET AuxReset = 0 WHERE JobID = 1 AND VersionNo = 2 AND Tag = 'Smoke Control'");
  Compare(false);
  CZQExpectAsserts traps;
  CZQVwBaseList* list = ShowList(LoopItem(1));
  ASSERT_NE(list, nullptr);
  const int row = RowOf(*list, ZQLoopCol::Tag1, "Lobby Smoke");
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->List().GetRow(row).image, ZQImgDetails);
  SelectRow(*list, row);
  EXPECT_EQ(PageRows("Output Zones", 4),
            (std::vector<std::string>{"Evacuation Signals [1]", "Smoke Control [5]", "--- [6]"}));
  tree.SetShownList(nullptr);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

}  // namespace
