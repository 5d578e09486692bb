// The job tree's node commands on a copy of the job database: the enable
// rules, Add Loop Controllers and Add dialer, pastes of whole nodes with one
// transaction per copy, the adder compatibility check, and the drag rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = IZQTreeSink::Item;

class CTestDialogs : public IZQJobTreeDialogs {
public:
  void RunAddLoopCtrl(CZQNodeBase* root) override { calls.push_back("loop controller"); }
  void RunAddAnnunciator(CZQNodeBase*, uint8_t cpuType) override {
    calls.push_back("annunciator " + std::to_string(cpuType));
  }
  void RunAddDispFrame(CZQNodeBase*, uint8_t cpuType) override { calls.push_back("adder " + std::to_string(cpuType)); }
  std::optional<LoopPasteOptions> RunPasteSpecial(uint8_t cpuNo, uint8_t) override {
    calls.push_back("paste special " + std::to_string(cpuNo));
    return loopOptions;
  }
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t cpuNo) override {
    calls.push_back("paste special display " + std::to_string(cpuNo));
    return displayOptions;
  }
  std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t format, const std::vector<uint32_t>& items, int loopNo,
                                                       bool devices) override {
    calls.push_back("paste special items " + std::to_string(format) + " " + std::to_string(items.size()) + " loop " +
                    std::to_string(loopNo) + (devices ? " devices" : " adders"));
    return loopOptions;
  }
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t format, const std::vector<uint32_t>& keys,
                                                              int startFrame) override {
    calls.push_back("paste special display items " + std::to_string(format) + " " + std::to_string(keys.size()) +
                    " frame " + std::to_string(startFrame));
    return displayOptions;
  }
  std::vector<std::string> calls;
  std::optional<LoopPasteOptions> loopOptions;
  std::optional<DisplayPasteOptions> displayOptions;
};

const ListColumnInfo kItemColumns[] = {{608, 0, 75, 10}};

// The item list a node shows in the upper pane, with rows added straight to it.
class CItemList : public CZQVwBaseList {
public:
  const ListColumnInfo* GetColumns() const override { return kItemColumns; }
  int GetColumnCount() const override { return 1; }
  void AddRow(uint32_t key, bool selected) {
    const int row = List().InsertRow(-1, key, {std::to_string(key)});
    if (selected) List().GetRow(row).selected = true;
  }
};

struct JobTreeCmdsTest : ::testing::Test, CZQJobDocFixture {
  JobTreeCmdsTest() {
    // Sample job 1 has been sent to a panel; here it may be changed.
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
  }

  CZQNodeBase* Node(Item item) { return tree.GetModel()->GetNode(item); }
  // Puts a tree node on the clipboard (format 16), as Copy in the tree does.
  void CopyNode(CZQNodeBase* node) {
    ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(clipboard, ZQ_CF_TREE_NODE, {node->GetId()}, node));
  }

  CTestDialogs dialogs;
  CZQJobTreeCmds cmds{tree, dialogs};
};

TEST_F(JobTreeCmdsTest, EnableRulesOfTheAddCommands) {
  struct Case {
    const char* name;
    int16_t job;
    int16_t version;
    bool diff;
    bool loops, annunciators, dialer;
  };
  const Case cases[] = {
      {"job 3 (no dialer yet)", 3, 1, false, true, true, true},
      {"job 1 has its dialer", 1, 1, false, true, true, false},
      {"differences mode", 3, 1, true, false, false, false},
      {"the scratch job 0", 0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    Open(c.job, c.version);
    ASSERT_EQ(tree.GetJobVersion(false), (SZQJobVersionKey{c.job, c.version})) << c.name;
    if (c.diff) doc.SetSecondaryJob(3, 2);
    EXPECT_EQ(cmds.IsEnabled(ZQ_ID_ADD_LOOP_CONTROLLERS), c.loops) << c.name;
    EXPECT_EQ(cmds.IsEnabled(ZQ_ID_ADD_ANNUNCIATORS), c.annunciators) << c.name;
    EXPECT_EQ(cmds.IsEnabled(ZQ_ID_ADD_DIALER), c.dialer) << c.name;
    if (c.diff) doc.ClearSecondaryJob();
  }
}

TEST_F(JobTreeCmdsTest, AddDisplayAdderNeedsADisplayNode) {
  Open(1, 1);
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));  // job details
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  const Item annun = FindKind<CZQNode6400Annun>();
  ASSERT_NE(annun, nullptr);
  tree.Select(annun);
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER);
  cmds.Run(ZQ_ID_ADD_ANNUNCIATORS);
  // An adder selected: its display CPU's node is the one the dialog gets.
  const Item adder = FindKind<CZQNodeDispAdder>(annun);
  ASSERT_NE(adder, nullptr);
  tree.Select(adder);
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"adder 19", "annunciator 1", "adder 19"}));
}

