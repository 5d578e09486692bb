// The Add Correlations dialog in a window over the correlations pane and the
// test page: opened by the pane's Add command, the blank page without Add,
// candidates added from the first tab, tabs mirrored with the pane, and Close;
// each state is shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "app/wx/ZQDlgAddCorrs.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQCorrsPaneGuiTest.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/corrpages/ZQTestCorrPage.h"

namespace {

uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }

class AddCorrsGuiTest : public CZQCorrsPaneGuiTest {
protected:
  void SetUp() override {
    ZQTestGuiApp();
    CZQDlgAddCorrs::InstallMaker();
    theApp.GetProfile().SetProfileName(std::string("gui-addcorrs-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    m_env.doc.editable = true;
    OpenPane(640);
  }
  void TearDown() override {
    Pane().CloseCorrDlg();
    CZQCorrsPaneGuiTest::TearDown();
  }
  CZQDlgAddCorrs* Dialog() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dlg = dynamic_cast<CZQDlgAddCorrs*>(w); dlg && !wxTheApp->IsScheduledForDestruction(dlg)) return dlg;
    return nullptr;
  }
  long long IOCorrs(int optCkt) {
    return m_env.Value("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = " +
                       std::to_string(optCkt));
  }

  CZQTestCorrPage::Registration m_testPage;
};

TEST_F(AddCorrsGuiTest, ASelectionWithoutCorrelationsShowsTheBlankPageAndNoAdd) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1), ZQSelCircuitKey(false, 1)}, false, ZQ_CORRMODE_OPEN);
  Pane().ShowCorrDlg();
  ZQPump(3);
  CZQDlgAddCorrs* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetId(), 206);
  EXPECT_EQ(dlg->GetTitle(), "Select items to add");
  EXPECT_TRUE(dlg->IsShown());
  EXPECT_FALSE(dlg->IsModal());
  ASSERT_EQ(dlg->GetNotebook()->GetPageCount(), 1u);
  EXPECT_EQ(dlg->GetNotebook()->GetPageText(0), " ");
  EXPECT_FALSE(dlg->GetAddButton()->IsEnabled());
  ZQScreenshot(dlg, "add-corrs-blank");
}

TEST_F(AddCorrsGuiTest, AddsTheChosenCandidatesMirrorsTabsAndCloses) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  Pane().ShowCorrDlg();
  ZQPump(3);
  CZQDlgAddCorrs* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->GetAddButton()->IsEnabled());
  EXPECT_EQ(dlg->GetNotebook()->GetPageText(0), "Alarm");
  CZQCtlCorrList* list = dlg->GetList(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 9);
  // The window cannot be made smaller than it was made.
  EXPECT_GE(dlg->GetSize().GetWidth(), dlg->GetMinSize().GetWidth());
  ZQScreenshot(dlg, "add-corrs-candidates");

  list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  dlg->DoAdd();
  ZQPump(3);
  EXPECT_EQ(IOCorrs(4), 2);
  EXPECT_TRUE(Pane().IsHighlighted(0));

  // A tab chosen in the dialog shows the same page in the pane, and back.
  dlg->GetNotebook()->SetSelection(2);
  ZQPump(3);
  EXPECT_EQ(Pane().GetActiveCorrPage()->GetCaptionId(), 642u);
  Pane().ActivatePageAt(1);
  ZQPump(3);
  EXPECT_EQ(dlg->GetNotebook()->GetSelection(), 1);
  EXPECT_EQ(dlg->Sheet().GetActiveIndex(), 1);

  // Close: the pane lets the dialog go, and its place is kept.
  dlg->DoClose();
  ZQPump(3);
  EXPECT_EQ(Pane().GetAddDialog(), nullptr);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_GT(theApp.GetProfile().GetInt("View", "CorrDlgWidth", -1), 0);
}

