// The main window over copies of sample jobs 1 and 2 as a user meets it in a
// day of work, with real keys and clicks: the context menus of every view
// and the Insert menu of the display adder, a context menu that closes
// before its command's dialog, a paste that selects what it brought, the
// differences of the lists and of the summary items, the dialogs of Import
// Job and New Job, and the status line. Shots go to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQDlgAddCorrs.h"
#include "app/wx/ZQDlgBuildConvert.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "resources/ZQErrorCodes.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQScreenGrab.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQWxAssertTrap.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwBaseWx.h"

// The mapped pop-up windows of the screen (ZQGuiWindowStack.cpp).
std::vector<std::vector<int>> ZQPopupWindowRects();
// Turns of the wheel (ZQFakeWheel.cpp: X buttons 6 left, 7 right).
bool ZQFakeWheel(int button, int clicks);

namespace {

class WindowTrialTest : public CZQGuiJobWindowTest {
protected:
  void Open(int jobID, const std::string& title, const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-trial-", jobID, title, prepare);
    m_frame->Raise();
    ZQPump(10);
  }
  CZQVwJobTree* TreePane() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0)); }
  wxTreeCtrl* Tree() const { return TreePane()->GetTreeCtrl(); }
  // Clicks the tree item with the text (scrolled into view first).
  void ClickNode(const std::string& text) {
    const wxTreeItemId item =
        ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t == text; });
    ASSERT_TRUE(item.IsOk()) << text;
    Tree()->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
    ClickAt(Tree()->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    ZQPump(10);
    ASSERT_EQ(std::string(Tree()->GetItemText(Tree()->GetSelection()).utf8_str()), text);
  }
  void ClickAt(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT) { ZQClickAt(m_sim, screen, button, 5); }
  void Key(int key, int modifiers = wxMOD_NONE) {
    m_sim.Char(key, modifiers);
    ZQPump(5);
  }
  CZQVwBaseListWx* UpperList() const { return dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1)); }
  CZQVwCorrsWnd* LowerPane() const { return dynamic_cast<CZQVwCorrsWnd*>(m_frame->GetPane(2)); }
  // The screen point in the middle of a row of a list control.
  static wxPoint RowPoint(wxListCtrl* list, long row, int x = 30) {
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(wxPoint(x, rect.y + rect.height / 2));
  }
  std::string Status() const { return std::string(m_frame->GetStatusBar()->GetStatusText(0).utf8_str()); }
  long long Count(const std::string& sql) { return CZQSqliteDb(m_fixture.Path(), true).Int(sql); }
  // The tree item's image (the compare mark of differences mode).
  int ImageOf(const std::string& text) {
    const wxTreeItemId item =
        ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t == text; });
    return item.IsOk() ? Tree()->GetItemImage(item) : -1;
  }

  wxUIActionSimulator m_sim;
};

// The texts (without mnemonics and accelerators) of a toolkit menu's items.
std::vector<std::string> Labels(wxMenu* menu) {
  std::vector<std::string> labels;
  for (wxMenuItem* item : menu->GetMenuItems())
    if (!item->IsSeparator()) labels.push_back(std::string(item->GetItemLabelText().utf8_str()));
  return labels;
}

// Notes the items of each popup menu the window opens.
class CMenuSpy {
public:
  explicit CMenuSpy(wxWindow* window) : m_window(window) {
    m_window->Bind(wxEVT_MENU_OPEN, &CMenuSpy::OnOpen, this);
  }
  ~CMenuSpy() { m_window->Unbind(wxEVT_MENU_OPEN, &CMenuSpy::OnOpen, this); }
  std::vector<std::string> labels;
  int opened = 0;
  wxMenu* menu = nullptr;  // the last one, while it is open

private:
  void OnOpen(wxMenuEvent& event) {
    event.Skip();
    if (!event.IsPopup() || !event.GetMenu()) return;
    ++opened;
    labels = Labels(event.GetMenu());
    menu = event.GetMenu();
  }
  wxWindow* m_window;
};

// Every node of sample jobs 1 and 2 shows views whose context menus exist:
// the upper view's and the correlations pane's menu ids name menus with
// items.
TEST_F(WindowTrialTest, EveryViewOfJobs1And2AsksForAMenuThatExists) {
  for (const auto& [job, title] : {std::pair{1, "Job1-01"}, std::pair{2, "Job2-01"}}) {
    SCOPED_TRACE(title);
    if (m_frame) CloseWindow();
    Open(job, title);
    Tree()->ExpandAll();
    std::vector<wxTreeItemId> items;
    std::function<void(const wxTreeItemId&)> collect = [&](const wxTreeItemId& parent) {
      wxTreeItemIdValue cookie;
      for (wxTreeItemId id = Tree()->GetFirstChild(parent, cookie); id.IsOk(); id = Tree()->GetNextChild(parent, cookie)) {
        items.push_back(id);
        collect(id);
      }
    };
    collect(Tree()->GetRootItem());
    ASSERT_GT(items.size(), 10u);
    std::set<unsigned> seen;
    for (const wxTreeItemId& id : items) {
      const std::string text(Tree()->GetItemText(id).utf8_str());
      SCOPED_TRACE(text);
      Tree()->SelectItem(id);
      ZQPump(1);
      for (int pane : {1, 2}) {
        auto* view = dynamic_cast<CZQVwBaseWx*>(m_frame->GetPane(pane));
        if (!view) continue;
        const unsigned menu = view->Model().GetContextMenuID();
        seen.insert(menu);
        EXPECT_FALSE(ZQLoadMenu(static_cast<int>(menu)).empty())
            << view->Model().GetClassName() << " asks for menu " << menu << ", which does not exist";
      }
    }
    EXPECT_TRUE(seen.count(216)) << "the display adder's view was not met";
  }
}

