// The Add Correlations dialog in a window over the correlations pane and the
// test page: opened by the pane's Add command, the blank page without Add,
// candidates added from the first tab, tabs mirrored with the pane, and Close;
// each state is shot to build/screenshots/. Then the dialog over the main
// window: where the keys go after a page refuses a row.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/wx/ZQDlgAddCorrs.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "app/wx/ZQVwJobTree.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQCorrsPaneGuiTest.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/corrpages/ZQTestCorrPage.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/wx/ZQVwBaseListWx.h"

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
  // Shows the items in the pane and opens Add Correlations over them: the
  // dialog, or null.
  CZQDlgAddCorrs* OpenDialogOver(const std::vector<uint32_t>& items) {
    Pane().DisplayCorrs(ZQ_CORRFMT_CIRCUITS, items, false, ZQ_CORRMODE_OPEN);
    Pane().ShowCorrDlg();
    ZQPump(3);
    return Dialog();
  }
  // Add Correlations over output 4: the dialog and the list of its first
  // tab, which offers the nine inputs.
  void OpenOverOutput4() {
    m_dlg = OpenDialogOver({Out(4)});
    ASSERT_NE(m_dlg, nullptr);
    m_list = m_dlg->GetList(0);
    ASSERT_NE(m_list, nullptr);
    ASSERT_EQ(m_list->GetItemCount(), 9);
  }
  long long IOCorrs(int optCkt) {
    return m_env.Value("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = " +
                       std::to_string(optCkt));
  }

  CZQTestCorrPage::Registration m_testPage;
  CZQDlgAddCorrs* m_dlg = nullptr;
  CZQCtlCorrList* m_list = nullptr;
};

TEST_F(AddCorrsGuiTest, ASelectionWithoutCorrelationsShowsTheBlankPageAndNoAdd) {
  CZQDlgAddCorrs* dlg = OpenDialogOver({Out(1), ZQSelCircuitKey(false, 1)});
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
  ASSERT_NO_FATAL_FAILURE(OpenOverOutput4());
  CZQDlgAddCorrs* dlg = m_dlg;
  CZQCtlCorrList* list = m_list;
  EXPECT_TRUE(dlg->GetAddButton()->IsEnabled());
  EXPECT_EQ(dlg->GetNotebook()->GetPageText(0), "Alarm");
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
  ASSERT_NO_FATAL_FAILURE(OpenOverOutput4());
  CZQDlgAddCorrs* dlg = m_dlg;
  CZQCtlCorrList* list = m_list;
  dlg->Raise();
  ZQPump(10);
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

// The main window on sample job 2, whose version is open for changes, under
// the focus rules of a desktop's window manager, with the program's own
// message boxes. The display adder of CPU 1 is given a second Bypass Zone
// LED, which no bypass group shows yet (LED 6 of frame 1).
class AddCorrsWindowGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_wm.Running()) << "the window manager's focus rules did not start";
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-addcorrs-", 2, "Job2-01", [](CZQJobFixture& f) {
      CZQVersionBuilder v = f.Version(2, 1);
      v.Led(1, 1, 6, v.LedGroup(94, "Store Bypass"));
    });
    m_frame->Raise();
    ZQPump(10);
  }
  void TearDown() override {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dlg = dynamic_cast<CZQDlgAddCorrs*>(w); dlg && !wxTheApp->IsScheduledForDestruction(dlg)) dlg->DoClose();
    ZQPump(3);
    CZQGuiJobWindowTest::TearDown();
  }
  // Clicks the job tree's item with the text (with `prefix`, the first
  // whose text starts with it).
  void ClickNode(const std::string& text, bool prefix = false) {
    wxTreeCtrl* tree = static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl();
    const wxTreeItemId item = ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) {
      return prefix ? t.rfind(text, 0) == 0 : t == text;
    });
    ASSERT_TRUE(item.IsOk()) << text;
    tree->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    ZQClickAt(m_sim, tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
  }
  // Clicks the middle of the button.
  void Press(wxWindow* button) { ZQClickAt(m_sim, button->GetScreenRect().GetPosition() + button->GetSize() / 2); }
  // The screen point in a row of a list control.
  static wxPoint RowPoint(wxListCtrl* list, long row) {
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(wxPoint(rect.x + 12, rect.y + rect.height / 2));
  }
  static CZQDlgAddCorrs* Dialog() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CZQDlgAddCorrs*>(w); d && d->IsShown() && !wxTheApp->IsScheduledForDestruction(d))
        return d;
    return nullptr;
  }
  // Clicks the tab with the text where it stands along the strip of tabs.
  void ClickTab(wxNotebook* tabs, const wxString& text) {
    int index = -1;
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
      if (tabs->GetPageText(i) == text) index = static_cast<int>(i);
    ASSERT_GE(index, 0) << "no tab " << text;
    for (int y = 2; y < 40; y += 4)
      for (int x = 2; x < tabs->GetSize().GetWidth(); x += 4)
        if (tabs->HitTest(wxPoint(x, y)) == index) {
          ZQClickAt(m_sim, tabs->ClientToScreen(wxPoint(x + 6, y + 4)));
          ASSERT_EQ(tabs->GetSelection(), index) << "the click did not choose the tab " << text;
          return;
        }
    FAIL() << "the tab " << text << " is not on the screen";
  }

  // The upper pane's list view.
  CZQVwBaseListWx* Upper() { return dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1)); }
  CZQDlgAddCorrs* OpenOverFirstRow(const std::string& item, bool prefix);
  CZQDlgAddCorrs* OpenOverFirstRowWithAddFocused(const std::string& item, bool prefix);
  void ExpectEscapeClosesTheDialog();

  CZQXWindowManager m_wm;
  wxUIActionSimulator m_sim;
};

