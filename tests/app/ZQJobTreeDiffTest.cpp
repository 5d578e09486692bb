// The job tree in differences mode and its updates, on a copy of the job
// database: the open and the compared version merged with their images,
// items of one version alone in their sorted places, the children of items
// found only in the compared version, changed nodes and collapsed items, the
// build's progress window and its Cancel, and the item chosen after a hint-3
// removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQJobDocFixture.h"

namespace {

using Lines = std::vector<std::string>;
using Item = IZQTreeSink::Item;

// The tree with images and, for items whose children are hidden, a "-".
void DumpItems(const CZQTreeModel& tree, Item parent, int depth, Lines& out) {
  for (Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    const bool collapsed = tree.GetFirstChild(item) && !tree.IsExpanded(item);
    out.push_back(std::string(2 * static_cast<size_t>(depth), ' ') + tree.GetText(item) + " [" +
                  std::to_string(tree.GetImage(item)) + "]" + (collapsed ? " -" : ""));
    DumpItems(tree, item, depth + 1, out);
  }
}

// A progress window that records its texts; Cancel is pressed when a text
// holds `cancelAt`.
struct SProgressLog {
  std::vector<std::string> texts;
  std::string cancelAt = "\x01";
  int open = 0;
};

class CLogProgress : public IZQProgressWindow {
public:
  explicit CLogProgress(SProgressLog& log) : m_log(log) { ++m_log.open; }
  ~CLogProgress() override { --m_log.open; }
  void Start(const std::string& text, int lower, int upper, int, bool) override {
    m_log.texts.push_back("Start " + text + " " + std::to_string(lower) + ".." + std::to_string(upper));
  }
  void SetText(const std::string& text) override { m_log.texts.push_back(text); }
  void SetPos(int) override {}
  void StepIt(int) override {}
  bool PumpAndCheckCancel() override {
    return !m_log.texts.empty() && m_log.texts.back().find(m_log.cancelAt) != std::string::npos;
  }

private:
  SProgressLog& m_log;
};

class CLogFactory : public IZQWindowFactory {
public:
  explicit CLogFactory(SProgressLog& log) : m_log(log) {}
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow*) override {
    return std::make_unique<CLogProgress>(m_log);
  }
  bool ShowsProgressWithoutParent() const override { return true; }

private:
  SProgressLog& m_log;
};

struct JobTreeDiffTest : ::testing::Test, CZQJobDocFixture {
  JobTreeDiffTest() { theApp.SetWindowFactory(&factory); }
  ~JobTreeDiffTest() override { theApp.SetWindowFactory(nullptr); }

  void Compare(int16_t job, int16_t version, int16_t otherJob, int16_t otherVersion) {
    doc.SetActiveJob(job, version);
    doc.SetSecondaryJob(otherJob, otherVersion);
    ASSERT_TRUE(doc.IsDifferencesMode());
    doc.RefreshAll();
  }
  Lines Dump() {
    Lines out;
    if (tree.GetModel()) DumpItems(*tree.GetModel(), nullptr, 0, out);
    return out;
  }

  SProgressLog log;
  CLogFactory factory{log};
};