// The display adder "96 LED Frame": a right click on a row opens its own
// menu, and the Insert menu takes its add items.
TEST_F(WindowTrialTest, TheDisplayAdderHasItsContextMenuAndInsertOffersAddCorrelations) {
  Open(1, "Job1-01");
  ClickNode("96 LED Frame");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  wxListCtrl* list = view->GetList();
  ASSERT_GT(list->GetItemCount(), 0);
  CMenuSpy spy(view);
  wxTimer escape;
  escape.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (spy.opened) m_sim.Char(WXK_ESCAPE);
  });
  escape.Start(300);
  ClickAt(RowPoint(list, 0), wxMOUSE_BTN_RIGHT);
  ZQPump(20);
  escape.Stop();
  ASSERT_EQ(spy.opened, 1) << "no context menu came up";
  EXPECT_EQ(spy.labels, (std::vector<std::string>{"Add Display Item", "Modify Item", "Delete Item", "Add Correlations",
                                                 "View Linked Items", "Copy", "Paste", "Paste Special...", "Help"}));

  wxMenu* insert = m_frame->GetMenuBar()->GetMenu(2);
  const std::vector<std::string> labels = Labels(insert);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Add Correlations"), labels.end()) << "Insert menu";
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Add Display Item"), labels.end()) << "Insert menu";
}

// What the user met after a right click on a pane: the context menus that
// came up, the texts of the first one, and the clicks given to a dialog that
// a later menu covered.
struct CContextMenuUser {
  int opened = 0;
  int clicksOnDialog = 0;
  std::vector<std::string> labels;
};

// The window's pop-up menu on the screen (x, y, width, height), or none.
std::vector<int> ShownMenuRect() {
  for (const std::vector<int>& r : ZQPopupWindowRects())
    if (r[2] > 50 && r[3] > 50) return r;  // not the toolkit's small hidden helper window
  return {};
}

// Right-clicks `at` on the pane `view` (or opens the menu with `open`, the
// pointer at `at`); in the first menu the keyboard
// chooses the item `choose` (none there: Escape). A later menu is closed
// with Escape, or, when `dialogUp` names a point of a dialog that is up, the
// user clicks there (the click such a menu takes).
CContextMenuUser RightClickAndChoose(wxUIActionSimulator& sim, wxWindow* view, const wxPoint& at,
                                     const std::string& choose,
                                     const std::function<std::optional<wxPoint>()>& dialogUp = nullptr,
                                     const std::function<void()>& open = nullptr) {
  CContextMenuUser user;
  CMenuSpy spy(view);
  int handled = 0, unanswered = 0;
  wxTimer hand;
  hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const std::vector<int> menu = ShownMenuRect();
    if (menu.empty()) return;
    if (spy.opened == handled) {
      // A menu left open after its answer goes with Escape, and the test fails.
      if (++unanswered > 10) {
        ADD_FAILURE() << "a menu stayed open";
        sim.Char(WXK_ESCAPE);
      }
      return;
    }
    unanswered = 0;
    handled = spy.opened;
    if (handled == 1) user.labels = spy.labels;
    const std::optional<wxPoint> dialog = dialogUp ? dialogUp() : std::nullopt;
    // The keyboard walks the items the menu offers (not the separators and
    // greyed ones) to the one chosen.
    int steps = 0;
    bool found = false;
    for (wxMenuItem* item : spy.menu->GetMenuItems()) {
      if (item->IsSeparator() || !item->IsEnabled()) continue;
      ++steps;
      if ((found = std::string(item->GetItemLabelText().utf8_str()) == choose)) break;
    }
    if (handled == 1 && found) {
      for (int i = 0; i < steps; ++i) sim.Char(WXK_DOWN);
      sim.Char(WXK_RETURN);
    } else if (handled > 1 && dialog) {
      ++user.clicksOnDialog;
      sim.MouseMove(*dialog);
      wxMilliSleep(30);
      sim.MouseClick();
    } else {
      sim.Char(WXK_ESCAPE);
    }
  });
  hand.Start(150);
  sim.MouseMove(at);
  ZQPump(3);
  if (open)
    open();
  else
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
  ZQPump(10);
  hand.Stop();
  user.opened = spy.opened;
  return user;
}

// "Add Correlations" chosen in the context menu of a row of the
// correlations pane (a list with no current row yet, so that the list and
// the toolkit each ask for a menu for the one right click): one menu comes
// up, the dialog comes up with no menu over it, and the user's next click
// (on the dialog's Close) reaches the dialog.
TEST_F(WindowTrialTest, ALowerPaneMenuClosesBeforeItsDialogTakesTheNextClick) {
  Open(2, "Job2-01");
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  ClickNode("Loop 1");
  CZQVwBaseListWx* upper = UpperList();
  ASSERT_TRUE(upper);
  ClickAt(RowPoint(upper->GetList(), 7));  // relay 20.1, with correlations
  ZQPump(20);
  CZQVwCorrsWnd* lower = LowerPane();
  ASSERT_TRUE(lower);
  ASSERT_TRUE(m_frame->IsLowerPaneShown());
  CZQCtlCorrList* corrs = lower->GetList(lower->GetNotebook()->GetSelection());
  ASSERT_TRUE(corrs);
  ASSERT_GT(corrs->GetItemCount(), 0);
  auto dialog = []() -> CZQDlgAddCorrs* {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CZQDlgAddCorrs*>(w); d && d->IsShown() && !wxTheApp->IsScheduledForDestruction(d))
        return d;
    return nullptr;
  };
  auto closePoint = [&]() -> std::optional<wxPoint> {
    CZQDlgAddCorrs* dlg = dialog();
    wxWindow* close = dlg ? dlg->FindWindow(wxID_CANCEL) : nullptr;
    if (!close) return std::nullopt;
    return close->GetScreenRect().GetPosition() + close->GetSize() / 2;
  };
  const CContextMenuUser user = RightClickAndChoose(m_sim, lower, RowPoint(corrs, 0), "Add Correlations", closePoint);
  ASSERT_FALSE(user.labels.empty()) << "no context menu came up";
  EXPECT_EQ(user.labels.front(), "Add Correlations");
  for (int i = 0; i < 30 && !dialog(); ++i) ZQPump(2);
  EXPECT_EQ(user.opened, 1) << "another menu came up after the command";
  EXPECT_TRUE(ShownMenuRect().empty()) << "a menu is left on the screen";
  CZQDlgAddCorrs* dlg = dialog();
  ASSERT_TRUE(dlg || user.clicksOnDialog) << "Add Correlations did not open its dialog";
  int clicks = user.clicksOnDialog;
  if (dlg) {
    ZQScreenshot(dlg, "lower-pane-menu-then-add-correlations");
    if (const std::optional<wxPoint> close = closePoint(); close && clicks == 0) {
      ++clicks;
      ClickAt(*close);
      ZQPump(10);
    }
  }
  EXPECT_EQ(dialog(), nullptr) << "the click on Close did not reach the dialog";
  EXPECT_EQ(clicks, 1) << "the first click on Close went elsewhere";
  if (CZQDlgAddCorrs* left = dialog()) left->DoClose();
  ZQPump(3);
}

