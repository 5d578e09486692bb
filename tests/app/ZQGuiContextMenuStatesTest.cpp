// The context menus of the views greyed as the menu bar greys the same
// commands for the same selection: each menu is opened with a right click
// of the X server's mouse where the user clicks, and each of its items is
// compared, while it is open, with the state the main window gives the
// command.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "app/wx/ZQVwJobTree.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

using ContextMenuStatesTest = CZQPanelDocWindowTest;

// An item of an open context menu and the state the main window gives its command.
struct CItemState {
  std::string label;
  bool inMenu = false, inMenuBar = false;
};

// Notes the states of the items of the context menu the window opens, and
// closes it with Escape.
class CMenuStates {
public:
  CMenuStates(wxWindow* window, CZQMainFrame* frame) : m_window(window), m_frame(frame) {
    m_window->Bind(wxEVT_MENU_OPEN, &CMenuStates::OnOpen, this);
  }
  ~CMenuStates() { m_window->Unbind(wxEVT_MENU_OPEN, &CMenuStates::OnOpen, this); }
  int opened = 0;
  std::vector<CItemState> items;

private:
  void OnOpen(wxMenuEvent& event) {
    event.Skip();
    if (!event.IsPopup() || !event.GetMenu()) return;
    ++opened;
    items.clear();
    for (wxMenuItem* item : event.GetMenu()->GetMenuItems()) {
      if (item->IsSeparator() || item->GetSubMenu()) continue;
      CItemState state;
      state.label = std::string(item->GetItemLabelText().utf8_str());
      state.inMenu = item->IsEnabled();
      state.inMenuBar = m_frame->QueryCommand(ZQCmdOfWxId(item->GetId())).enabled;
      items.push_back(state);
    }
    ZQXPressKey(kZQXEscape);
  }
  wxWindow* m_window;
  CZQMainFrame* m_frame;
};

// Each view of the table: the tree node selected, the pane right-clicked
// (0 the job tree on that node, 1 the list above on a row).
TEST_F(ContextMenuStatesTest, EveryViewsContextMenuGreysAsTheMenuBar) {
  const struct {
    const char* node;
    int pane;
    int row;
  } cases[] = {
      {"96 LED Frame", 1, 0},  // a display adder's LED
      {"96 LED Frame", 1, 5},
      {"96 LED Frame", 0, 0},
      {"Loop 1", 1, 0},  // a device of a loop
      {"Loop 1", 0, 0},
  };
  wxTreeCtrl* tree = static_cast<CZQVwJobTree*>(frame->GetPane(0))->GetTreeCtrl();
  int greyed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.node) + ", pane " + std::to_string(c.pane) + ", row " + std::to_string(c.row));
    const wxTreeItemId item = ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) { return t == c.node; });
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    tree->SelectItem(item);
    ZQPump(10);
    wxPoint at;
    if (c.pane == 0) {
      wxRect rect;
      ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
      at = tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    } else {
      auto* view = dynamic_cast<CZQVwBaseListWx*>(frame->GetPane(1));
      ASSERT_TRUE(view);
      wxListCtrl* list = view->GetList();
      ASSERT_GT(list->GetItemCount(), c.row);
      wxRect rect;
      ASSERT_TRUE(list->GetItemRect(c.row, rect));
      at = list->ClientToScreen(wxPoint(30, rect.y + rect.height / 2));
    }
    CMenuStates states(frame->GetPane(c.pane), frame);
    frame->Raise();
    ZQPump(3);
    ZQXClick(at.x, at.y, 3);
    ASSERT_TRUE(PumpUntil([&] { return states.opened > 0; })) << "no context menu came up";
    ZQPump(5);
    ASSERT_FALSE(states.items.empty());
    for (const CItemState& s : states.items) {
      EXPECT_EQ(s.inMenu, s.inMenuBar) << "\"" << s.label << "\"";
      if (!s.inMenu) ++greyed;
    }
  }
  EXPECT_GT(greyed, 0) << "no context menu greyed anything";
}

}  // namespace
