// The correlations pane in a window: the placeholder page of a selection
// without correlations, the pages of an output circuit with the rows of the
// test page and the marked tab, a tab chosen by the user; and a loop
// controller dropped on the job tree, copied by the node commands. Each
// window is shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "app/wx/ZQWxClipboard.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQCorrsPaneGuiTest.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/corrpages/ZQTestCorrPage.h"
#include "tests/support/ZQJobFixture.h"

namespace {

uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }

class CorrsPaneGuiTest : public CZQCorrsPaneGuiTest {
protected:
  void SetUp() override { OpenPane(640); }

  CZQTestCorrPage::Registration m_testPage;
};

TEST_F(CorrsPaneGuiTest, ASelectionWithoutCorrelationsShowsOneBlankTab) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1), ZQSelCircuitKey(false, 1)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  ASSERT_EQ(Book()->GetPageCount(), 1u);
  EXPECT_EQ(Book()->GetPageText(0), " ");
  EXPECT_FALSE(Pane().IsSelectionValid());
  // The page says why it is empty.
  wxStaticText* notice = nullptr;
  for (wxWindow* child : Book()->GetPage(0)->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() == CZQPgNoCorrs::kNotice)
      notice = text;
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->IsShownOnScreen());
  EXPECT_GT(notice->GetSize().x, notice->GetTextExtent(notice->GetLabel()).x - 2);
  ZQScreenshot(m_frame, "corrs_placeholder");
}

TEST_F(CorrsPaneGuiTest, AnOutputCircuitShowsItsPagesAndRows) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  ASSERT_EQ(static_cast<int>(Book()->GetPageCount()), Pane().GetPageCount());
  EXPECT_EQ(Book()->GetPageText(0), "Alarm");
  EXPECT_EQ(Book()->GetPageText(2), "Trbl.");
  EXPECT_EQ(m_window->GetTabImage(0), 0);   // rows: marked
  EXPECT_EQ(m_window->GetTabImage(1), -1);  // none
  CZQCtlCorrList* list = m_window->GetList(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(std::string(list->GetItemText(0, 1).utf8_str()), "In 1");
  ZQScreenshot(m_frame, "corrs_pane");

  // The user picks the "Trbl." tab: the pane remembers it for the next selection.
  Book()->SetSelection(2);
  ZQPump(3);
  EXPECT_EQ(Pane().GetActiveIndex(), 2);
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(2)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  EXPECT_EQ(Book()->GetSelection(), 2);

  // A row selected in the list and deleted with the Delete key after Yes.
  Book()->SetSelection(0);
  ZQPump(3);
  list = m_window->GetList(0);
  ASSERT_EQ(list->GetItemCount(), 3);
  list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  ZQPump(2);
  m_env.prompt.Answer(ZQ_IDYES);
  list->PushSelection();
  Pane().DeleteItems();
  ZQPump(3);
  EXPECT_EQ(list->GetItemCount(), 2);
  ZQScreenshot(m_frame, "corrs_pane_after_delete");
}

// A column width the user drags is kept when another tab is clicked.
TEST_F(CorrsPaneGuiTest, ADraggedColumnWidthIsSavedWhenAnotherTabIsClicked) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  ZQPump(3);
  ASSERT_GE(Book()->GetPageCount(), 2u);
  CZQCtlCorrList* list = m_window->GetList(0);
  ASSERT_NE(list, nullptr);
  const int column = list->ColumnOfDisplay(1);
  list->SetColumnWidth(1, 123);
  wxListEvent drag(wxEVT_LIST_COL_END_DRAG, list->GetId());
  drag.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(drag);
  ZQPump(3);
  Book()->SetSelection(1);
  ZQPump(3);
  const std::string key = list->GetSettingsKey();
  EXPECT_EQ(theApp.GetProfile().GetInt("Columns", ZQFormat("%s_Col_%02i_Width", key.c_str(), column), -1), 123);
}

// A loop controller dropped with Ctrl on the job tree is copied into the job.
class TreeDropGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    OpenWindow("gui-tree-drop-", 3, "Job3-01", [](CZQJobFixture& f) {
      f.Db().Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 2, 1, 4, 'East')");
    });
    ZQPump(5);
  }
  // The tree control's first item whose text starts with the prefix, at any depth.
  wxTreeItemId Find(wxTreeCtrl* tree, const std::string& prefix, const wxTreeItemId& parent) {
    return ZQFindTreeItem(tree, parent, [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  }
};

TEST_F(TreeDropGuiTest, ALoopControllerDroppedWithCtrlIsCopied) {
  auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  ASSERT_TRUE(pane);
  m_doc->SetWriteProtected(false);
  wxTreeCtrl* tree = pane->GetTreeCtrl();
  tree->ExpandAll();
  ZQPump(2);
  const wxTreeItemId source = Find(tree, "KR Loop Controller", tree->GetRootItem());
  const wxTreeItemId target = Find(tree, "Base I/O", tree->GetRootItem());
  if (!source.IsOk() || !target.IsOk()) {
    for (const std::string& line : pane->JobTree().GetModel()->Dump()) ADD_FAILURE() << line;
  }
  ASSERT_TRUE(source.IsOk() && target.IsOk());
  tree->SelectItem(source);
  ZQPump(2);
  CZQNodeBase* node = pane->JobTree().GetTreeSelection();
  ASSERT_TRUE(node && node->IsKindOf<CZQNodeLoopCont>());

  const CZQWxDropData data(ZQ_CF_TREE_NODE, CZQOleDataSource::SetOleData({node->GetId()}, CZQOleDataSource::MakeHeader(node)));
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(target, rect, true));
  const wxPoint at = rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
  // Without Ctrl the drag shows no drop; with Ctrl it copies.
  EXPECT_EQ(pane->Commands().GetDragOverEffect(pane->JobTree().GetSelection(), data, false, false), ZQ_DROP_NONE);
  pane->DropData(at.x, at.y, data, false, true);
  ZQPump(5);
  EXPECT_EQ(m_db.GetValue("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 3 AND VersionNo = 2 AND CPUType = 4").AsInt(), 2);
  tree->ExpandAll();
  ZQPump(2);
  ZQScreenshot(m_frame, "job_tree_after_node_drop");
}

}  // namespace