// Copy and paste of a device in the loop list with the keyboard: the new
// device is written into the loop, its row is the list's selection and the
// correlations pane below shows it.
TEST_F(WindowTrialTest, APasteSelectsTheNewRowAndThePaneShowsIt) {
  Open(2, "Job2-01");
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  wxListCtrl* list = view->GetList();
  const int rowsBefore = list->GetItemCount();
  const std::string devices = "SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1";
  const long long inputsBefore = Count(devices);
  const long long otherBefore = Count("SELECT COUNT(*) FROM InputCircuits WHERE NOT (JobID = 2 AND VersionNo = 1)");
  std::vector<uint32_t> keysBefore;
  for (int row = 0; row < view->ListView().List().GetRowCount(); ++row)
    keysBefore.push_back(view->ListView().List().GetRow(row).data);
  // The first device (1.1, an input) is copied; a later row is clicked, then pasted on.
  ClickAt(RowPoint(list, 0));
  Key('C', wxMOD_CONTROL);
  ClickAt(RowPoint(list, 1));
  ZQPump(20);
  Key('V', wxMOD_CONTROL);
  ZQPump(20);
  ASSERT_EQ(Count(devices), inputsBefore + 1) << "the paste wrote no device";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE NOT (JobID = 2 AND VersionNo = 1)"), otherBefore);
  ASSERT_EQ(list->GetItemCount(), rowsBefore + 1);
  const std::vector<uint32_t> selected = view->ListView().List().GetSelectedItemData();
  ASSERT_EQ(selected.size(), 1u) << "the pasted row is not the selection";
  EXPECT_EQ(std::find(keysBefore.begin(), keysBefore.end(), selected.front()), keysBefore.end())
      << "the selection is a row that was there before";
  EXPECT_EQ(list->GetSelectedItemCount(), 1);
  CZQVwCorrsWnd* lower = LowerPane();
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->Pane().GetSelection(), selected) << "the lower pane shows another item";
  ZQScreenshot(m_frame, "paste-selects-the-new-row");
}

// Ctrl+C on "Fan Shutdown B" (the second relay of "Fan Shutdown A") in the
// list of loop 1, Delete on "Fan Shutdown A" (which takes its second relay
// along), then Ctrl+V in the list of loop 2: the keys of the clipboard name
// a device that is gone. The paste says so and writes nothing, and the
// window goes on.
TEST_F(WindowTrialTest, CtrlVOfADeviceDeletedSinceTheCopyIsRefused) {
  // A version not yet loaded on a panel, so that it may be changed.
  Open(1, "Job1-01", [](CZQJobFixture& fx) { fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1"); });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  const auto rowOf = [&](const std::string& tag) {
    const CZQListModel& rows = UpperList()->ListView().List();
    for (int row = 0; row < rows.GetRowCount(); ++row)
      if (rows.GetText(row, ZQLoopCol::Tag1) == tag) return row;
    return -1;
  };
  const int second = rowOf("Fan Shutdown B");
  ASSERT_GE(second, 0);
  ClickAt(RowPoint(view->GetList(), second));
  Key('C', wxMOD_CONTROL);
  const int primary = rowOf("Fan Shutdown A");
  ASSERT_GE(primary, 0);
  ClickAt(RowPoint(view->GetList(), primary));
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);  // the delete's question
  Key(WXK_DELETE);
  ZQPump(20);
  const std::string fans =
      "SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag LIKE 'Fan Shutdown%'";
  ASSERT_EQ(Count(fans), 0) << "the delete did not run: " << ZQTestPrompt().ShownTexts();

  ClickNode("Loop 2");
  view = UpperList();
  ASSERT_TRUE(view);
  ClickAt(RowPoint(view->GetList(), 0));
  const std::string all = "SELECT COUNT(*) FROM OutputCircuits";
  const long long outputs = Count(all);
  const long long inputs = Count("SELECT COUNT(*) FROM InputCircuits");
  const int rowsBefore = view->GetList()->GetItemCount();
  ZQTestPrompt().Clear();
  Key('V', wxMOD_CONTROL);
  ZQPump(20);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u) << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 1000 + ZQERR_SOURCE_DELETED);
  EXPECT_EQ(Count(all), outputs);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits"), inputs);
  EXPECT_EQ(UpperList()->GetList()->GetItemCount(), rowsBefore);
  ZQScreenshot(m_frame, "stale-paste-refused");
}