// Notes the window each key press goes to while it lives.
class CZQKeyTakers : public wxEventFilter {
public:
  CZQKeyTakers() { wxEvtHandler::AddFilter(this); }
  ~CZQKeyTakers() override { wxEvtHandler::RemoveFilter(this); }
  CZQKeyTakers(const CZQKeyTakers&) = delete;
  CZQKeyTakers& operator=(const CZQKeyTakers&) = delete;

  int FilterEvent(wxEvent& event) override {
    // The first event of a key press, sent where the keyboard focus is.
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
      if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        wxWindow* top = wxGetTopLevelParent(window);
        takers.push_back(top ? std::string(top->GetLabel().utf8_str()) : "no window");
      }
    return Event_Skip;
  }
  std::vector<std::string> takers;  // the titles of the top-level windows that took them
};

// "Lab Bypass" has its LED already: the second Bypass Zone LED chosen in Add
// Correlations with the mouse and "&Add" is refused with a box, which the
// user answers with Return. The window manager gives the keys back to the
// window the box belongs to: the user's next key, Escape, is the dialog's and
// closes it. Nothing was written.
TEST_F(AddCorrsWindowGuiTest, AfterARefusedRowTheKeysStayInTheDialog) {
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  CZQDlgAddCorrs* dlg = OpenOverFirstRow("Bypass Groups", false);
  ASSERT_TRUE(dlg && dlg->IsActive());
  ASSERT_EQ(Upper()->GetList()->GetItemText(0, 1), "Lab Bypass");
  ClickTab(dlg->GetNotebook(), "Display");
  // The correlations pane follows the tab; the keys stay in the dialog.
  ZQPump(10);
  ASSERT_TRUE(dlg->IsActive()) << "choosing a tab made another window active";
  CZQCtlCorrList* leds = dlg->GetList(dlg->GetNotebook()->GetSelection());
  ASSERT_TRUE(leds);
  ASSERT_EQ(leds->GetItemCount(), 1) << "the second Bypass Zone LED is not offered";
  const CZQVersionSnapshot before(m_fixture.Path(), 2, 1);

  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  {
    CZQMessageBoxWatch boxes(wxID_OK, ZQBoxAnswer::Return);
    ZQClickAt(m_sim, RowPoint(leds, 0), wxMOUSE_BTN_LEFT, 5);
    Press(dlg->GetAddButton());
    ASSERT_TRUE(boxes.WaitFor(1)) << "no refusal came";
    ASSERT_EQ(boxes.Opened(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Cannot add more than 1 LED to a Bypass group");
  }
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1)), std::vector<std::string>());

  // The user presses Escape where the keys went.
  for (int i = 0; i < 100 && !(dlg->IsActive() || m_frame->IsActive()); ++i) ZQPump(2);
  ExpectEscapeClosesTheDialog();
}

// The user presses Escape: the dialog's window takes the key, and the
// dialog closes.
void AddCorrsWindowGuiTest::ExpectEscapeClosesTheDialog() {
  CZQKeyTakers keys;
  ASSERT_TRUE(ZQXPressKey(kZQXEscape));
  for (int i = 0; i < 100 && keys.takers.empty(); ++i) ZQPump(2);
  ASSERT_FALSE(keys.takers.empty()) << "no window took the key";
  EXPECT_EQ(keys.takers.front(), "Select items to add") << "the keys went to another window";
  for (int i = 0; i < 100 && Dialog(); ++i) ZQPump(2);
  EXPECT_EQ(Dialog(), nullptr) << "Escape did not close the dialog";
}

// Clicks the tree item (`prefix`: the first item whose text starts with it)
// and the first row of its list, and opens Add Correlations over that row;
// the dialog, which the window manager made active, or none.
CZQDlgAddCorrs* AddCorrsWindowGuiTest::OpenOverFirstRow(const std::string& item, bool prefix) {
  ClickNode(item, prefix);
  CZQVwBaseListWx* upper = Upper();
  EXPECT_TRUE(upper);
  if (!upper) return nullptr;
  ZQClickAt(m_sim, RowPoint(upper->GetList(), 0));
  // The lower pane follows the selection after a short delay.
  for (int i = 0; i < 100 && !m_frame->QueryCommand(ZQCmd::AddCorrelations).enabled; ++i) ZQPump(2);
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::AddCorrelations));
  for (int i = 0; i < 100 && !(Dialog() && Dialog()->IsActive()); ++i) ZQPump(2);
  CZQDlgAddCorrs* dlg = Dialog();
  EXPECT_TRUE(dlg && dlg->IsActive()) << "Add Correlations did not open its dialog with the keys";
  return dlg;
}

