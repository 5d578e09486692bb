// The job tree pane of the main window on sample job 2: the items of the
// document's job tree with their texts, opened and selected in the tree
// control, the selection reaching the document; shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/print.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQJobPrintout.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "app/wx/ZQWxClipboard.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/wx/ZQVwBaseWx.h"
#include "jobmodel/ZQClipboard.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"

namespace {

class JobTreeGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    OpenWindow("gui-tree-", 2, "Job2-01");
    ZQPump(5);
  }
  // The tree control's item with the text, at any depth.
  wxTreeItemId Find(wxTreeCtrl* tree, const std::string& text, const wxTreeItemId& parent) {
    return ZQFindTreeItem(tree, parent, [&](const std::string& t) { return t == text; });
  }
};

TEST_F(JobTreeGuiTest, TheTreePaneShowsSampleJob2AndHandsTheSelectionToTheDocument) {
  ASSERT_TRUE(m_doc);
  ASSERT_EQ(m_doc->GetOpenJobID(), 2);
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  const wxTreeItemId root = tree->GetRootItem();
  // Four items at top level: the job and the three summaries.
  EXPECT_EQ(tree->GetChildrenCount(root, false), 4u);
  EXPECT_EQ(tree->GetChildrenCount(root, true), pane->JobTree().GetModel()->Dump().size());
  const wxTreeItemId details = Find(tree, "Job Details: ZQ-5190-KR", root);
  ASSERT_TRUE(details.IsOk());
  // The normal tree has no images.
  EXPECT_EQ(tree->GetItemImage(details), -1);
  EXPECT_EQ(tree->GetImageList(), nullptr);
  tree->ExpandAll();
  ZQPump(3);

  // Selecting items hands their nodes to the document's job tree.
  for (const char* text : {"Base I/O", "Loop 1", "DLM-6400", "96 LED Frame"}) {
    SCOPED_TRACE(text);
    const wxTreeItemId id = Find(tree, text, root);
    ASSERT_TRUE(id.IsOk());
    tree->SelectItem(id);
    ZQPump(2);
    CZQNodeBase* node = pane->JobTree().GetTreeSelection();
    ASSERT_TRUE(node);
    EXPECT_EQ(pane->JobTree().GetModel()->GetText(pane->JobTree().GetSelection()), text);
    EXPECT_NE(m_doc->GetRootNode(), nullptr);
  }
  ZQScreenshot(m_frame, "job-tree-sample-job-2");

  // A refresh keeps the opened items open and the selection.
  m_doc->RefreshAll(nullptr, ZQ_HINT_EDIT_JOB, nullptr);
  ZQPump(2);
  const wxTreeItemId shown = tree->GetRootItem();
  const wxTreeItemId frame = Find(tree, "96 LED Frame", shown);
  ASSERT_TRUE(frame.IsOk());
  EXPECT_TRUE(tree->IsSelected(frame));
  EXPECT_TRUE(tree->IsExpanded(Find(tree, "DLM-6400", shown)));
  EXPECT_EQ(std::string(tree->GetItemText(frame).utf8_str()),
            pane->JobTree().GetModel()->GetText(pane->JobTree().GetSelection()));
}

// Opening another version gives up the program's clipboard data (they name
// nodes of the version that was open) and keeps what other programs put there.
TEST_F(JobTreeGuiTest, AVersionChangeEmptiesTheClipboardOfOurDataOnly) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  CZQWxClipboard clipboard;
  CZQNodeBase* node = pane->JobTree().GetTreeSelection();
  ASSERT_TRUE(node);
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(clipboard, ZQ_CF_TREE_NODE, {node->GetId()}, node));
  ASSERT_TRUE(CZQOleDataSource::IsFromThisProgram(clipboard));
  m_doc->SetActiveJob(3, 1);
  m_doc->RefreshAll();
  EXPECT_FALSE(clipboard.Offers(ZQ_CF_TREE_NODE));

  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("not ours"));
  wxTheClipboard->Close();
  m_doc->SetActiveJob(2, 1);
  m_doc->RefreshAll();
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_UNICODETEXT));
  wxTheClipboard->Close();
}