// Copy chosen with the keyboard in the context menu of a loop row, the row
// chosen just before the menu opens: a right click on a row not yet
// selected, or Down to the row and the context-menu key at once. Down to
// "Copy" and Enter hand Copy to the list with that row selected, and the
// window raises no toolkit warning on the way (the environment fails the
// test on any): the pane below builds its pages for the row once, before the
// menu, not again under it, and its new tabs are placed before the menu's
// closing paints the window.
TEST_F(WindowTrialTest, CopyChosenByKeyboardInTheUpperListsMenuCopiesTheRowWithoutAToolkitWarning) {
  Open(2, "Job2-01");
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  wxListCtrl* list = view->GetList();
  // The command the menu hands to the view, and the first page of the pane
  // below as the menu opens.
  int copies = 0;
  view->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
    ++copies;
    e.Skip();
  }, ZQWxId(ZQCmd::Copy));
  wxWeakRef<wxWindow> pageUnderMenu;
  view->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
    e.Skip();
    if (CZQVwCorrsWnd* lower = LowerPane(); lower && lower->GetNotebook()->GetPageCount() > 0)
      pageUnderMenu = lower->GetNotebook()->GetPage(0);
  });
  struct SCase {
    const char* name;
    int row;          // relays 20.1 and 21.1, with correlations in the pane below
    bool menuKey;     // the context-menu key after Down from the row above
  };
  for (const SCase& c : {SCase{"right-click", 7, false}, SCase{"menu-key", 8, true}}) {
    SCOPED_TRACE(c.name);
    std::function<void()> open;
    if (c.menuKey) {
      ClickAt(RowPoint(list, c.row - 1));
      ZQPump(20);
      open = [&] {
        m_sim.Char(WXK_DOWN);
        m_sim.Char(WXK_MENU);
      };
    }
    copies = 0;
    pageUnderMenu = nullptr;
    const CContextMenuUser user = RightClickAndChoose(m_sim, view, RowPoint(list, c.row), "Copy", nullptr, open);
    ASSERT_EQ(user.opened, 1) << "no context menu came up";
    ZQPump(10);
    EXPECT_TRUE(ShownMenuRect().empty()) << "a menu is left on the screen";
    EXPECT_EQ(copies, 1) << "Copy was not chosen";
    EXPECT_TRUE(pageUnderMenu) << "the pane below built its pages again under the menu";
    EXPECT_EQ(view->ListView().List().GetSelectedItemData(), std::vector<uint32_t>{view->ListView().List().GetRow(c.row).data});
    ZQScreenshot(m_frame, std::string("copy-from-upper-list-menu-") + c.name);
  }
}

// Differences mode on a new version whose only changes are in columns the
// list hides on this job, which is not coded (the Code of input 1, the
// NonCoded flag of every output): the rows of the changed circuits are
// marked changed, and no other row is.
TEST_F(WindowTrialTest, ADifferenceInAColumnTheJobHidesMarksTheRowChanged) {
  Open(2, "Job2-01");
  ASSERT_EQ(Count("SELECT CodedSystem FROM Options WHERE JobID = 2 AND VersionNo = 1"), 0);
  const int16_t v2 = m_db.CreateJobVersion(2, 0, CZQGUID::Null(), "Hidden columns", "Tester", 1);
  ASSERT_EQ(v2, 2);
  m_db.Execute("UPDATE InputCircuits SET Code = 1, CodeCycles = 4 WHERE JobID = 2 AND VersionNo = 2 AND CktNo = 1");
  m_db.Execute("UPDATE OutputCircuits SET NonCoded = 1 - NonCoded WHERE JobID = 2 AND VersionNo = 2");
  // The circuits of loop 1 changed: (CktNo, output).
  std::set<std::pair<uint32_t, bool>> changed;
  for (const auto& row : CZQSqliteDb(m_fixture.Path(), true)
                             .Rows("SELECT CktNo, 0 FROM InputCircuits WHERE JobID = 2 AND VersionNo = 2 AND CktNo = 1 "
                                   "AND LoopNo = 1 UNION SELECT CktNo, 1 FROM OutputCircuits WHERE JobID = 2 AND "
                                   "VersionNo = 2 AND LoopNo = 1"))
    changed.insert({static_cast<uint32_t>(std::stoul(row[0])), row[1] == "1"});
  ASSERT_TRUE(changed.count({1u, false}));
  ASSERT_GT(changed.size(), 1u);
  m_doc->SetActiveJob(2, 2);
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));
  Compare(2, 1);
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  const CZQListModel& rows = view->ListView().List();
  std::set<std::pair<uint32_t, bool>> marked;
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    const ZQListRow& r = rows.GetRow(row);
    const SZQLoopItem item = ZQDecodeLoopItem(r.data);
    SCOPED_TRACE(rows.GetText(row, 0));
    if (r.image == ZQImgChanged) marked.insert({item.cktNo, item.output});
    if (!changed.count({item.cktNo, item.output})) {
      EXPECT_TRUE(r.image != ZQImgChanged && r.image != ZQImgChangedTo);
    }
  }
  EXPECT_EQ(marked, changed);
  ZQScreenshot(m_frame, "differences-hidden-column");
}

// Compare: the summary items at the end of the tree are marked changed when
// their rows differ between the versions, and identical when they do not.
TEST_F(WindowTrialTest, CompareMarksTheSummaryItemsByTheirRows) {
  Open(2, "Job2-01");
  const int16_t v2 = m_db.CreateJobVersion(2, 0, CZQGUID::Null(), "Summary", "Tester", 1);
  ASSERT_EQ(v2, 2);
  // An input's tag (Input Summary) and a status correlation (Common System
  // Status) change; the outputs stay as they are.
  m_db.Execute("UPDATE InputCircuits SET Tag = 'Renamed' WHERE JobID = 2 AND VersionNo = 2 AND CktNo = "
               "(SELECT MIN(CktNo) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 2)");
  m_db.Execute("DELETE FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 2");
  ASSERT_GT(Count("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1"), 0)
      << "the sample has no status correlation to remove";
  m_doc->SetActiveJob(2, 2);
  Compare(2, 1);
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  EXPECT_EQ(ImageOf("Common System Status"), ZQ_TREE_IMAGE_CHANGED);
  EXPECT_EQ(ImageOf("Input Summary"), ZQ_TREE_IMAGE_CHANGED);
  EXPECT_EQ(ImageOf("Output Summary"), ZQ_TREE_IMAGE_BOTH);
  ZQScreenshot(m_frame, "compare-summary-items");
}