// Opens Add Correlations over the first row of the list of the tree item
// and gives "&Add" the keyboard with Tab; the dialog, or none.
CZQDlgAddCorrs* AddCorrsWindowGuiTest::OpenOverFirstRowWithAddFocused(const std::string& item, bool prefix) {
  CZQDlgAddCorrs* dlg = OpenOverFirstRow(item, prefix);
  if (!dlg) return nullptr;
  wxWindow* add = dlg->GetAddButton();
  EXPECT_TRUE(add->IsEnabled());
  for (int tabs = 0; tabs < 12 && wxWindow::FindFocus() != add; ++tabs) {
    EXPECT_TRUE(ZQXPressKey(0xff09));  // Tab
    ZQPump(5);
  }
  EXPECT_EQ(wxWindow::FindFocus(), add) << "Tab never reached Add";
  return dlg;
}

// The dialog open over "Lab Bypass", the user clicks the main window's title
// bar and then the job tree's "Job Details", whose view has no correlations
// pane: the dialog goes with the pane it adds to, and the program goes on
// (the dialog outlived its window and its place was saved from a window
// already gone). Add Correlations over a bypass group opens it again.
TEST_F(AddCorrsWindowGuiTest, TheDialogGoesWithItsPaneWhenTheTreeShowsAnItemWithoutCorrelations) {
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  ASSERT_TRUE(OpenOverFirstRowWithAddFocused("Bypass Groups", false));
  ASSERT_TRUE(ZQXActivateWindow(std::string(m_frame->GetTitle().utf8_str())));
  for (int i = 0; i < 100 && !m_frame->IsActive(); ++i) ZQPump(2);
  ASSERT_TRUE(m_frame->IsActive()) << "the main window did not take the keys";
  ClickNode("Job Details", true);
  for (int i = 0; i < 100 && Dialog(); ++i) ZQPump(2);
  EXPECT_EQ(Dialog(), nullptr) << "the dialog outlived its pane";
  ASSERT_TRUE(OpenOverFirstRowWithAddFocused("Bypass Groups", false));
  Dialog()->DoClose();
  ZQPump(5);
}

// The dialog open over the first device of loop 1 (an input), the keyboard
// on "&Add"; the user works in the main window (a click on its title bar)
// and Shift+clicks "Door Release", an output: inputs and an output share no
// kind of correlation, and the dialog shows the blank page and greys Add
// while it is not the active window. A click on the dialog's title bar gives
// it the keyboard again: an enabled control of the dialog has it, and the
// user's Escape closes the dialog.
TEST_F(AddCorrsWindowGuiTest, AddGreyedWhileTheDialogIsInactiveLeavesTheKeysOnAnEnabledControl) {
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  CZQDlgAddCorrs* dlg = OpenOverFirstRowWithAddFocused("Loop 1", true);
  ASSERT_TRUE(dlg);
  wxWindow* add = dlg->GetAddButton();
  ASSERT_EQ(wxWindow::FindFocus(), add);

  ASSERT_TRUE(ZQXActivateWindow(std::string(m_frame->GetTitle().utf8_str())));
  for (int i = 0; i < 100 && !m_frame->IsActive(); ++i) ZQPump(2);
  ASSERT_TRUE(m_frame->IsActive()) << "the main window did not take the keys";
  CZQVwBaseListWx* upper = Upper();
  ASSERT_TRUE(upper);
  wxListCtrl* list = upper->GetList();
  long output = -1;
  for (long row = 0; row < list->GetItemCount() && output < 0; ++row)
    for (int column = 0; column < list->GetColumnCount(); ++column)
      if (list->GetItemText(row, column) == "Door Release") output = row;
  ASSERT_GE(output, 0) << "no Door Release in the loop's list";
  m_sim.KeyDown(WXK_SHIFT);
  ZQClickAt(m_sim, RowPoint(list, output));
  m_sim.KeyUp(WXK_SHIFT);
  for (int i = 0; i < 100 && add->IsEnabled(); ++i) ZQPump(2);
  ASSERT_EQ(Dialog(), dlg);
  ASSERT_FALSE(add->IsEnabled()) << "Add is still offered";
  ZQScreenshot(dlg, "add-corrs-greyed-while-inactive");

  ASSERT_TRUE(ZQXActivateWindow("Select items to add"));
  for (int i = 0; i < 100 && !dlg->IsActive(); ++i) ZQPump(2);
  ASSERT_TRUE(dlg->IsActive()) << "the dialog did not take the keys";
  ZQPump(10);
  wxWindow* focus = wxWindow::FindFocus();
  ASSERT_NE(focus, nullptr) << "no control has the keyboard";
  EXPECT_EQ(wxGetTopLevelParent(focus), dlg);
  EXPECT_TRUE(focus->IsEnabled());
  ExpectEscapeClosesTheDialog();
}

}  // namespace