// A drop on the tree control: tree nodes of this version reach the node
// paste; the same data from another program or version are refused.
TEST_F(JobTreeGuiTest, TheTreeTakesDroppedNodesOfTheOpenVersionOnly) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  ZQPump(2);
  std::vector<CZQNodeBase*> pasted;
  pane->JobTree().m_pasteNodes = [&](const std::vector<CZQNodeBase*>& sources, CZQNodeBase&, int) {
    pasted = sources;
  };
  // An adder of the annunciator dropped with Ctrl onto the annunciator: a copy.
  const wxTreeItemId target = Find(tree, "DLM-6400", tree->GetRootItem());
  const wxTreeItemId source = Find(tree, "96 LED Frame", tree->GetRootItem());
  ASSERT_TRUE(target.IsOk() && source.IsOk());
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(target, rect, true));
  const wxPoint at = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  tree->SelectItem(source);
  ZQPump(2);
  CZQNodeBase* annun = pane->JobTree().GetTreeSelection();
  ASSERT_TRUE(annun);
  const CZQOleClipBoardHdr ours = CZQOleDataSource::MakeHeader(annun);
  CZQOleClipBoardHdr otherVersion = ours, otherProgram = ours;
  otherVersion.versionNo = 2;
  otherProgram.instance ^= 1;
  m_doc->SetWriteProtected(false);
  auto drop = [&](const CZQOleClipBoardHdr& header) {
    const CZQWxDropData data(ZQ_CF_TREE_NODE, CZQOleDataSource::SetOleData({annun->GetId()}, header));
    return pane->DropData(at.x, at.y, data, false, true);
  };
  EXPECT_TRUE(pane->CanDropAt(at.x, at.y));
  EXPECT_EQ(drop(otherVersion), ZQ_DROP_NONE);
  EXPECT_EQ(drop(otherProgram), ZQ_DROP_NONE);
  EXPECT_TRUE(pasted.empty());
  // The tree pastes the node itself and tells the drag source nothing was dropped.
  EXPECT_EQ(drop(ours), ZQ_DROP_NONE);
  EXPECT_EQ(pasted, std::vector<CZQNodeBase*>{annun});
  // Below the last item nothing takes the drop.
  EXPECT_FALSE(pane->CanDropAt(at.x, tree->GetClientSize().y - 2));
}

// Drags from and over the tree: which items start a drag, the effect over
// an item by the tree's rules and the keys, and the hover timer that opens
// a collapsed item when the drag holds still over it.
TEST_F(JobTreeGuiTest, DragsStartAndHoverByTheTreeRules) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  ZQPump(2);
  const wxTreeItemId details = Find(tree, "Job Details: ZQ-5190-KR", tree->GetRootItem());
  const wxTreeItemId annun = Find(tree, "DLM-6400", tree->GetRootItem());
  const wxTreeItemId base = Find(tree, "Base Control/Annun.", annun);
  const wxTreeItemId adder = Find(tree, "96 LED Frame", annun);
  ASSERT_TRUE(details.IsOk() && annun.IsOk() && base.IsOk() && adder.IsOk());
  auto centre = [&](const wxTreeItemId& id) {
    wxRect rect;
    EXPECT_TRUE(tree->GetBoundingRect(id, rect, true));
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  };

  struct Start {
    const char* name;
    wxTreeItemId item;
    bool shift, ctrl, drags;
  };
  const Start starts[] = {
      {"an adder at depth 2 without keys", adder, false, false, true},
      {"the base adder never", base, true, true, false},
      {"the job details never", details, true, true, false},
  };
  for (const Start& c : starts) {
    CZQMemDataObject data;
    EXPECT_EQ(pane->MakeDragData(c.item, c.shift, c.ctrl, data), c.drags) << c.name;
    EXPECT_EQ(data.Offers(ZQ_CF_TREE_NODE), c.drags) << c.name;
  }

  CZQMemDataObject dragged;
  ASSERT_TRUE(pane->MakeDragData(adder, false, false, dragged));
  const wxPoint overAnnun = centre(annun);
  const wxPoint overDetails = centre(details);
  struct Over {
    const char* name;
    wxPoint at;
    const IZQDataObject* data;
    bool shift, ctrl;
    int effect;
  };
  const Over overs[] = {
      {"onto its display without keys: a move", overAnnun, &dragged, false, false, ZQ_PASTE_MOVE},
      {"with Ctrl: a copy", overAnnun, &dragged, false, true, ZQ_PASTE_COPY},
      {"with Shift: paste special", overAnnun, &dragged, true, false, ZQ_PASTE_SPECIAL},
      {"onto the job details: no drop", overDetails, &dragged, false, true, ZQ_DROP_NONE},
      {"data of no drag of ours", overAnnun, nullptr, false, true, ZQ_DROP_NONE},
  };
  for (const Over& c : overs) EXPECT_EQ(pane->DragOver(c.at.x, c.at.y, c.data, c.shift, c.ctrl), c.effect) << c.name;
  pane->EndDragOver();
  EXPECT_FALSE(pane->IsHoverRunning());

  // Holding still over the collapsed annunciator opens it once the timer fires;
  // moving on before that cancels the opening.
  tree->Collapse(annun);
  ZQPump(1);
  const wxPoint still = centre(annun);
  pane->DragOver(still.x, still.y, &dragged, false, false);
  EXPECT_TRUE(pane->IsHoverRunning());
  pane->DragOver(still.x, still.y + 1, &dragged, false, false);
  EXPECT_FALSE(pane->IsHoverRunning());
  pane->DragOver(still.x, still.y, &dragged, false, false);
  ASSERT_TRUE(pane->IsHoverRunning());
  EXPECT_FALSE(tree->IsExpanded(annun));
  for (int i = 0; i < 60 && !tree->IsExpanded(annun); ++i) ZQPump(1);
  EXPECT_TRUE(tree->IsExpanded(annun));
  EXPECT_FALSE(pane->IsHoverRunning());
  pane->EndDragOver();
  ZQScreenshot(m_frame, "job_tree_hover_opened");
}