// Import Job opens the New Job Version dialog: the comment typed at once
// goes into the Comments field, blanks and all; the dialog stays open
// until OK is clicked.
TEST_F(WindowTrialTest, ACommentTypedIntoImportJobsNewVersionDialogIsKeptWhole) {
  Open(2, "Job2-01");
  theApp.GetProfile().WriteString("User", "UserName", "Tester");  // as the first start asks
  CZQTempDir dir;
  const std::string archive = dir.File("Job2-01.zq7job");
  theApp.GetProfile().WriteString("Folders", "JobFilePath", dir.Path());
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(archive); });
    ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ExportJob));
    ZQPump(5);
  }
  CZQChooserScript open([&](const ZQChooserRequest&) { return std::optional<std::string>(archive); });
  std::string typed, comments;
  bool stillOpen = false;
  wxTimer user;
  int step = 0;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    CZQDlgNewVersion* dlg = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CZQDlgNewVersion*>(w); d && d->IsShown()) dlg = d;
    if (!dlg) return;
    ++step;
    if (step == 2) {
      m_sim.MouseMove(dlg->GetScreenRect().GetPosition() + wxPoint(20, 20));
      m_sim.Text("moved to the east wing");
    } else if (step == 8) {
      stillOpen = true;
      comments = std::string(dlg->GetField(ZQJobDlgId::Comments)->GetValue().utf8_str());
      ZQScreenshot(dlg, "import-job-new-version-typed");
      wxWindow* ok = dlg->FindWindow(wxID_OK);
      m_sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
      m_sim.MouseClick();
    } else if (step > 30) {
      dlg->EndModal(wxID_CANCEL);
    }
  });
  user.Start(150);
  ZQTestPrompt().Clear();
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ImportJob));
  user.Stop();
  EXPECT_FALSE(ZQTestPrompt().WasShown(143)) << "\"Please complete all fields.\": the dialog was submitted early";
  EXPECT_TRUE(stillOpen) << "the dialog closed while the comment was typed";
  EXPECT_EQ(comments, "moved to the east wing");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 2 AND Description = 'moved to the east wing'"), 1);
}

// The dialogs that ask for a comment, as they come up: the keyboard is in
// the first empty field (the comment when the user's name is filled in
// from the preferences), a text with blanks goes into it whole, and Enter in
// the comment starts a new line instead of pressing OK.
TEST_F(WindowTrialTest, TheCommentDialogsGiveTheKeyboardToTheirFirstEmptyField) {
  Open(2, "Job2-01");
  const struct {
    const char* name;
    std::function<wxDialog*()> make;
    int focused;
    std::string typed, kept;
  } cases[] = {
      {"New Job Version", [&] { return new CZQDlgNewVersion(m_frame, "Job2"); }, ZQJobDlgId::Comments,
       "moved to the east wing\nsee the drawings", "moved to the east wing\nsee the drawings"},
      {"Convert Job", [&] { return new CZQDlgConvertJob(m_frame, "Job2", 0); }, ZQBuildDlgId::Comments,
       "for the new panel\nkeep the loops", "for the new panel\nkeep the loops"},
      {"Create Job", [&] { return new CZQDlgNewJob(m_frame, false, true, 255); }, ZQJobDlgId::Description,
       "Maple Street annex", "Maple Street annex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    theApp.GetProfile().WriteString("User", "UserName", "Tester");
    std::unique_ptr<wxDialog> dlg(c.make());
    int focused = 0;
    std::string value;
    bool open = false;
    wxTimer user;
    int step = 0;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!dlg->IsShown()) return;
      if (++step == 3) {
        wxWindow* focus = wxWindow::FindFocus();
        focused = focus ? focus->GetId() : 0;
        m_sim.Text(c.typed.substr(0, c.typed.find('\n')).c_str());
        if (c.typed.find('\n') != std::string::npos) {
          m_sim.Char(WXK_RETURN);
          m_sim.Text(c.typed.substr(c.typed.find('\n') + 1).c_str());
        }
      } else if (step == 8) {
        open = dlg->IsModal();
        if (auto* field = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(c.focused)))
          value = std::string(field->GetValue().utf8_str());
        dlg->EndModal(wxID_CANCEL);
      }
    });
    user.Start(150);
    ZQTestPrompt().Clear();
    dlg->ShowModal();
    user.Stop();
    EXPECT_EQ(focused, c.focused) << "the keyboard was elsewhere";
    EXPECT_TRUE(open) << "the dialog closed while the text was typed";
    EXPECT_TRUE(ZQTestPrompt().GetShown().empty()) << ZQTestPrompt().GetShown().front().text;
    EXPECT_EQ(value, c.kept);
  }
}

// The status line's report of a validation belongs to its version: opening
// another job clears it.
TEST_F(WindowTrialTest, TheStatusLineForgetsTheValidationOfTheJobThatWasOpen) {
  Open(2, "Job2-01");
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ValidateJob));
  ZQPump(5);
  ASSERT_EQ(Status().rfind("Job2-01 validated:", 0), 0u) << Status();
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int {
    auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
    EXPECT_TRUE(chooser);
    if (!chooser) return wxID_CANCEL;
    for (int row = 0; row < chooser->GetJobList()->Model().GetRowCount(); ++row)
      if (chooser->GetJobList()->Model().GetRow(row).data == 1) chooser->SelectJob(row);
    chooser->DoOK();
    return chooser->GetReturnCode();
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::OpenJob));
  ZQPump(5);
  ASSERT_EQ(m_doc->GetOpenJobID(), 1);
  EXPECT_EQ(Status().find("validated"), std::string::npos) << Status();
}