// The main display that the fire CPU drives has no CPU 8 row: nothing may
// put display frames on CPU 8 (the job would no longer build), nor copy,
// move or delete the display. With a CPU 8 of its own, Add Display Adder
// follows the model's feature as before.
TEST_F(JobTreeCmdsTest, TheMainDisplayOfTheFireCPUTakesNoAdderAndIsNeitherCopiedNorDeleted) {
  const auto frames = [this] { return Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND CPUNo = 8"); };
  Open(1, 1);
  const Item display = FindKind<CZQNode640MainDisplay>();
  const Item annun = FindKind<CZQNode6400Annun>();
  ASSERT_TRUE(display && annun);
  const Item adder = FindKind<CZQNodeDispAdder>(annun);
  ASSERT_NE(adder, nullptr);
  tree.Select(display);
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER);
  EXPECT_FALSE(tree.CanDeleteSelection());
  EXPECT_FALSE(tree.CanCopySelection());
  EXPECT_FALSE(cmds.CanStartDrag(display, true, true));
  // An adder copied or dragged onto it is refused.
  CopyNode(Node(adder));
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_TREE_PASTE_SPECIAL));
  for (bool shift : {false, true}) {
    CZQMemDataObject data;
    ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {Node(adder)->GetId()}, Node(adder)));
    EXPECT_EQ(cmds.GetDragOverEffect(display, data, shift, false), ZQ_DROP_NONE);
  }
  EXPECT_EQ(dialogs.calls, std::vector<std::string>());
  EXPECT_EQ(frames(), 0);

  // A CPU 8 of its own (type 19): the display is that CPU's.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 8, 19, '')");
  Open(1, 1);
  tree.Select(FindKind<CZQNode640MainDisplay>());
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"adder 19"}));
}

TEST_F(JobTreeCmdsTest, AddLoopControllersByProductType) {
  struct Case {
    const char* name;
    std::vector<std::string> setup;
    long long newLoops;
    int loopType;
    int message;  // string id shown, 0: none
  };
  const Case cases[] = {
      {"product 5, system type 6", {}, 2, 8, 0},
      {"product 5, system type 3", {"UPDATE Options SET SystemType = 3 WHERE JobID = 3"}, 2, 1, 0},
      {"product 1",
       {"UPDATE Jobs SET ProductType = 1 WHERE JobID = 3", "UPDATE Options SET SystemType = 0 WHERE JobID = 3",
        "DELETE FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1"},
       2, 4, 0},
      {"product 5, system type 2: refused before any change", {"UPDATE Options SET SystemType = 2 WHERE JobID = 3"}, 0,
       0, -1},
      {"product 6", {"UPDATE Jobs SET ProductType = 6 WHERE JobID = 3"}, 0, 0, 2034},
      {"a version loaded on a panel", {"UPDATE JobVersions SET Status = 1 WHERE JobID = 3"}, 0, 0, 178},
  };
  for (const Case& c : cases) {
    Exec("UPDATE Jobs SET ProductType = 5 WHERE JobID = 3");
    Exec("UPDATE Options SET SystemType = 6 WHERE JobID = 3");
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
    Exec("DELETE FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1 AND LoopNo > 0");
    for (const std::string& sql : c.setup) Exec(sql);
    Open(3, 1);
    prompt.Clear();
    const long long before = Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1");
    cmds.Run(ZQ_ID_ADD_LOOP_CONTROLLERS);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1") - before, c.newLoops)
        << c.name;
    if (c.newLoops > 0) {
      EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 0 AND LoopType = " +
                      std::to_string(c.loopType)),
                2)
          << c.name;
      EXPECT_NE(Find("Loop 1"), nullptr) << c.name;  // the tree shows the new loops  // the tree shows the new loops
    }
    if (c.message > 0) {
      EXPECT_TRUE(prompt.WasShown(c.message)) << c.name;
    } else if (c.message < 0) {
      EXPECT_EQ(prompt.GetShown().size(), 1u) << c.name;
    }
  }
}