// Keys in the tree: Tab stays in it and changes nothing; Delete runs the
// Delete command: it asks the node's question for a display adder and does
// nothing for the base adder.
TEST_F(JobTreeGuiTest, TabStaysInTheTreeAndDeleteRunsTheDeleteCommand) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  const wxTreeItemId annun = Find(tree, "DLM-6400", tree->GetRootItem());
  const wxTreeItemId base = Find(tree, "Base Control/Annun.", annun);
  const wxTreeItemId adder = Find(tree, "96 LED Frame", annun);
  ASSERT_TRUE(annun.IsOk() && base.IsOk() && adder.IsOk());
  wxUIActionSimulator sim;
  const auto key = [&](int code) {
    sim.Char(code);
    ZQPump(10);
  };
  const auto focusInTree = [&] {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
      if (w == tree) return true;
    return false;
  };
  tree->SelectItem(adder);
  tree->SetFocus();
  ZQPump(10);
  sim.MouseMove(tree->GetScreenRect().GetBottomRight() - wxPoint(5, 5));
  ZQPump(3);
  ASSERT_TRUE(focusInTree());

  key(WXK_TAB);
  EXPECT_TRUE(focusInTree());
  EXPECT_TRUE(tree->IsSelected(adder));
  EXPECT_EQ(pane->JobTree().GetModel()->GetText(pane->JobTree().GetSelection()), "96 LED Frame");

  const auto frames = [this] {
    return m_db.GetValue("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1").AsInt();
  };
  const long long before = frames();
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);  // 339: make the version writeable
  ZQTestPrompt().Answer(ZQ_IDNO);   // 284: keep the adder
  key(WXK_DELETE);
  std::vector<int> asked;
  for (const auto& shown : ZQTestPrompt().GetShown()) asked.push_back(shown.stringId);
  EXPECT_EQ(asked, (std::vector<int>{339, 284}));
  EXPECT_EQ(frames(), before);
  EXPECT_TRUE(Find(tree, "96 LED Frame", tree->GetRootItem()).IsOk());

  tree->SelectItem(base);
  ZQPump(10);
  ZQTestPrompt().Clear();
  key(WXK_DELETE);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(frames(), before);
  ZQScreenshot(m_frame, "job-tree-keys");
}