TEST_F(JobTreeDiffTest, ItemsOfOneVersionTakeTheirSortedPlacesWithTheirImages) {
  // Open 3/1: loops 0, 2 and 3; compared 3/2: loops 0, 1 and 2, and a loop
  // controller with two loops that the open version lacks.
  Exec("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES "
       "(3, 1, 2, 1, 0, 0), (3, 1, 3, 1, 0, 0)");
  Exec("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES (3, 2, 1, 2, 'East')");
  Exec("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) VALUES "
       "(3, 2, 5, 8, 1, 1), (3, 2, 6, 8, 1, 1)");
  Compare(3, 1, 3, 2);
  const Lines dump = Dump();
  const Lines expected = {"Job Details: ZQ-6400-KR [4]",
                          "  Base I/O [4]",
                          "    Loop 0  (Hardwired) [4]",
                          "    Loop 1 [1]",
                          "    Loop 2 [4]",
                          "    Loop 3 [2]",
                          "  Bypass Groups [4]",
                          "  Output Zone [4]",
                          "  Main Display [4]",
                          "Common System Status [4]",
                          "Input Summary [4]",
                          "Output Summary [4]"};
  // The loop controller found only in the compared version brings its loops,
  // all with image 1, wherever its CPU sorts among the root's children.
  Lines withoutController;
  Lines controller;
  for (const std::string& line : dump) {
    if (line.find("East") != std::string::npos || line.find("Loop 5") != std::string::npos ||
        line.find("Loop 6") != std::string::npos)
      controller.push_back(line);
    else
      withoutController.push_back(line);
  }
  EXPECT_EQ(withoutController, expected);
  ASSERT_EQ(controller.size(), 3u);
  EXPECT_NE(controller[0].find("East [1]"), std::string::npos) << controller[0];
  EXPECT_EQ(controller[0].rfind("  ", 0), 0u);
  EXPECT_EQ(controller[1], "    Loop 5 [1]");
  EXPECT_EQ(controller[2], "    Loop 6 [1]");

  // Every node of the compared version lives on: as a partner of an open
  // node, or under an item of its own, marked secondary.
  CZQTreeModel& m = *tree.GetModel();
  CZQNodeBase* loop0 = m.GetNode(Find("Loop 0  (Hardwired)"));
  ASSERT_NE(loop0->GetPartner(), nullptr);
  EXPECT_TRUE(loop0->GetPartner()->IsSecondary());
  EXPECT_FALSE(loop0->IsSecondary());
  EXPECT_TRUE(m.GetNode(Find("Loop 1"))->IsSecondary());
  EXPECT_EQ(m.GetNode(Find("Loop 3"))->GetPartner(), nullptr);
  EXPECT_EQ(m.GetNode(Find("Loop 1"))->GetJobInfo(), (SZQJobVersionKey{3, 2}));
  EXPECT_NE(m.GetNode(m.GetFirstChild(nullptr))->GetPartner(), nullptr);
  // Items with a changed child stay open; the root is selected.
  EXPECT_TRUE(m.IsExpanded(Find("Base I/O")));
  EXPECT_EQ(tree.GetSelection(), m.GetFirstChild(nullptr));
  EXPECT_TRUE(tree.IsBuilt());
}

TEST_F(JobTreeDiffTest, AnItemWhosePartnerHasNoChildrenTakesTheComparedChildren) {
  Exec("DELETE FROM [LoopConfig] WHERE [JobID] = 3 AND [VersionNo] = 1");
  Compare(3, 1, 3, 2);
  const Lines dump = Dump();
  const Lines expected = {"  Base I/O [4]", "    Loop 0  (Hardwired) [1]", "    Loop 1 [1]", "    Loop 2 [1]"};
  ASSERT_GE(dump.size(), 5u);
  EXPECT_EQ(Lines(dump.begin() + 1, dump.begin() + 5), expected);
}

TEST_F(JobTreeDiffTest, ChangedNodesShowImage3AndUnchangedBranchesCollapse) {
  // The views that show the nodes count the differences; here the loop 1
  // view finds two.
  std::vector<std::string> shown;
  tree.m_showView = [&](CZQNodeBase& node, CZQDlgAbort* progress) {
    EXPECT_NE(progress, nullptr);  // every node is shown during the build
    shown.push_back(tree.GetModel()->GetText(tree.FindItem(&node)));
    if (shown.back() == "Loop 1") node.SetDiffCount(2);
  };
  Compare(3, 2, 3, 2);
  EXPECT_EQ(Dump(), (Lines{"Job Details: ZQ-6400-KR [4]", "  Base I/O [4]", "    Loop 0  (Hardwired) [4]",
                           "    Loop 1 [3]", "    Loop 2 [4]", "  Bypass Groups [4]", "  Output Zone [4]",
                           "  Main Display [4]", "Common System Status [4]", "Input Summary [4]",
                           "Output Summary [4]"}));
  // Children first, then their parent; the summary nodes too.
  EXPECT_EQ(shown.front(), "Loop 0  (Hardwired)");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Output Summary"), shown.end());
  // The root selected after the build shows its views once more, without progress.
  shown.clear();
  tree.m_showView = [&](CZQNodeBase& node, CZQDlgAbort*) {
    shown.push_back(tree.GetModel()->GetText(tree.FindItem(&node)));
  };
  tree.Select(Find("Loop 2"));
  EXPECT_EQ(shown, (Lines{"Loop 2"}));

  // Without differences every branch is collapsed.
  tree.m_showView = nullptr;
  doc.RefreshAll();
  EXPECT_EQ(Dump()[1], "  Base I/O [4] -");
}

