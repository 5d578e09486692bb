// The main window over a copy of the sample job database with the list of
// one tree item in the upper right pane, used as a user uses it: the header
// clicked to sort, rows clicked with and without Ctrl, cells double-clicked,
// keys typed, all as the system's mouse and keyboard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glib-object.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/wx/ZQVwJobTree.h"
#include "tests/app/ZQGuiCellInput.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/wx/ZQVwBaseListWx.h"

// Job 1's version as one not yet loaded on a panel, so that it may be changed.
inline void ZQEditableJob1(CZQJobFixture& fx) {
  fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
}

class CZQGuiListWindowTest : public CZQGuiJobWindowTest {
protected:
  // Opens the job and shows the list of the first tree item called `item`.
  void ShowList(int jobID, const std::string& title, const std::string& item,
                const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    OpenWindow(m_profilePrefix, jobID, title, prepare);
    m_frame->Raise();
    ZQPump(5);
    m_pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    ASSERT_TRUE(m_pane);
    wxTreeCtrl* tree = m_pane->GetTreeCtrl();
    tree->ExpandAll();
    const wxTreeItemId id = TreeItem(item);
    ASSERT_TRUE(id.IsOk()) << item;
    tree->SelectItem(id);
    ZQPump(10);
    m_view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
    ASSERT_TRUE(m_view);
    m_list = m_view->GetList();
    ASSERT_TRUE(m_list);
  }
  wxTreeItemId TreeItem(const std::string& text) {
    wxTreeCtrl* tree = m_pane->GetTreeCtrl();
    return ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) { return t == text; });
  }
  // The middle of the tree item on the screen.
  wxPoint TreeItemOnScreen(const wxTreeItemId& id) {
    wxTreeCtrl* tree = m_pane->GetTreeCtrl();
    tree->EnsureVisible(id);
    ZQPump(3);
    wxRect rect;
    tree->GetBoundingRect(id, rect, true);
    return tree->ClientToScreen(wxPoint(rect.x + std::min(rect.width / 2, 20), rect.y + rect.height / 2));
  }
  // The middle of a cell on the screen, scrolled into view first.
  wxPoint CellOnScreen(int row, int column) {
    m_list->EnsureVisible(row);
    wxRect cell = m_list->GetCellRect(row, column);
    const int width = m_list->GetClientSize().GetWidth();
    if (cell.GetRight() > width) m_list->ScrollSideways(cell.GetRight() - width + 8);
    if (cell.x < 0) m_list->ScrollSideways(cell.x);
    ZQPump(3);
    cell = m_list->GetCellRect(row, column);
    return m_list->ClientToScreen(wxPoint(cell.x + std::min(cell.width / 2, 20), cell.y + cell.height / 2));
  }
  // A click on the header of a column (of the model's numbering).
  void ClickHeader(int column) {
    CellOnScreen(0, column);  // scrolled into view sideways
    const wxPoint at = ZQListHeaderPoint(*m_list, column);
    ASSERT_NE(at, wxDefaultPosition) << "the list shows no header";
    ZQClickAt(m_sim, at);
  }
  // Clicks the rows of the keys, the first alone and the others with Ctrl held.
  void SelectRowsOf(const std::vector<uint32_t>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      const int row = m_list->FindItemData(keys[i]);
      ASSERT_GE(row, 0) << keys[i];
      const wxPoint at = CellOnScreen(row, 0);
      if (i > 0) m_sim.KeyDown(WXK_CONTROL);
      ZQClickAt(m_sim, at);
      if (i > 0) m_sim.KeyUp(WXK_CONTROL);
    }
    ZQPump(5);
  }
  void DoubleClick(const wxPoint& at, bool ctrl = false) {
    m_sim.MouseMove(at);
    ZQPump(3);
    if (ctrl) m_sim.KeyDown(WXK_CONTROL);
    m_sim.MouseDblClick();
    if (ctrl) m_sim.KeyUp(WXK_CONTROL);
    ZQPump(10);
  }
  // Whether the drop-down list of a combo box is dropped down.
  static bool IsDropped(wxWindow* combo) {
    gboolean shown = FALSE;
    g_object_get(G_OBJECT(combo->GetHandle()), "popup-shown", &shown, nullptr);
    return shown != FALSE;
  }
  void Key(int key, int modifiers = wxMOD_NONE) {
    m_sim.Char(key, modifiers);
    ZQPump(10);
  }
  // The rows' keys from the top.
  std::vector<uint32_t> ShownKeys() const {
    std::vector<uint32_t> keys;
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r) keys.push_back(m_list->Model().GetRow(r).data);
    return keys;
  }
  std::vector<uint32_t> SelectedKeys() {
    std::vector<uint32_t> keys;
    m_list->GetSelectedItemData(keys);
    return keys;
  }

  // The settings profile of each test: this and the test's name.
  std::string m_profilePrefix = "gui-list-";
  CZQInstalledPrompt m_prompt;
  wxUIActionSimulator m_sim;
  CZQVwJobTree* m_pane = nullptr;
  CZQVwBaseListWx* m_view = nullptr;
  CZQCtlBaseListVw* m_list = nullptr;
};
