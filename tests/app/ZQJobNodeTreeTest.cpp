// The job tree behind the job document on a copy of the job database: the
// tree of the open version is built when a job opens or the document
// refreshes, its root belongs to the document, the nodes see the document
// through it (versions, editability, clipboard), and a removed node's
// clipboard data are given up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQJobDocFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw6400Annun.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDisplay.h"

namespace {

using Lines = std::vector<std::string>;

// The tree of sample job 2 as the tree-build visitor makes it, with the
// summary nodes at the end.
const Lines kJob2 = {
    "Job Details: ZQ-5190-KR [4]",  "  Base I/O [4]",  "    Loop 0  (Hardwired) [4]",
    "    Loop 1 [4]",               "  Bypass Groups [4]", "  Output Zone [4]",
    "  DLM-6400 [4]",               "    Base Control/Annun. [4]", "    96 LED Frame [4]",
    "  Main Display [4]",           "  Dialer [4]",               "Common System Status [4]",
    "Input Summary [4]",            "Output Summary [4]"};

struct JobNodeTreeTest : ::testing::Test, CZQJobDocFixture {
  JobNodeTreeTest() {
    doc.SetActiveJob(2, 1);
    doc.RefreshAll();
  }
  CZQTreeModel& Model() {
    EXPECT_NE(tree.GetModel(), nullptr);
    return *tree.GetModel();
  }
  // The CPU numbers of the nodes below an item.
  std::vector<int> ChildCPUs(IZQTreeSink::Item parent) {
    std::vector<int> cpus;
    for (IZQTreeSink::Item item = Model().GetFirstChild(parent); item; item = Model().GetNextSibling(item))
      cpus.push_back(Model().GetNode(item)->GetCPUNo());
    return cpus;
  }
};

TEST_F(JobNodeTreeTest, OpeningSampleJob2BuildsItsTreeUnderTheDocumentsRoot) {
  EXPECT_EQ(CZQNodeBase::GetDocument(), &tree);
  ASSERT_NE(doc.GetRootNode(), nullptr);
  EXPECT_EQ(Model().Dump(), kJob2);
  // The first item is selected; the nodes see the open version and its product.
  ASSERT_NE(tree.GetTreeSelection(), nullptr);
  EXPECT_EQ(Model().GetText(tree.GetSelection()), "Job Details: ZQ-5190-KR");
  EXPECT_NE(doc.GetRootNode(), nullptr);
  EXPECT_EQ(tree.GetJobVersion(false), (SZQJobVersionKey{2, 1}));
  EXPECT_FALSE(tree.GetJobVersion(true).IsValid());
  EXPECT_EQ(tree.GetProductType(), copy.Db().GetValue("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = 2").AsInt());
  EXPECT_EQ(CZQNodeBase::OpenVersion(), (SZQJobVersionKey{2, 1}));
  // The document asks the tree for its selected node.
  EXPECT_NE(tree.GetSelectedNode(), nullptr);
  tree.Select(nullptr);
  EXPECT_EQ(tree.GetSelectedNode(), nullptr);
}

TEST_F(JobNodeTreeTest, ARefreshAfterAVersionChangeRebuildsAndClosingClears) {
  std::vector<long> hints;
  tree.m_changed = [&](long hint) { hints.push_back(hint); };
  doc.SetActiveJob(3, 1);
  doc.RefreshAll();
  EXPECT_EQ(Model().Dump(), (Lines{"Job Details: ZQ-6400-KR [4]", "  Base I/O [4]", "    Loop 0  (Hardwired) [4]",
                                   "  Bypass Groups [4]", "  Output Zone [4]", "  Main Display [4]",
                                   "Common System Status [4]", "Input Summary [4]", "Output Summary [4]"}));
  EXPECT_EQ(hints, (std::vector<long>{ZQ_HINT_ALL}));
  hints.clear();
  // Edit Job re-reads every item's text: the same texts as the build gave.
  const Lines built = Model().Dump();
  Model().SetText(Model().GetFirstChild(nullptr), "stale");
  doc.RefreshAll(nullptr, ZQ_HINT_EDIT_JOB, nullptr);
  EXPECT_EQ(Model().Dump(), built);
  doc.SetActiveJob(2, 1);
  doc.RefreshAll();
  doc.RefreshAll(nullptr, ZQ_HINT_EDIT_JOB, nullptr);
  EXPECT_EQ(Model().Dump(), kJob2);

  // The tree leaves: the document's root and the nodes' document go with it.
  {
    CZQJobDoc other(&shell);
    auto* second = new CZQJobNodeTree(other);
    other.SetActiveJob(2, 1);
    other.RefreshAll();
    EXPECT_NE(other.GetRootNode(), nullptr);
    delete second;
    EXPECT_EQ(other.GetRootNode(), nullptr);
    EXPECT_EQ(CZQNodeBase::GetDocument(), nullptr);
  }
}

TEST_F(JobNodeTreeTest, Hint3RemovesTheItemAndMarksItsClipboardDataDeleted) {
  const IZQTreeSink::Item annun = Find("DLM-6400");
  ASSERT_NE(annun, nullptr);
  CZQNodeBase* node = Model().GetNode(annun);
  tree.Select(annun);
  // The node on the clipboard as a copy of the tree puts it.
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(clipboard, ZQ_CF_TREE_NODE, {node->GetId()}, node));
  ASSERT_EQ(CZQOleDataSource::GetClipboardSourceNode(clipboard), node);

