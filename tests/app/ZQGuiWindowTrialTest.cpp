// The main window over copies of sample jobs 1 and 2 as a user meets it in a
// day of work, with real keys and clicks: the context menus of every view
// and the Insert menu of the display adder, a context menu that closes
// before its command's dialog, a paste that selects what it brought, the
// differences of the lists and of the summary items, the dialogs of Import
// Job and New Job, and the status line. Shots go to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQDlgAddCorrs.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQWxAssertTrap.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQVwBaseList.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwBaseWx.h"

namespace {

class WindowTrialTest : public CZQGuiJobWindowTest {
protected:
  void Open(int jobID, const std::string& title) {
    OpenWindow("gui-trial-", jobID, title);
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
  void ClickAt(const wxPoint& screen, int button = wxMOUSE_BTN_LEFT) {
    m_sim.MouseMove(screen);
    ZQPump(3);
    m_sim.MouseClick(button);
    ZQPump(5);
  }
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

private:
  void OnOpen(wxMenuEvent& event) {
    event.Skip();
    if (!event.IsPopup() || !event.GetMenu()) return;
    ++opened;
    labels = Labels(event.GetMenu());
  }
  wxWindow* m_window;
};

// Every node of sample jobs 1 and 2 shows views whose context menus exist:
// the upper view's and the correlations pane's menu ids name menus with
// items.
TEST_F(WindowTrialTest, EveryViewOfJobs1And2AsksForAMenuThatExists) {
  for (const auto& [job, title] : {std::pair{1, "Job1-01"}, std::pair{2, "Job2-01"}}) {
    SCOPED_TRACE(title);
    if (m_frame) {
      m_frame->Destroy();
      m_frame = nullptr;
      ZQPump(3);
      ZQTestGuiApp().DestroyJobDocument();
      theApp.SetDatabase(nullptr);
      m_db.Close();
    }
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

// "Add Correlations" chosen in the lower pane's context menu: the menu is
// gone when the dialog comes up, and the user's next click (on the dialog's
// Close) reaches the dialog.
TEST_F(WindowTrialTest, ALowerPaneMenuClosesBeforeItsDialogTakesTheNextClick) {
  Open(2, "Job2-01");
  ClickNode("Loop 1");
  CZQVwBaseListWx* upper = UpperList();
  ASSERT_TRUE(upper);
  ClickAt(RowPoint(upper->GetList(), 0));
  ZQPump(20);
  CZQVwCorrsWnd* lower = LowerPane();
  ASSERT_TRUE(lower);
  ASSERT_TRUE(m_frame->IsLowerPaneShown());
  CZQCtlCorrList* corrs = lower->GetList(lower->GetNotebook()->GetSelection());
  ASSERT_TRUE(corrs);
  auto dialog = []() -> CZQDlgAddCorrs* {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CZQDlgAddCorrs*>(w); d && d->IsShown() && !wxTheApp->IsScheduledForDestruction(d))
        return d;
    return nullptr;
  };
  CMenuSpy spy(lower);
  // The pointer opens the menu over the pane's list; the keyboard picks its
  // first item, Add Correlations.
  wxTimer pick;
  int step = 0;
  pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!spy.opened || step > 0) return;
    ++step;
    m_sim.Char(WXK_DOWN);
    wxMilliSleep(50);
    m_sim.Char(WXK_RETURN);
  });
  pick.Start(300);
  const wxRect area = corrs->GetScreenRect();
  ClickAt(area.GetPosition() + wxPoint(area.width / 2, area.height / 2), wxMOUSE_BTN_RIGHT);
  for (int i = 0; i < 30 && !dialog(); ++i) ZQPump(2);
  pick.Stop();
  ASSERT_EQ(spy.opened, 1) << "no context menu came up";
  EXPECT_EQ(spy.labels.front(), "Add Correlations");
  CZQDlgAddCorrs* dlg = dialog();
  ASSERT_TRUE(dlg) << "Add Correlations did not open its dialog";
  ZQPump(10);
  ZQScreenshot(m_frame, "lower-pane-menu-then-add-correlations");
  wxWindow* close = dlg->FindWindow(wxID_CANCEL);
  ASSERT_TRUE(close);
  ClickAt(close->GetScreenRect().GetPosition() + close->GetSize() / 2);
  ZQPump(10);
  EXPECT_EQ(dialog(), nullptr) << "the click on Close did not reach the dialog";
  if (CZQDlgAddCorrs* left = dialog()) left->DoClose();
  ZQPump(3);
}

}  // namespace