// The main display that a fire CPU without a CPU 8 sends is one item in
// differences mode: in both versions image 4 with its partner, in one of
// them alone the image of that version, after the CPUs' items.
TEST_F(JobTreeDiffTest, TheMainDisplayOfAVersionWithAndOneWithoutItsRow) {
  Exec("DELETE FROM [DisplayConfig] WHERE [JobID] = 3 AND [VersionNo] = 1 AND [CPUNo] = 8");
  struct Case {
    int16_t open, compared;
    const char* display;
    bool secondary;
  } cases[] = {{2, 1, "  Main Display [2]", false}, {1, 2, "  Main Display [1]", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    Compare(3, c.open, 3, c.compared);
    const Lines dump = Dump();
    const auto display = std::find(dump.begin(), dump.end(), c.display);
    ASSERT_NE(display, dump.end()) << ::testing::PrintToString(dump);
    EXPECT_EQ(*(display - 1), "  Output Zone [4]");
    EXPECT_EQ(*(display + 1), "Common System Status [4]");
    CZQNodeBase* node = tree.GetModel()->GetNode(Find("Main Display"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsKindOf<CZQNode640MainDisplay>());
    EXPECT_EQ(node->IsSecondary(), c.secondary);
    EXPECT_EQ(node->GetPartner(), nullptr);
    EXPECT_EQ(node->GetJobInfo(), (SZQJobVersionKey{3, c.secondary ? c.compared : c.open}));
  }
  // Both with the row: one item of both versions.
  Compare(2, 1, 4, 1);
  CZQNodeBase* both = tree.GetModel()->GetNode(Find("Main Display"));
  ASSERT_NE(both, nullptr);
  EXPECT_FALSE(both->IsSecondary());
  ASSERT_NE(both->GetPartner(), nullptr);
  EXPECT_EQ(both->GetPartner()->GetJobInfo(), (SZQJobVersionKey{4, 1}));
  const Lines dump = Dump();
  EXPECT_EQ(std::count_if(dump.begin(), dump.end(),
                          [](const std::string& line) { return line.find("Main Display") != std::string::npos; }),
            1);
}

TEST_F(JobTreeDiffTest, TheBuildShowsItsProgressAndCancelEmptiesTheTree) {
  Compare(3, 2, 3, 1);
  ASSERT_FALSE(log.texts.empty());
  // Range: the CPU rows of the open version plus 3; then a text per item.
  EXPECT_EQ(log.texts.front(), "Start Processing  0..4");
  EXPECT_NE(std::find(log.texts.begin(), log.texts.end(), "Processing Loop 2"), log.texts.end());
  EXPECT_NE(std::find(log.texts.begin(), log.texts.end(), "Processing Input Summary"), log.texts.end());
  EXPECT_EQ(log.open, 0);

  // Cancel while the loops are shown: code 3 reaches the caller of the
  // update, the tree is empty and the progress window closed.
  log.texts.clear();
  log.cancelAt = "Loop 1";
  try {
    doc.RefreshAll();
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), ZQERR_ABORTED);
  }
  EXPECT_EQ(tree.GetModel(), nullptr);
  EXPECT_EQ(doc.GetRootNode(), nullptr);
  EXPECT_EQ(tree.GetTreeSelection(), nullptr);
  EXPECT_FALSE(tree.IsBuilt());
  EXPECT_EQ(log.open, 0);
}

TEST_F(JobTreeDiffTest, EveryHintRebuildsBothTreesInDifferencesMode) {
  Compare(3, 2, 3, 1);
  CZQNodeBase* loop1 = tree.GetModel()->GetNode(Find("Loop 1"));
  ASSERT_NE(loop1, nullptr);
  for (long hint : {ZQ_HINT_NODE_CHANGED, ZQ_HINT_NODE_REMOVED, ZQ_HINT_NODE_REWALK}) {
    tree.UpdateAllViews(hint, tree.GetModel()->GetNode(Find("Loop 1")));
    EXPECT_EQ(Dump()[3], "    Loop 1 [2]") << hint;
  }
  (void)loop1;
  // Delete is refused in differences mode.
  tree.Select(Find("Loop 1"));
  EXPECT_FALSE(tree.CanDeleteSelection());
}

// ---------------------------------------------------------------- normal mode

struct JobTreeHintTest : JobTreeDiffTest {
  JobTreeHintTest() {
    doc.SetActiveJob(2, 1);
    doc.RefreshAll();
  }
};

TEST_F(JobTreeHintTest, Hint3SelectsTheNextThenThePreviousSiblingThenTheParent) {
  struct Case {
    const char* removed;
    const char* selected;
  };
  // Loop 0 has a next sibling; the last child takes its previous sibling;
  // an only child its parent.
  for (const Case& c : {Case{"Bypass Groups", "Output Zone"}, Case{"Loop 1", "Loop 0  (Hardwired)"},
                        Case{"Loop 0  (Hardwired)", "Base I/O"}}) {
    std::vector<std::string> shown;
    tree.m_showView = [&](CZQNodeBase& node, CZQDlgAbort*) {
      shown.push_back(tree.GetModel()->GetText(tree.FindItem(&node)));
    };
    tree.Select(Find("Dialer"));
    tree.UpdateAllViews(ZQ_HINT_NODE_REMOVED, tree.GetModel()->GetNode(Find(c.removed)));
    EXPECT_EQ(Find(c.removed), nullptr) << c.removed;
    EXPECT_EQ(tree.GetModel()->GetText(tree.GetSelection()), c.selected) << c.removed;
    EXPECT_EQ(shown, (Lines{"Dialer", c.selected})) << c.removed;
  }
}