TEST_F(JobTreeCmdsTest, AddDialerAsksForEditPermissionAndAddsTheRow) {
  Open(3, 1);
  Exec("UPDATE JobVersions SET Status = 1 WHERE JobID = 3 AND VersionNo = 1");
  doc.SetActiveJob(3, 1);
  cmds.Run(ZQ_ID_ADD_DIALER);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DialerConfig WHERE JobID = 3"), 0);
  EXPECT_TRUE(prompt.WasShown(178));

  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3 AND VersionNo = 1");
  Open(3, 1);
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DIALER));
  cmds.Run(ZQ_ID_ADD_DIALER);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DialerConfig WHERE JobID = 3 AND VersionNo = 1"), 1);
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_ADD_DIALER));
  EXPECT_NE(Find("Dialer"), nullptr);
}

TEST_F(JobTreeCmdsTest, AFailedCopyKeepsTheEarlierCopiesAndTellsHowMany) {
  // A loop controller on CPU 1 and CPUs 2 to 29, so that one CPU number is left.
  for (int cpu = 1; cpu <= 29; ++cpu)
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 1, " + std::to_string(cpu) +
         ", 4, 'LC')");
  Open(3, 1);
  const Item details = tree.GetModel()->GetFirstChild(nullptr);
  CZQNodeLoopCont source(1, false);
  dialogs.loopOptions = LoopPasteOptions{3, 1, 1, 0};
  const int made = cmds.PasteLoopCont(source, *Node(details), ZQ_PASTE_SPECIAL);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 30"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1"), 31);
  ASSERT_TRUE(prompt.WasShown(180));
  EXPECT_EQ(prompt.GetShown().back().text, "1 copies successfully made.");
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"paste special 1"}));

  // Cancelling the paste-special dialog pastes nothing.
  dialogs.loopOptions.reset();
  EXPECT_EQ(cmds.PasteLoopCont(source, *Node(details), ZQ_PASTE_SPECIAL), 0);
}

TEST_F(JobTreeCmdsTest, PasteOfACopiedLoopControllerGoesUnderTheJobDetails) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 1, 1, 4, 'LC')");
  Open(3, 1);
  const Item lc = FindKind<CZQNodeLoopCont>();
  ASSERT_NE(lc, nullptr);
  CopyNode(Node(lc));
  // Any item at or below the job details node takes it.
  tree.Select(tree.GetModel()->GetFirstChild(tree.GetModel()->GetFirstChild(nullptr)));
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUType = 4"), 2);

  // Differences mode disables it.
  doc.SetSecondaryJob(3, 2);
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_TREE_PASTE_SPECIAL));
}

// A pasted loop controller brings copies of its loops whose circuits keep
// every correlation of their originals: the status conditions that drive
// an output and the inputs that drive it.
TEST_F(JobTreeCmdsTest, APastedLoopKeepsTheCorrelationsOfItsOutputs) {
  // Job 3 version 2: the KR loop 1 moves onto a loop controller, CPU 1. Its
  // output "Roller Door" (CktNo 5) is driven by status conditions 8 and 10
  // and by the detector at address 1 of the loop (CktNo 0).
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 2, 1, 4, 'LC')");
  Exec("UPDATE LoopConfig SET CPUNo = 1 WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 1");
  Exec("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (3, 2, 8, 5), (3, 2, 10, 5)");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 3 AND VersionNo = 2 AND IptCkt = 0 AND OptCkt = 5"), 1);
  Open(3, 2);
  CopyNode(Node(FindKind<CZQNodeLoopCont>()));
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_TRUE(prompt.GetShown().empty());

  // The copy: a new controller with one loop holding a copy of the output.
  const std::string newLoop =
      "(SELECT LoopNo FROM LoopConfig WHERE JobID = 3 AND VersionNo = 2 AND CPUNo = "
      "(SELECT MAX(CPUNo) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 2 AND CPUType = 4))";
  ASSERT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 2 AND CPUType = 4"), 2);
  const long long copy = Count("SELECT CktNo FROM OutputCircuits WHERE JobID = 3 AND VersionNo = 2 AND DevType = 2308 "
                               "AND LoopNo = " + newLoop);
  ASSERT_NE(copy, 5);
  const std::string ofCopy = " WHERE JobID = 3 AND VersionNo = 2 AND OptCkt = " + std::to_string(copy);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusCorrs" + ofCopy), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusCorrs" + ofCopy + " AND Status IN (8, 10)"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs" + ofCopy + " AND IptCkt = (SELECT CktNo FROM InputCircuits WHERE "
                  "JobID = 3 AND VersionNo = 2 AND DevAddr = 1 AND LoopNo = " + newLoop + ")"),
            1);
  // The original keeps its own.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 3 AND VersionNo = 2 AND OptCkt = 5"), 2);
}