// New Job as a user who has every product type of the brand enabled meets
// it: ten models, of which the shipped templates serve two. The user walks
// the model list with the Down key; on every model without a template OK is
// disabled and the dialog says why, on a model with one OK is enabled and
// the words go. Shot: new-job-model-without-template.
TEST_F(WindowTrialTest, NewJobSaysWhyOKStaysDisabled) {
  Open(2, "Job2-01");
  // The settings of such a user: every product type of brand 1.
  theApp.GetProfile().WriteInt("Jobs", "PAC", 127);
  theApp.ReadProductMask();
  const long long jobsBefore = Count("SELECT COUNT(*) FROM Jobs");
  struct Seen {
    std::string model;
    bool hasTemplate = false, okEnabled = false;
    std::string reason;
    bool reasonShown = false;
  };
  std::vector<Seen> seen;
  int offered = 0;
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgNewJob*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(10);
    wxChoice* models = dlg->GetModelList();
    offered = static_cast<int>(models->GetCount());
    models->SetFocus();
    ZQPump(3);
    EXPECT_EQ(models->GetSelection(), 0);
    for (int i = 1; i < offered; ++i) {
      Key(WXK_DOWN);
      ZQPump(5);
      EXPECT_EQ(models->GetSelection(), i) << "Down did not move to the next model";
      Seen s;
      s.model = std::string(models->GetString(static_cast<unsigned>(i)).utf8_str());
      const int model = dlg->Presenter().Models()[static_cast<size_t>(i)].model;
      s.hasTemplate = Count("SELECT COUNT(*) FROM SYSTemplates WHERE Model = " + std::to_string(model)) > 0;
      s.okEnabled = dlg->FindWindow(wxID_OK)->IsEnabled();
      wxStaticText* reason = dlg->GetOKDisabledReason();
      s.reason = std::string(reason->GetLabel().utf8_str());
      // The words stand inside the dialog, below the list, where they are read.
      const wxRect inside = dlg->GetClientRect();
      const wxRect at(dlg->ScreenToClient(reason->GetScreenPosition()), reason->GetSize());
      s.reasonShown = reason->IsShownOnScreen() && inside.Contains(at) &&
                      at.width >= reason->GetBestSize().GetWidth() && at.height >= reason->GetBestSize().GetHeight();
      if (!s.hasTemplate && std::none_of(seen.begin(), seen.end(), [](const Seen& x) { return !x.hasTemplate; }))
        ZQScreenshot(dlg, "new-job-model-without-template");
      seen.push_back(s);
    }
    dlg->Hide();
    return wxID_CANCEL;
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::NewJob));
  EXPECT_EQ(script.Pending(), 0u) << "New Job opened no dialog";
  EXPECT_EQ(offered, 11) << "the empty entry and the ten models of the brand";
  int without = 0, with = 0;
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.model);
    (s.hasTemplate ? with : without) += 1;
    EXPECT_EQ(s.okEnabled, s.hasTemplate);
    if (s.hasTemplate) {
      EXPECT_EQ(s.reason, "");
    } else {
      EXPECT_NE(s.reason.find("No template job is installed for this model"), std::string::npos) << s.reason;
      EXPECT_TRUE(s.reasonShown) << "the reason is not shown whole inside the dialog";
    }
  }
  EXPECT_EQ(with, 2);
  EXPECT_EQ(without, 8);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Jobs"), jobsBefore) << "Cancel made a job";
}

// Job 1's details: the Port Protocol box shows the job's protocol.
TEST_F(WindowTrialTest, Job1sPortProtocolBoxShowsItsProtocol) {
  Open(1, "Job1-01");
  ClickNode("Job Details: ZQ-6400-KR");
  auto* view = dynamic_cast<CZQVwBaseWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(view);
  auto* protocol = dynamic_cast<wxChoice*>(view->FindWindow(1483));
  ASSERT_TRUE(protocol);
  EXPECT_NE(protocol->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(std::string(protocol->GetStringSelection().utf8_str()), "Printer");
  ZQScreenshot(m_frame, "job1-details-port-protocol");
}

// The header of a report list: the list's child that is neither its rows
// nor a cell editor.
wxWindow* HeaderOf(wxListCtrl* list) {
  for (wxWindow* child : list->GetChildren())
    if (child != list->GetTargetWindow() && child->GetId() != CZQCtlEditableList::kEditorId && child->IsShown())
      return child;
  return nullptr;
}

// The pixels of a window as the screen shows them.
std::vector<unsigned char> PixelsOf(wxWindow* window) {
  ZQPump(5);
  const wxRect rect = window->GetScreenRect();
  std::vector<unsigned char> rgb;
  EXPECT_TRUE(ZQGrabScreen(rect.x, rect.y, rect.width, rect.height, rgb));
  return rgb;
}

// An edit in place that scrolled the list sideways to its cell (a double
// click on a cell that the right edge cuts): when the edit ends the list is
// back where it was, header and rows alike. A wheel turned
// sideways then moves the header with the rows: what the screen shows is
// what the header draws at that offset.
TEST_F(WindowTrialTest, AnEditInPlaceEndsWithTheListScrolledBack) {
  Open(2, "Job2-01");
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  m_frame->SetSize(700, 700);
  ZQPump(10);
  ClickNode("Loop 1");
  CZQVwBaseListWx* view = UpperList();
  ASSERT_TRUE(view);
  CZQCtlBaseListVw* list = view->GetList();
  ASSERT_EQ(list->GetSidewaysStart(), 0);
  wxWindow* header = HeaderOf(list);
  ASSERT_TRUE(header);
  const std::vector<unsigned char> headerAtStart = PixelsOf(header);
  // The first editable cell of the first row that the right edge cuts.
  const int width = list->GetClientSize().GetWidth();
  int column = -1;
  for (int c = 0; c < list->GetColumnCount() && column < 0; ++c) {
    const wxRect cell = list->GetCellRect(0, c);
    if (list->IsItemEditable(0, c) && cell.width > 0 && cell.x < width - 4 && cell.GetRight() >= width) column = c;
  }
  ASSERT_GE(column, 0) << "the right edge cuts no editable cell";
  ClickAt(RowPoint(list, 0));
  const wxRect cell = list->GetCellRect(0, column);
  m_sim.MouseMove(list->ClientToScreen(wxPoint((cell.x + width) / 2, cell.y + cell.height / 2)));
  ZQPump(3);
  m_sim.MouseDblClick();
  ZQPump(10);
  ASSERT_TRUE(list->GetEditor()) << "the double click opened no editor";
  ASSERT_EQ(list->GetEditColumn(), column);
  ASSERT_GT(list->GetSidewaysStart(), 0) << "the list did not scroll to the cell";
  ZQScreenshot(m_frame, "edit-in-place-scrolled");
  // Escape (a drop-down list open over the cell goes with the first one).
  for (int i = 0; i < 3 && list->GetEditor(); ++i) {
    Key(WXK_ESCAPE);
    ZQPump(10);
  }
  ASSERT_EQ(list->GetEditor(), nullptr);
  EXPECT_EQ(list->GetSidewaysStart(), 0) << "the list stays scrolled sideways";
  EXPECT_TRUE(PixelsOf(header) == headerAtStart) << "the header is not back at its start";
  ZQScreenshot(m_frame, "edit-in-place-ended");

  // The wheel, turned right over the rows and back.
  m_sim.MouseMove(RowPoint(list, 3, list->GetClientSize().GetWidth() / 2));
  ZQPump(3);
  ASSERT_TRUE(ZQFakeWheel(7, 3));
  ZQPump(10);
  ASSERT_GT(list->GetSidewaysStart(), 0) << "the wheel did not move the rows";
  const std::vector<unsigned char> shown = PixelsOf(header);
  EXPECT_FALSE(shown == headerAtStart) << "the header stayed where it was while the rows moved";
  header->Refresh();
  header->Update();
  EXPECT_TRUE(PixelsOf(header) == shown) << "the header on the screen is not where the rows are";
  ZQScreenshot(m_frame, "edit-in-place-wheel-right");
  ASSERT_TRUE(ZQFakeWheel(6, 6));
  ZQPump(10);
  EXPECT_EQ(list->GetSidewaysStart(), 0);
  EXPECT_TRUE(PixelsOf(header) == headerAtStart) << "the header did not come back with the rows";
}

// The dialogs with lists are as wide as their columns: Select Job and
// Version shows the product column whole, Create Job the language column.
// Shots: select-job-and-version, create-job-columns.
TEST_F(WindowTrialTest, DialogListsShowTheirLastColumnsWhole) {
  Open(2, "Job2-01");
  auto lastColumnEnds = [](wxListCtrl* list) {
    int right = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c) right += list->GetColumnWidth(c);
    return right;
  };
  CZQModalScript script;
  int chooserRight = 0, chooserWidth = 0, templatesRight = 0, templatesWidth = 0;
  script.Expect([&](wxDialog* d) -> int {
    auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
    EXPECT_TRUE(chooser);
    if (!chooser) return wxID_CANCEL;
    chooser->Show();
    ZQPump(10);
    chooserRight = lastColumnEnds(chooser->GetJobList());
    chooserWidth = chooser->GetJobList()->GetClientSize().GetWidth();
    ZQScreenshot(chooser, "select-job-and-version");
    chooser->Hide();
    return wxID_CANCEL;
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::OpenJob));
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgNewJob*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(10);
    templatesRight = lastColumnEnds(dlg->GetTemplateList());
    templatesWidth = dlg->GetTemplateList()->GetClientSize().GetWidth();
    ZQScreenshot(dlg, "create-job-columns");
    dlg->Hide();
    return wxID_CANCEL;
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::NewJob));
  EXPECT_GT(chooserRight, 0);
  EXPECT_LE(chooserRight, chooserWidth) << "the job list cuts its last column";
  EXPECT_GT(templatesRight, 0);
  EXPECT_LE(templatesRight, templatesWidth) << "the template list cuts its last column";
}