  tree.UpdateAllViews(ZQ_HINT_NODE_REMOVED, node);
  EXPECT_EQ(Find("DLM-6400"), nullptr);
  // The next sibling is selected; the clipboard's data name a deleted source.
  EXPECT_EQ(Model().GetText(tree.GetSelection()), "Main Display");
  std::vector<uint32_t> keys;
  CZQOleClipBoardHdr header;
  ASSERT_EQ(CZQOleDataSource::ReadData(clipboard, ZQ_CF_TREE_NODE, keys, &header), 1u);
  EXPECT_EQ(header.valid, 0);
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(clipboard, ZQ_CF_TREE_NODE, keys), CZQError);
}

TEST_F(JobNodeTreeTest, APasteIntoALockedVersionIsRefusedByTheDocument) {
  Exec("UPDATE [JobVersions] SET [Status] = 1 WHERE [JobID] = 2 AND [VersionNo] = 1");
  doc.RefreshAll();
  CZQNodeBase* annun = Model().GetNode(Find("DLM-6400"));
  ASSERT_NE(annun, nullptr);
  const int64_t before = copy.Db().GetValue("SELECT COUNT(*) FROM [Messages] WHERE [JobID] = 2").AsInt();
  CZQNodeCustomMessages target(annun->GetCPUNo(), false);
  const size_t shown = prompt.GetShown().size();
  target.PasteDataMessages({0}, ZQ_PASTE_COPY);
  ASSERT_EQ(prompt.GetShown().size(), shown + 1);
  EXPECT_EQ(prompt.GetShown().back().stringId, 178);
  EXPECT_EQ(copy.Db().GetValue("SELECT COUNT(*) FROM [Messages] WHERE [JobID] = 2").AsInt(), before);
}

}  // namespace

namespace {

// Tree nodes dropped on an item go to the node paste with the live nodes and
// the effect; data of another program, job or version, and a key of a node
// that is gone, are refused.
TEST_F(JobNodeTreeTest, DroppedTreeNodesReachTheNodePasteOnlyFromThisVersion) {
  std::vector<std::pair<std::vector<CZQNodeBase*>, int>> pastes;
  tree.m_pasteNodes = [&](const std::vector<CZQNodeBase*>& sources, CZQNodeBase&, int mode) {
    pastes.emplace_back(sources, mode);
  };
  const IZQTreeSink::Item details = Find("Job Details: ZQ-5190-KR");
  CZQNodeBase* annun = Model().GetNode(Find("DLM-6400"));
  ASSERT_TRUE(details && annun);
  const CZQOleClipBoardHdr ours = CZQOleDataSource::MakeHeader(annun);
  struct Case {
    const char* what;
    CZQOleClipBoardHdr header;
    int effect;  // with Ctrl held
  };
  CZQOleClipBoardHdr otherProgram = ours, otherJob = ours, otherVersion = ours;
  otherProgram.instance ^= 1;
  otherJob.jobID = 3;
  otherVersion.versionNo = 2;
  const Case cases[] = {{"ours", ours, ZQ_PASTE_COPY},
                        {"another program", otherProgram, ZQ_DROP_NONE},
                        {"another job", otherJob, ZQ_DROP_NONE},
                        {"another version", otherVersion, ZQ_DROP_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZQMemDataObject data;
    data.SetData(ZQ_CF_TREE_NODE, CZQOleDataSource::SetOleData({annun->GetId()}, c.header));
    EXPECT_EQ(tree.GetDropEffect(details, data, false, true), c.effect);
    EXPECT_EQ(tree.Drop(details, data, ZQ_PASTE_COPY), c.effect);
  }
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0].first, std::vector<CZQNodeBase*>{annun});
  EXPECT_EQ(pastes[0].second, ZQ_PASTE_COPY);

  // Shift links, no key moves; no item, or none taking tree nodes without the node paste.
  CZQMemDataObject data;
  data.SetData(ZQ_CF_TREE_NODE, CZQOleDataSource::SetOleData({annun->GetId()}, ours));
  EXPECT_EQ(tree.GetDropEffect(details, data, true, false), ZQ_PASTE_SPECIAL);
  EXPECT_EQ(tree.GetDropEffect(details, data, false, false), ZQ_PASTE_MOVE);
  EXPECT_EQ(tree.GetDropEffect(nullptr, data, false, false), ZQ_DROP_NONE);