TEST_F(JobTreeCmdsTest, APasteOfADeletedNodeIsEnabledAndReports323) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 1, 1, 4, 'LC')");
  Open(3, 1);
  CopyNode(Node(FindKind<CZQNodeLoopCont>()));
  Exec("DELETE FROM CPUConfig WHERE JobID = 3 AND VersionNo = 1 AND CPUNo = 1");
  doc.RefreshAll();  // the node is gone with the rebuilt tree
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_TRUE(prompt.WasShown(1323));
}

TEST_F(JobTreeCmdsTest, AnIncompatibleDisplayAdderIsRefusedBeforeAnyChange) {
  Open(1, 1);
  const Item annun = FindKind<CZQNode6400Annun>();
  const Item adderItem = FindKind<CZQNodeDispAdder>(annun);
  ASSERT_NE(adderItem, nullptr);
  auto* adder = dynamic_cast<CZQNodeDispAdder*>(Node(adderItem));
  const long long frames = Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1");
  Exec("DELETE FROM SYSProdAdderTypes WHERE ProductType = 5 AND AdderType = " + std::to_string(adder->GetAdderType()));
  EXPECT_EQ(cmds.PasteDispAdder(*adder, *Node(annun), ZQ_PASTE_COPY), 0);
  EXPECT_TRUE(prompt.WasShown(298));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1"), frames);
}

TEST_F(JobTreeCmdsTest, ACompatibleDisplayAdderIsCopiedOrMoved) {
  // The LCD annunciator (CPU 1, type 19) gets a third adder: a 24 switch frame
  // holding one bypass pair, the kind of item such a frame takes on it. Its
  // 96-LED frame gets a zone switch's LED behind its zone and status LEDs,
  // a kind of item that no frame of such a CPU takes.
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 1, 2, 14)");
  Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Unbypass, Trouble, Tag) VALUES "
       "(1, 1, 29, 60, 0, 2, 'Stair Switch'), (1, 1, 30, 94, 1, 0, 'Stair Bypass'), (1, 1, 31, 95, 0, 2, '')");
  Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 1, 1, 6, 29), "
       "(1, 1, 1, 2, 0, 30), (1, 1, 1, 2, 1, 31)");
  Open(1, 1);
  const auto adderAt = [&](uint8_t firstFrame) {
    CZQTreeModel& m = *tree.GetModel();
    const Item annun = FindKind<CZQNode6400Annun>();
    for (Item item = m.GetFirstChild(annun); item; item = m.GetNextSibling(item))
      if (auto* a = dynamic_cast<CZQNodeDispAdder*>(m.GetNode(item)); a && a->GetFirstFrame() == firstFrame)
        return std::make_pair(a, m.GetNode(annun));
    return std::make_pair(static_cast<CZQNodeDispAdder*>(nullptr), static_cast<CZQNodeBase*>(nullptr));
  };
  const std::string frames = "SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1";
  const std::string leds = "SELECT COUNT(*) FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1";

  // The copy of the 96-LED frame (frame 1) takes its zone and status LEDs
  // and then meets the zone switch's LED: the copy is refused with 320 and
  // rolled back, frame and all.
  auto [ninetySix, annun] = adderAt(1);
  ASSERT_TRUE(ninetySix && annun);
  const long long framesBefore = Count(frames);
  const long long ledsBefore = Count(leds);
  EXPECT_EQ(cmds.PasteDispAdder(*ninetySix, *annun, ZQ_PASTE_COPY), 0);
  EXPECT_TRUE(prompt.WasShown(1000 + ZQERR_FRAME_INCOMPATIBLE));
  EXPECT_EQ(Count(frames), framesBefore);
  EXPECT_EQ(Count(leds), ledsBefore);

  // The 24 switch frame is copied to the end with its bypass pair in new groups.
  auto [bypass, annun1] = adderAt(2);
  ASSERT_TRUE(bypass && annun1);
  EXPECT_EQ(cmds.PasteDispAdder(*bypass, *annun1, ZQ_PASTE_COPY), 1);
  EXPECT_FALSE(prompt.WasShown(298));
  EXPECT_EQ(Count(frames), framesBefore + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup l JOIN LedDefinitions d ON d.JobID = l.JobID AND "
                  "d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 1 AND l.VersionNo = 1 AND "
                  "l.CPUNo = 1 AND l.FrameNo = 3 AND l.LedGrp NOT IN (30, 31) AND "
                  "((l.LedNo = 0 AND d.LedType = 94) OR (l.LedNo = 1 AND d.LedType = 95))"),
            2);

  // A move onto the same display: the copy is added at the end and the
  // source's frame goes, so the later frames move down.
  doc.RefreshAll();
  auto [moved, annun2] = adderAt(2);
  ASSERT_TRUE(moved && annun2);
  const std::string groups = "SELECT COUNT(*) FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1";
  const long long groupsBeforeMove = Count(groups);
  EXPECT_EQ(cmds.PasteDispAdder(*moved, *annun2, ZQ_PASTE_MOVE), 1);
  EXPECT_EQ(Count(frames), framesBefore + 1);
  EXPECT_EQ(Count(frames + " AND FrameNo = 0 AND FrameType = 12"), 1);
  EXPECT_EQ(Count(frames + " AND FrameType = 14"), 2);
  EXPECT_EQ(Count(frames + " AND FrameNo > 3"), 0);
  // The moved pair keeps its groups: the move leaves as many groups as
  // before, every one of them in use.
  EXPECT_EQ(Count(groups), groupsBeforeMove);
  EXPECT_EQ(Count(groups + " AND LedGrp NOT IN (SELECT LedGrp FROM LedLookup WHERE JobID = 1 AND VersionNo = 1)"), 0);
}