// The user's own mouse: a double click on a candidate correlates that
// candidate with the pane's selected output; a click on a row and on "&Add"
// does the same for the clicked row. Only the chosen circuits get rows.
TEST_F(AddCorrsGuiTest, ADoubleClickAndTheAddButtonCorrelateTheClickedCandidate) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  Pane().ShowCorrDlg();
  ZQPump(3);
  CZQDlgAddCorrs* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  dlg->Raise();
  ZQPump(10);
  CZQCtlCorrList* list = dlg->GetList(0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 9);
  wxUIActionSimulator sim;
  auto rowPoint = [&](int row) {
    wxRect r;
    list->GetItemRect(row, r);
    return list->ClientToScreen(wxPoint(r.GetLeft() + 12, r.GetTop() + r.GetHeight() / 2));
  };
  const std::string inputs = "FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = 4";
  const std::string all = "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1";
  const long long before = m_env.Value(all);

  // The candidates list in circuit order: row 1 is input circuit 2.
  sim.MouseMove(rowPoint(1));
  ZQPump(3);
  sim.MouseDblClick();
  ZQPump(10);
  EXPECT_EQ(IOCorrs(4), 1);
  EXPECT_EQ(m_env.Value("SELECT MIN(IptCkt) " + inputs), 2);
  EXPECT_EQ(dlg->Sheet().GetExclusionList(0), "2");
  // Circuit 2 has left the candidates; row 1 is circuit 3 now.
  list = dlg->GetList(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 8);
  EXPECT_EQ(list->GetItemText(1).ToStdString(), "3");

  // Row 0 (circuit 1) chosen with a click, then "&Add".
  ZQClickAt(sim, rowPoint(0), wxMOUSE_BTN_LEFT, 5);
  const wxRect add = dlg->GetAddButton()->GetScreenRect();
  ZQClickAt(sim, add.GetPosition() + wxPoint(add.GetWidth() / 2, add.GetHeight() / 2));
  EXPECT_EQ(IOCorrs(4), 2);
  EXPECT_EQ(m_env.Value("SELECT MIN(IptCkt) " + inputs), 1);
  EXPECT_EQ(m_env.Value("SELECT MAX(IptCkt) " + inputs), 2);
  // No other output gained a row.
  EXPECT_EQ(m_env.Value(all), before + 2);
  ZQScreenshot(dlg, "add-corrs-after-clicks");
}

// A candidate the page refuses, chosen with the mouse and "&Add": the
// refusal's box comes up over the dialog, and once it is answered the keys
// are the dialog's again, not the main window's.
TEST_F(AddCorrsGuiTest, AfterARefusedRowTheKeysStayInTheDialog) {
  Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  Pane().ShowCorrDlg();
  ZQPump(3);
  CZQDlgAddCorrs* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  dlg->Raise();
  ZQPump(10);
  CZQCtlCorrList* list = dlg->GetList(0);
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->GetItemCount(), 0);
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQTestCorrPage::s_refuseWithMessage = true;
  CZQMessageBoxWatch boxes;
  wxUIActionSimulator sim;
  wxRect r;
  list->GetItemRect(0, r);
  ZQClickAt(sim, list->ClientToScreen(wxPoint(r.GetLeft() + 12, r.GetTop() + r.GetHeight() / 2)), wxMOUSE_BTN_LEFT, 5);
  const wxRect add = dlg->GetAddButton()->GetScreenRect();
  ZQClickAt(sim, add.GetPosition() + wxPoint(add.GetWidth() / 2, add.GetHeight() / 2));
  const bool answered = boxes.WaitFor(1);
  CZQTestCorrPage::s_refuseWithMessage = false;
  ASSERT_TRUE(answered) << "no refusal came";
  ZQPump(10);
  EXPECT_EQ(boxes.Shown()[0].text, "The test page takes no correlation.");
  EXPECT_EQ(IOCorrs(4), 0);
  wxWindow* focus = wxWindow::FindFocus();
  ASSERT_NE(focus, nullptr) << "no window has the keys";
  EXPECT_EQ(wxGetTopLevelParent(focus), dlg) << "the keys went to " << wxGetTopLevelParent(focus)->GetLabel();
}

}  // namespace