  // The node is gone (its item removed): 323, nothing pasted.
  const uint32_t gone = annun->GetId();
  tree.UpdateAllViews(ZQ_HINT_NODE_REMOVED, annun);
  CZQMemDataObject stale;
  stale.SetData(ZQ_CF_TREE_NODE, CZQOleDataSource::SetOleData({gone}, ours));
  const size_t shown = prompt.GetShown().size();
  EXPECT_EQ(tree.Drop(details, stale, ZQ_PASTE_COPY), ZQ_DROP_NONE);
  EXPECT_EQ(pastes.size(), 1u);
  EXPECT_GT(prompt.GetShown().size(), shown);

  tree.m_pasteNodes = nullptr;
  EXPECT_EQ(tree.GetDropEffect(details, data, false, true), ZQ_DROP_NONE);
}

}  // namespace

// A display CPU renumbered in its list or its form takes the nodes below it
// along: its adders show its frames, its custom messages its messages.
TEST_F(JobNodeTreeTest, ARenumberedAnnunciatorsAddersFollowItFromTheList) {
  const IZQTreeSink::Item annun = Find("DLM-6400");
  ASSERT_NE(annun, nullptr);
  CZQNodeBase* node = Model().GetNode(annun);
  ASSERT_EQ(ChildCPUs(annun), (std::vector<int>{1, 1}));
  tree.Select(annun);
  CZQVw6400Annun view;
  view.SetNode(node);
  view.InitView(nullptr, nullptr);
  ASSERT_EQ(view.List().GetText(0, 0), "1");
  // The list refuses the cell: the refill shows the CPU at its new place.
  EXPECT_FALSE(view.UpdateItemData(0, 0, 5, "5"));
  EXPECT_EQ(node->GetCPUNo(), 5);
  EXPECT_EQ(ChildCPUs(annun), (std::vector<int>{5, 5}));
  EXPECT_EQ(copy.Db().GetValue("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 5")
                .AsInt(),
            2);
}

TEST_F(JobNodeTreeTest, ARenumberedDisplaysCustomMessagesFollowItFromTheForm) {
  // A display annunciator at 35 with two adders and a custom message.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 35, 1, 'Annun 35')");
  Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, SysNormalMsg) VALUES (2, 1, 35, 'Lobby')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 35, 0, 0), "
       "(2, 1, 35, 1, 0), (2, 1, 35, 2, 2)");
  Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES (2, 1, 900, 'Lobby Fire', 0, "
       "35)");
  doc.RefreshAll();
  IZQTreeSink::Item annun = nullptr;
  for (IZQTreeSink::Item item = Model().GetFirstChild(Model().GetFirstChild(nullptr)); item;
       item = Model().GetNextSibling(item))
    if (Model().GetNode(item)->IsKindOf<CZQNodeSDAnnun>()) annun = item;
  ASSERT_NE(annun, nullptr);
  ASSERT_EQ(ChildCPUs(annun), (std::vector<int>{35, 35, 35}));  // two adders, the custom messages
  CZQNodeBase* node = Model().GetNode(annun);
  tree.Select(annun);

  std::unique_ptr<CZQVwBase> made = ZQFindNodeView(*node)->make(*node);
  auto* form = dynamic_cast<CZQVwDisplay*>(made.get());
  ASSERT_NE(form, nullptr);
  form->CreateOffScreen(node);
  form->LoadData(node->GetJobInfo());
  ASSERT_TRUE(form->SelectCode(CZQVwDisplay::IDC_NODENO, 40));
  ASSERT_TRUE(form->EditDone(CZQVwDisplay::IDC_NODENO));
  EXPECT_EQ(node->GetCPUNo(), 40);
  EXPECT_EQ(ChildCPUs(annun), (std::vector<int>{40, 40, 40}));

  // The custom messages node shows the annunciator's message at its new number.
  IZQTreeSink::Item messagesItem = Model().GetFirstChild(annun);
  while (Model().GetNextSibling(messagesItem)) messagesItem = Model().GetNextSibling(messagesItem);
  CZQNodeBase* messages = Model().GetNode(messagesItem);
  ASSERT_TRUE(messages->IsKindOf<CZQNodeCustomMessages>());
  std::unique_ptr<CZQVwBase> list = ZQFindNodeView(*messages)->make(*messages);
  auto* messagesView = dynamic_cast<CZQVwBaseList*>(list.get());
  ASSERT_NE(messagesView, nullptr);
  messagesView->SetNode(messages);
  messagesView->InitView(nullptr, nullptr);
  EXPECT_EQ(messagesView->GetItemCount(), 1);
}