TEST_F(JobTreeCmdsTest, DragRulesForTreeNodes) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  Open(1, 1);
  const Item details = tree.GetModel()->GetFirstChild(nullptr);
  const Item lc = FindKind<CZQNodeLoopCont>();
  const Item annun = FindKind<CZQNode6400Annun>();
  const Item summary = Find("Input Summary");
  ASSERT_TRUE(lc && annun && summary);
  // The annunciator's first adder is its base adder, which never moves; its
  // 96-LED frame may.
  const Item base = FindKind<CZQNodeDispAdder>(annun);
  Item adder = nullptr;
  for (Item item = tree.GetModel()->GetFirstChild(annun); item && !adder; item = tree.GetModel()->GetNextSibling(item))
    if (auto* a = dynamic_cast<CZQNodeDispAdder*>(Node(item)); a && !a->IsBaseAdder()) adder = item;
  ASSERT_TRUE(base && adder);
  ASSERT_TRUE(static_cast<CZQNodeDispAdder*>(Node(base))->IsBaseAdder());

  // Depth 1 needs Shift or Ctrl; depth 2 always; nodes that cannot be copied never.
  EXPECT_FALSE(cmds.CanStartDrag(lc, false, false));
  EXPECT_TRUE(cmds.CanStartDrag(lc, false, true));
  EXPECT_TRUE(cmds.CanStartDrag(adder, false, false));
  EXPECT_FALSE(cmds.CanStartDrag(details, true, true));
  EXPECT_FALSE(cmds.CanStartDrag(base, true, true));

  struct Case {
    const char* name;
    Item dragged;
    Item target;
    bool shift, ctrl;
    int effect;
  };
  const Case cases[] = {
      {"loop controller without keys", lc, details, false, false, ZQ_DROP_NONE},
      {"loop controller with Ctrl below job details", lc, annun, false, true, ZQ_PASTE_COPY},
      {"loop controller with Shift", lc, details, true, false, ZQ_DROP_NONE},
      {"loop controller onto a summary item", lc, summary, false, true, ZQ_DROP_NONE},
      {"adder without keys onto a display CPU", adder, annun, false, false, ZQ_PASTE_MOVE},
      {"adder onto its own adder item", adder, adder, false, true, ZQ_PASTE_COPY},
      {"adder with Shift", adder, annun, true, false, ZQ_PASTE_SPECIAL},
      {"adder onto the job details", adder, details, false, false, ZQ_DROP_NONE},
  };
  for (const Case& c : cases) {
    CZQMemDataObject data;
    CZQNodeBase* node = Node(c.dragged);
    ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node));
    EXPECT_EQ(cmds.GetDragOverEffect(c.target, data, c.shift, c.ctrl), c.effect) << c.name;
  }
}

TEST_F(JobTreeCmdsTest, ADropOfANodeCopiesItAndTellsTheSourceNothingWasDropped) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  Open(1, 1);
  CZQNodeBase* lc = Node(FindKind<CZQNodeLoopCont>());
  CZQMemDataObject data;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {lc->GetId()}, lc));
  const Item target = FindKind<CZQNode6400Annun>();
  EXPECT_EQ(cmds.Drop(target, data, ZQ_PASTE_COPY), ZQ_DROP_NONE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 4"), 2);

  // Not into a version on a panel.
  Exec("UPDATE JobVersions SET Status = 1 WHERE JobID = 1 AND VersionNo = 1");
  doc.SetActiveJob(1, 1);
  doc.SetWriteProtected(false);
  EXPECT_EQ(cmds.Drop(target, data, ZQ_PASTE_COPY), ZQ_DROP_NONE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 4"), 2);
}

TEST(DragHover, HoldingStillExpandsMovingOnCancels) {
  CZQDragHover hover;
  EXPECT_TRUE(hover.OnDragOver(10, 20));   // started
  EXPECT_FALSE(hover.OnDragOver(10, 20));  // still running
  EXPECT_TRUE(hover.IsRunning());
  EXPECT_FALSE(hover.OnDragOver(11, 20));  // moved: stopped
  EXPECT_FALSE(hover.IsRunning());
  EXPECT_TRUE(hover.OnDragOver(11, 20));   // the next event starts it again
  EXPECT_EQ(hover.OnTimer(), (std::pair<int, int>{11, 20}));
  EXPECT_FALSE(hover.IsRunning());
}

}  // namespace