// Add Correlations opened on the first device of Loop 1, its Display tab
// chosen with a click: at the size the dialog opens with, every shown column
// is as wide as its header and its widest cell, and all of them lie inside
// the list. Shot: add-correlations-display-tab-job2.
TEST_F(WindowTrialTest, AddCorrelationsDisplayTabShowsEveryColumnWholeAtItsOpeningSize) {
  // Job 1's only version is locked; job 2's is open for changes.
  Open(2, "Job2-01");
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));
  ClickNode("Loop 1");
  CZQVwBaseListWx* upper = UpperList();
  ASSERT_TRUE(upper);
  ClickAt(RowPoint(upper->GetList(), 0));
  // The lower pane follows the selection after a short delay.
  for (int i = 0; i < 50 && !m_frame->QueryCommand(ZQCmd::AddCorrelations).enabled; ++i) ZQPump(2);
  ASSERT_TRUE(m_frame->QueryCommand(ZQCmd::AddCorrelations).enabled);
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::AddCorrelations));
  ZQPump(20);
  CZQDlgAddCorrs* dlg = nullptr;
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<CZQDlgAddCorrs*>(w); d && d->IsShown() && !wxTheApp->IsScheduledForDestruction(d))
      dlg = d;
  ASSERT_TRUE(dlg) << "Add Correlations did not open its dialog";
  wxNotebook* tabs = dlg->GetNotebook();
  int display = -1;
  for (size_t i = 0; i < tabs->GetPageCount(); ++i)
    if (tabs->GetPageText(i).Contains("Display")) display = static_cast<int>(i);
  ASSERT_GE(display, 0) << "no Display tab";
  // The user clicks the tab: its place found along the strip of tabs.
  wxPoint tab(-1, -1);
  for (int y = 2; y < 40 && tab.x < 0; y += 4)
    for (int x = 2; x < tabs->GetSize().GetWidth(); x += 4)
      if (tabs->HitTest(wxPoint(x, y)) == display) {
        tab = wxPoint(x + 6, y + 4);
        break;
      }
  ASSERT_GE(tab.x, 0) << "the Display tab is not on screen";
  ClickAt(tabs->ClientToScreen(tab));
  ZQPump(20);
  ASSERT_EQ(tabs->GetSelection(), display);
  CZQCtlCorrList* list = dlg->GetList(display);
  ASSERT_TRUE(list);
  ASSERT_GT(list->GetItemCount(), 0) << "no display item offered";
  ZQScreenshot(dlg, "add-correlations-display-tab-job2");
  int right = 0;
  for (int d = 0; d < list->GetColumnCount(); ++d) {
    const int width = list->GetColumnWidth(d);
    right += width;
    if (width <= 0) continue;
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(d, header);
    int widest = list->GetTextExtent(header.GetText()).GetWidth();
    for (long row = 0; row < list->GetItemCount(); ++row)
      widest = std::max(widest, list->GetTextExtent(list->GetItemText(row, d)).GetWidth());
    EXPECT_GE(width, widest) << "column \"" << header.GetText() << "\" is narrower than its texts";
  }
  EXPECT_LE(right, list->GetClientSize().GetWidth()) << "the last columns lie beyond the list's right edge";
  const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(dlg)))).GetClientArea();
  EXPECT_TRUE(screen.Contains(dlg->GetScreenRect())) << "the widened dialog runs off the screen";
  dlg->DoClose();
  ZQPump(5);
}