TEST_F(JobTreeHintTest, PathsDepthsAncestorsAndTheDeleteRule) {
  const Item remote = Find("96 LED Frame");
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(tree.GetItemPath(remote), "Job Details: ZQ-5190-KR / DLM-6400 / 96 LED Frame");
  EXPECT_EQ(tree.GetItemDepth(remote), 2);
  EXPECT_EQ(tree.GetItemDepth(tree.GetModel()->GetFirstChild(nullptr)), 0);
  CZQNodeBase* node = tree.GetModel()->GetNode(remote);
  CZQNodeBase* annun = tree.GetModel()->GetNode(Find("DLM-6400"));
  EXPECT_EQ(tree.FindAncestorOfClass<CZQNodeBase>(node), node);
  EXPECT_EQ(tree.FindAncestorOfClass<CZQNodeCktList>(node), nullptr);
  EXPECT_EQ(static_cast<CZQNodeBase*>(tree.FindAncestorOfClass<CZQNode6400Annun>(node)), annun);

  // The loop controller may go; the base frame's item and a node that
  // cannot be deleted may not.
  Exec("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType], [Tag]) VALUES (2, 1, 20, 2, 'East')");
  doc.RefreshAll();
  Item controller = nullptr;
  for (Item item = tree.GetModel()->GetFirstChild(tree.GetModel()->GetFirstChild(nullptr)); item;
       item = tree.GetModel()->GetNextSibling(item))
    if (tree.GetModel()->GetText(item).find("East") != std::string::npos) controller = item;
  ASSERT_NE(controller, nullptr);
  tree.Select(controller);
  EXPECT_TRUE(tree.CanDeleteSelection());
  tree.Select(Find("Base Control/Annun."));
  EXPECT_FALSE(tree.CanDeleteSelection());
  tree.Select(Find("DLM-6400"));
  EXPECT_FALSE(tree.CanDeleteSelection());
  tree.Select(nullptr);
  EXPECT_FALSE(tree.CanDeleteSelection());
}

TEST_F(JobTreeHintTest, Hint1ReKeysLoopsAfterARenumberAndHint4AddsNewParts) {
  // Loop 1 of the base panel becomes loop 4: the item keeps its place and
  // takes the new number.
  Exec("UPDATE [LoopConfig] SET [LoopNo] = 4 WHERE [JobID] = 2 AND [VersionNo] = 1 AND [LoopNo] = 1");
  tree.UpdateAllViews(ZQ_HINT_NODE_CHANGED, nullptr);
  const Item loop = Find("Loop 4");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(static_cast<CZQNodeLoop*>(tree.GetModel()->GetNode(loop))->GetLoopNo(), 4);
  EXPECT_TRUE(tree.IsBuilt());

  // A new loop below the base panel: hint 4 adds it in sorted place.
  Exec("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo], [APStartAddr]) "
       "VALUES (2, 1, 2, 1, 0, 0)");
  tree.Select(loop);
  tree.UpdateAllViews(ZQ_HINT_NODE_REWALK, tree.GetModel()->GetNode(Find("Base I/O")));
  ASSERT_NE(Find("Loop 2"), nullptr);
  EXPECT_EQ(tree.GetModel()->GetNextSibling(Find("Loop 2")), loop);
  EXPECT_EQ(tree.GetSelection(), loop);  // the selection stays
}

TEST(JobTreeEmptyTest, WithoutAJobTheTreeIsEmptyAndTheRightPaneEmpty) {
  CZQDbTestCopy copy;
  CZQTestDocShell shell;
  CZQJobDoc doc(&shell);
  CZQJobNodeTree tree(doc);
  int emptied = 0;
  tree.m_showEmptyView = [&] { ++emptied; };
  // A database without jobs: the document opens none.
  copy.Db().Execute("DELETE FROM [Jobs]");
  doc.SetActiveJob(2, 1);
  ASSERT_FALSE(doc.IsJobOpen());
  doc.RefreshAll();
  EXPECT_EQ(tree.GetModel(), nullptr);
  EXPECT_EQ(tree.GetTreeSelection(), nullptr);
  EXPECT_EQ(emptied, 1);
}

}  // namespace