TEST_F(JobTreeCmdsTest, PasteSpecialOfListItemsRunsTheTreeDialogs) {
  Open(1, 1);
  struct Case {
    const char* name;
    uint8_t loopType;
    std::optional<LoopPasteOptions> answer;
    const char* call;
  };
  const LoopPasteOptions three{3, 1, 0, 0};
  const Case cases[] = {
      {"devices of an addressable loop, cancelled", 8, std::nullopt, "paste special items 1 2 loop 1 devices"},
      {"adder entries of a hardwired loop", 5, three, "paste special items 1 2 loop 1 adders"},
      {"adder entries of the base loop", 0, three, "paste special items 1 2 loop 1 adders"},
  };
  for (const Case& c : cases) {
    dialogs.calls.clear();
    dialogs.loopOptions = c.answer;
    LoopPasteOptions options;
    EXPECT_EQ(tree.AskLoopPasteSpecial(ZQ_CF_LOOP_CIRCUITS, {7, 9}, 1, c.loopType, options), c.answer.has_value())
        << c.name;
    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{c.call})) << c.name;
    if (c.answer) {
      EXPECT_EQ(options.copies, 3) << c.name;
    }
  }

  dialogs.calls.clear();
  dialogs.displayOptions = DisplayPasteOptions{2, 0, 1};
  DisplayPasteOptions display;
  ASSERT_TRUE(tree.AskDisplayPasteSpecial(ZQ_CF_DISPLAY_ITEMS, {1, 2, 3}, 4, display));
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"paste special display items 2 3 frame 4"}));
  EXPECT_EQ(display.copies, 2);
  EXPECT_EQ(display.referenceCopy, 1);
  dialogs.displayOptions.reset();
  EXPECT_FALSE(tree.AskDisplayPasteSpecial(ZQ_CF_DISPLAY_ITEMS, {1}, 4, display));

  // Without the tree's dialogs (no windows) Paste Special is cancelled.
  tree.SetDialogs(nullptr);
  dialogs.calls.clear();
  dialogs.loopOptions = three;
  LoopPasteOptions options;
  EXPECT_FALSE(tree.AskLoopPasteSpecial(ZQ_CF_LOOP_CIRCUITS, {7}, 1, 8, options));
  EXPECT_TRUE(dialogs.calls.empty());
  tree.SetDialogs(&dialogs);
}