// The help says what the program does with a change: it is written into
// the open version at once; New Version keeps the earlier state.
TEST_F(WindowTrialTest, TheHelpSaysWhereAChangeGoes) {
  const std::string folder = CZQGuiApp::FindHelpFolder(ZQTestDataDir());
  ASSERT_FALSE(folder.empty());
  std::ifstream in(folder + "/index.html");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("no earlier state is ever lost"), std::string::npos);
  EXPECT_NE(text.str().find("written into that version at once"), std::string::npos);
  EXPECT_NE(text.str().find("New Version"), std::string::npos);
  ZQTestGuiApp().ShowHelp(0);
  ZQPump(10);
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<wxFrame*>(w); f && f->IsShown() && f->GetTitle().Contains("Help")) {
      ZQScreenshot(f, "help-index");
      f->Close(true);
    }
  ZQPump(3);
}

}  // namespace

// Messages that say enough, as the user meets them in the real boxes, each
// answered with a click.

// Validate All over a job whose bypass zone LED shows no bypass group: the
// error names the CPU of the display adder's frame and the job version.
TEST_F(WindowTrialTest, ValidateAllNamesTheCPUAndTheJobOfABypassLedWithoutGroup) {
  Open(2, "Job2-01");
  CZQSqliteDb(m_fixture.Path()).Exec("UPDATE BypGrps SET LEDGrp = -1 WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 1");
  CZQTempDir dir;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", dir.Path());
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQModalScript buildType;
  buildType.Expect([](wxDialog*) { return wxID_OK; });
  CZQMessageBoxWatch boxes;
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ValidateAll));
  ASSERT_TRUE(boxes.WaitFor(3));
  // The walk ends with its count; the sample jobs' own warnings come between.
  std::vector<std::string> texts;
  for (const ZQShownMessageBox& b : boxes.Shown()) texts.push_back(b.text);
  ASSERT_EQ(texts.back(), "3 jobs validated");
  const auto error = std::find_if(texts.begin(), texts.end(),
                                  [](const std::string& t) { return t.rfind("A Bypass Zone Led", 0) == 0; });
  ASSERT_NE(error, texts.end()) << "no error about the bypass LED";
  EXPECT_EQ(*error,
            "A Bypass Zone Led is not assigned to any bypass group (Display Adder Frame 0 for CPU 0, Led 3)\n\n"
            "JobID 1, Version 1");
  ASSERT_NE(error + 1, texts.end());
  EXPECT_EQ(*(error + 1), "Error validating JobID 1, Version 1\nContinue?");
}

// Import Job of a file that is no job archive: the refusal, and the status
// line, say that no version came in; none did.
TEST_F(WindowTrialTest, ARefusedImportSaysThatNoVersionWasImported) {
  Open(2, "Job2-01");
  CZQTempDir dir;
  const std::string bad = dir.File("Job9-01.zq7job");
  std::ofstream(bad) << "no job archive";
  const long long versions = Count("SELECT COUNT(*) FROM JobVersions");
  CZQChooserScript open([&](const ZQChooserRequest&) { return std::optional<std::string>(bad); });
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQMessageBoxWatch boxes;
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::ImportJob));
  ASSERT_TRUE(boxes.WaitFor(1));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  const std::string& text = boxes.Shown()[0].text;
  const std::string last = "\n\nNo job version was imported.";
  EXPECT_TRUE(text.size() > last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0) << text;
  EXPECT_EQ(Status(), "No job version was imported.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions"), versions);
}

// A device copied in job 1, then Ctrl+V on a loop of job 2: Paste is greyed,
// and the status line says why; nothing is pasted.
TEST_F(WindowTrialTest, CtrlVOfDevicesOfAnotherJobSaysWhyOnTheStatusLine) {
  Open(1, "Job1-01");
  ClickNode("Loop 1");
  ASSERT_TRUE(UpperList());
  ClickAt(RowPoint(UpperList()->GetList(), 0));
  Key('C', wxMOD_CONTROL);
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int {
    auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
    EXPECT_TRUE(chooser);
    if (!chooser) return wxID_CANCEL;
    for (int row = 0; row < chooser->GetJobList()->Model().GetRowCount(); ++row)
      if (chooser->GetJobList()->Model().GetRow(row).data == 2) chooser->SelectJob(row);
    chooser->DoOK();
    return chooser->GetReturnCode();
  });
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::OpenJob));
  ZQPump(5);
  ASSERT_EQ(m_doc->GetOpenJobID(), 2);
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));  // writeable
  ClickNode("Loop 1");
  ASSERT_TRUE(UpperList());
  ClickAt(RowPoint(UpperList()->GetList(), 0));
  const long long devices = Count("SELECT COUNT(*) FROM InputCircuits");
  m_frame->SetStatusText("", 0);
  Key('V', wxMOD_CONTROL);
  ZQPump(10);
  // The reason stands on the status line: opening the job emptied the
  // clipboard of the other job's devices.
  EXPECT_EQ(Status().rfind("The clipboard was emptied when Job2-01 was opened", 0), 0u) << Status();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits"), devices);
}

// Leaving modify mode asks under its own caption; No leaves the open job.
TEST_F(WindowTrialTest, TheExitModifyModeQuestionCarriesItsCaption) {
  Open(2, "Job2-01");
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQMessageBoxWatch boxes(wxID_NO);
  EXPECT_FALSE(m_doc->LeaveModifyMode());
  ASSERT_TRUE(boxes.WaitFor(1));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Do you want to exit modify mode? All the unsaved changes will be lost.");
  EXPECT_EQ(boxes.Shown()[0].title, "Exit modify mode");
  EXPECT_EQ(m_doc->GetOpenJobID(), 2);
}