// Every item of sample job 2 can be selected; each selection reaches the
// job tree with the item's node and shows the node's view in its shape: a
// list with the correlations pane below, a list or form alone, or the null
// view for a node without one. One screenshot per kind of view.
TEST_F(JobTreeGuiTest, EveryNodeOfSampleJob2IsSelectedWithoutAnError) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  std::vector<wxTreeItemId> items;
  std::function<void(const wxTreeItemId&)> collect = [&](const wxTreeItemId& parent) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
      items.push_back(id);
      collect(id);
    }
  };
  collect(tree->GetRootItem());
  ASSERT_EQ(items.size(), pane->JobTree().GetModel()->Dump().size());
  std::set<std::string> shot;
  for (const wxTreeItemId& id : items) {
    const std::string text(tree->GetItemText(id).utf8_str());
    SCOPED_TRACE(text);
    tree->SelectItem(id);
    ZQPump(1);
    CZQNodeBase* node = pane->JobTree().GetTreeSelection();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(pane->JobTree().GetModel()->GetText(pane->JobTree().GetSelection()), text);
    const SZQNodeViewRow* row = ZQFindNodeView(*node);
    auto* upper = dynamic_cast<CZQVwBaseWx*>(m_frame->GetPane(1));
    if (!row) {
      EXPECT_EQ(upper, nullptr);
      continue;
    }
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->Model().GetNode(), node);
    const bool withPane = row->shape == EZQViewShape::List;
    EXPECT_EQ(m_frame->IsLowerPaneShown(), withPane);
    EXPECT_EQ(dynamic_cast<CZQVwCorrsWnd*>(m_frame->GetPane(2)) != nullptr, withPane);
    if (withPane) {
      EXPECT_EQ(static_cast<CZQVwBase*>(pane->JobTree().GetShownList()), &upper->Model());
    }
    const std::string kind = upper->Model().GetClassName();
    if (shot.insert(kind).second) ZQScreenshot(m_frame, "node-view-" + kind);
  }
  EXPECT_TRUE(pane->JobTree().IsBuilt());
}

// Differences mode: sample job 3 version 2 against version 1, with the
// compare images; the loops only in the open version show image 2.
TEST_F(JobTreeGuiTest, DifferencesModeShowsBothVersionsWithTheirImages) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  m_doc->SetActiveJob(3, 2);
  m_doc->SetSecondaryJob(3, 1);
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  m_doc->RefreshAll();
  ZQPump(5);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  ASSERT_NE(tree->GetImageList(), nullptr);
  EXPECT_EQ(tree->GetImageList()->GetImageCount(), 7);
  const wxTreeItemId loop1 = Find(tree, "Loop 1", tree->GetRootItem());
  ASSERT_TRUE(loop1.IsOk());
  EXPECT_EQ(tree->GetItemImage(loop1), 2);
  EXPECT_EQ(tree->GetItemImage(Find(tree, "Base I/O", tree->GetRootItem())), 4);
  EXPECT_TRUE(tree->IsExpanded(Find(tree, "Base I/O", tree->GetRootItem())));
  // Delete is not offered in differences mode.
  tree->SelectItem(loop1);
  ZQPump(2);
  CZQCmdUI ui;
  ui.id = ZQCmd::DeleteItem;
  ASSERT_TRUE(pane->OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);
  ZQScreenshot(m_frame, "job-tree-differences");
  m_doc->ClearSecondaryJob();
  m_doc->RefreshAll();
  ZQPump(2);
  EXPECT_EQ(tree->GetImageList(), nullptr);
}

// Print Preview: the print dialog (answered OK: the complete job), then the
// preview window with the pages of sample job 2.
TEST_F(JobTreeGuiTest, PrintPreviewShowsThePagesOfTheJob) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  CZQModalScript script;
  script.Expect([](wxDialog* dialog) {
    EXPECT_EQ(dialog->GetId(), 1538);
    return wxID_OK;
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::PrintPreview));
  ZQPump(5);
  EXPECT_EQ(script.Pending(), 0u);
  CZQPreviewFrame* preview = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) preview = frame;
  ASSERT_NE(preview, nullptr);
  wxPrintPreviewBase* job = preview->GetPreview();
  ASSERT_NE(job, nullptr);
  EXPECT_GT(job->GetMaxPage(), 1);
  EXPECT_EQ(pane->GetPrintOptions(), (PrintOptions{1, 0, 1, 0, 0, 0}));
  // The first paint comes before the page is drawn: at another zoom the
  // preview draws the page again as it shows it.
  job->SetZoom(50);
  ZQPump(10);
  ZQScreenshot(preview, "job-print-preview");
  preview->Close(true);
  ZQPump(5);
}

}  // namespace