TEST_F(JobTreeCmdsTest, CorrelationPasteGoesToThePaneOfTheShownList) {
  Open(1, 1);
  const Item annunItem = FindKind<CZQNode6400Annun>();
  const Item adderItem = FindKind<CZQNodeDispAdder>(annunItem);
  ASSERT_TRUE(annunItem && adderItem);
  auto* adder = static_cast<CZQNodeDispAdder*>(Node(adderItem));
  CZQNodeBase* annun = Node(annunItem);
  const std::vector<uint32_t> keys = {0x11, 0x12};

  CItemList list;
  list.SetNode(adder);
  list.AddRow(40, false);
  list.AddRow(41, true);
  list.AddRow(42, true);
  CZQFakeCorrsPane pane;
  list.SetCorrsPane(&pane);

  // Nothing is shown for the adder yet.
  tree.Select(adderItem);
  EXPECT_EQ(tree.GetSelectedItemKey(*adder), -1);
  EXPECT_EQ(tree.PasteCorrelations(*adder, keys), ZQ_CORRPASTE_NOT_SHOWN);

  tree.SetShownList(&list);
  // While the list is being set up the paste does nothing.
  EXPECT_EQ(tree.PasteCorrelations(*adder, keys), ZQ_CORRPASTE_BUSY);
  list.OnInitialUpdate();

  struct Case {
    const char* name;
    CZQNodeBase* node;
    bool valid;
    int64_t key;
    EZQCorrPaste result;
  };
  const Case cases[] = {
      {"the selected adder, pane takes the selection", adder, true, 41, ZQ_CORRPASTE_DONE},
      {"the selected adder, pane refuses the selection", adder, false, 41, ZQ_CORRPASTE_REFUSED},
      {"a node that is not the selection", annun, true, -1, ZQ_CORRPASTE_NOT_SHOWN},
  };
  for (const Case& c : cases) {
    pane.valid = c.valid;
    pane.pasted.clear();
    EXPECT_EQ(tree.GetSelectedItemKey(*c.node), c.key) << c.name;
    EXPECT_EQ(tree.PasteCorrelations(*c.node, keys), c.result) << c.name;
    EXPECT_EQ(pane.pasted, c.result == ZQ_CORRPASTE_DONE ? keys : std::vector<uint32_t>{}) << c.name;
  }

  // The adder's own paste of copied correlations reaches the pane; once the
  // list is no longer shown it tells the user the target does not fit (422).
  pane.valid = true;
  pane.pasted.clear();
  adder->PasteData(ZQ_CF_CORRELATIONS, keys, ZQ_PASTE_COPY, -1);
  EXPECT_EQ(pane.pasted, keys);
  EXPECT_FALSE(prompt.WasShown(422));
  tree.SetShownList(nullptr);
  adder->PasteData(ZQ_CF_CORRELATIONS, keys, ZQ_PASTE_COPY, -1);
  EXPECT_TRUE(prompt.WasShown(422));

  // A list with no selected row gives no target key.
  CItemList unselected;
  unselected.SetNode(adder);
  unselected.AddRow(40, false);
  tree.SetShownList(&unselected);
  EXPECT_EQ(tree.GetSelectedItemKey(*adder), -1);
  // A rebuild forgets the list with the nodes.
  doc.RefreshAll();
  EXPECT_EQ(tree.GetShownList(), nullptr);
}

namespace {

// The tree's items, each with its depth, the class of its node and its CPU,
// in the order a fresh build gives the version's CPUs (sorted: an add shows
// the new items where its walk puts them).
std::vector<std::string> SortedItems(const CZQTreeModel& tree) {
  std::vector<std::string> out;
  std::function<void(IZQTreeSink::Item, int)> walk = [&](IZQTreeSink::Item parent, int depth) {
    for (IZQTreeSink::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
      const CZQNodeBase* n = tree.GetNode(item);
      out.push_back(std::to_string(depth) + " " + tree.GetText(item) + " CPU " + std::to_string(n ? n->GetCPUNo() : -1) +
                    " " + (n ? typeid(*n).name() : ""));
      walk(item, depth + 1);
    }
  };
  walk(nullptr, 0);
  std::sort(out.begin(), out.end());
  return out;
}

struct AnnunciatorAtCpu8Test : JobTreeCmdsTest {
  // The tree as a fresh build of the open version shows it.
  std::vector<std::string> FreshBuild() {
    CZQJobDoc other(&shell);
    CZQMemDataObject otherClipboard;
    CZQJobNodeTree fresh(other, &otherClipboard);
    other.SetActiveJob(1, 1);
    other.RefreshAll();
    std::vector<std::string> items = SortedItems(*fresh.GetModel());
    // The open job of the application is the fixture's document's again.
    doc.SetActiveJob(1, 1);
    doc.SetWriteProtected(false);
    return items;
  }
  void AddSixBesideTheMainDisplay(uint8_t type);
  void ShowDisplayCpu8(int type, int frameType);
  // Every display adder's item stands under the item of its own CPU.
  void ExpectAddersUnderTheirCpus() {
    const CZQTreeModel& m = *tree.GetModel();
    std::function<void(Item)> walk = [&](Item parent) {
      for (Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
        const CZQNodeBase* node = m.GetNode(item);
        if (node && node->IsKindOf<CZQNodeDispAdder>()) {
          const CZQNodeBase* owner = parent ? m.GetNode(parent) : nullptr;
          ASSERT_NE(owner, nullptr) << m.GetText(item);
          EXPECT_EQ(owner->GetCPUNo(), node->GetCPUNo())
              << m.GetText(item) << " of CPU " << int{node->GetCPUNo()} << " under " << m.GetText(parent);
        }
        walk(item);
      }
    };
    walk(nullptr);
  }
};

// Sample job 1 (ZQ-6400-KR) holds annunciators on CPUs 1 (LCD) and 2
// (DL-5000); its main display is driven by the fire CPU and keeps its rows
// (passcodes, messages) under CPU 8 without a CPU row. Add Annunciators of
// six with the main display selected adds five, CPUs 3 to 7, and refuses the
// sixth with message 339 (the limit counts the main display among the eight
// annunciators of the panel): no CPU takes number 8, the main display stays
// in the tree with its rows, and nothing outside the new CPUs changes.
void AnnunciatorAtCpu8Test::AddSixBesideTheMainDisplay(uint8_t type) {
  Open(1, 1);
  const CZQVersionSnapshot before(copy.JobDbPath(), 1, 1);
  const Item display = FindKind<CZQNode640MainDisplay>();
  ASSERT_NE(display, nullptr);
  tree.Select(display);
  prompt.Clear();
  CZQAddAnnunciatorPresenter add(Node(tree.GetModel()->GetFirstChild(nullptr)), type);
  add.number = "6";
  int added = 0;
  ASSERT_TRUE(add.OnAdd(nullptr, &added));
  EXPECT_EQ(added, 5);
  EXPECT_NE(Shown().find("Maximum 8 Annuniciators"), std::string::npos) << Shown();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo BETWEEN 3 AND 7 "
                  "AND CPUType = " + std::to_string(type)),
            5);
  // Only rows of the new CPUs were added.
  for (const std::string& line : before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 1, 1))) {
    const size_t at = line.find("CPUNo=");
    const int cpu = at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
    EXPECT_TRUE(line.find("] + ") != std::string::npos && cpu >= 3 && cpu <= 7) << line;
  }
  const Item shown = FindKind<CZQNode640MainDisplay>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(tree.GetModel()->GetText(shown), "Main Display");
  EXPECT_EQ(SortedItems(*tree.GetModel()), FreshBuild());
}

TEST_F(AnnunciatorAtCpu8Test, TheDl5000ThatWouldTakeTheMainDisplaysNumberIsRefused) { AddSixBesideTheMainDisplay(16); }
TEST_F(AnnunciatorAtCpu8Test, TheLcdAnnunciatorThatWouldTakeTheMainDisplaysNumberIsRefused) {
  AddSixBesideTheMainDisplay(19);
}

// A display CPU 8 that a version brings from elsewhere (an import, an older
// release) holds the main display's number: its item is the main display,
// and its adders stand under it, not under the item of the CPU before it.
// An LCD annunciator there is such a display; a DL-5000 or an unknown
// display there shows as the main display too.
void AnnunciatorAtCpu8Test::ShowDisplayCpu8(int type, int frameType) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 8, " + std::to_string(type) +
       ", 'Display')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 8, 0, " +
       std::to_string(frameType) + ")");
  Open(1, 1);
  const Item display = FindKind<CZQNode640MainDisplay>();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Node(display)->GetCPUNo(), 8);
  EXPECT_EQ(Node(display)->GetCPUType(), type);
  const Item adder = FindKind<CZQNodeDispAdder>(display);
  ASSERT_NE(adder, nullptr) << "CPU 8's adder is not under the main display";
  EXPECT_EQ(Node(adder)->GetCPUNo(), 8);
  ExpectAddersUnderTheirCpus();
  EXPECT_EQ(SortedItems(*tree.GetModel()), FreshBuild());
  // Add Display Adder on it adds to CPU 8.
  tree.Select(display);
  EXPECT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  cmds.Run(ZQ_ID_ADD_DISPLAY_ADDER);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"adder " + std::to_string(type)}));
}

// A CPU of a type the tree shows no item for (a ZQ-640 remote annunciator,
// type 18) whose frames an import brought: its adders are not shown under
// the item of the CPU before it (the DL-5000 of CPU 2), nor anywhere else.
TEST_F(AnnunciatorAtCpu8Test, TheAddersOfACpuWithoutAnItemStandUnderNoOtherCpu) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 18, 'Remote')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 3, 0, 13)");
  Open(1, 1);
  ExpectAddersUnderTheirCpus();
  EXPECT_EQ(SortedItems(*tree.GetModel()), FreshBuild());
  const Item dl5000 = FindKind<CZQNode6400Annun>();
  ASSERT_NE(dl5000, nullptr);
}

TEST_F(AnnunciatorAtCpu8Test, ADl5000OnCpu8IsTheMainDisplayWithItsOwnAdders) { ShowDisplayCpu8(16, 4); }
TEST_F(AnnunciatorAtCpu8Test, AnLcdAnnunciatorOnCpu8IsTheMainDisplayWithItsOwnAdders) { ShowDisplayCpu8(19, 12); }
TEST_F(AnnunciatorAtCpu8Test, AnUnknownDisplayOnCpu8IsTheMainDisplayWithItsOwnAdders) { ShowDisplayCpu8(255, 13); }

}  // namespace
