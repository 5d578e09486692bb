// Two windows on one job database: another program (its own connection on
// the file) deletes the job version this window shows. The window, driven
// with the X server's mouse and keys, keeps its menus and tools quiet on
// idle (no box, whatever it asks of the job), and Add Device on the loop's
// list says once, in a real box answered with a click, that another program
// deleted the open version; the window then shows a version that exists,
// and no other row of the file changes.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

class GoneVersionGuiTest : public CZQGuiJobWindowTest {
protected:
  void Open(int jobID, const std::string& title) {
    OpenWindow("gui-gone-", jobID, title);
    m_frame->Raise();
    ZQPump(10);
  }
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  std::string SelectedNode() const {
    const wxTreeItemId sel = Tree()->GetSelection();
    return sel.IsOk() ? std::string(Tree()->GetItemText(sel).utf8_str()) : std::string();
  }
  wxPoint ItemPoint(const wxTreeItemId& item) const {
    Tree()->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    Tree()->GetBoundingRect(item, rect, true);
    return Tree()->ClientToScreen(rect.GetPosition() + wxPoint(std::min(rect.width / 2, 20), rect.height / 2));
  }
  // A click on the tree item with the text, its branch opened first as a
  // user opens it: a click on each closed item above it and the Right key.
  void ClickNode(const std::string& text) {
    const wxTreeItemId item =
        ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t == text; });
    ASSERT_TRUE(item.IsOk()) << text;
    std::vector<wxTreeItemId> above;
    for (wxTreeItemId p = Tree()->GetItemParent(item); p.IsOk() && p != Tree()->GetRootItem();
         p = Tree()->GetItemParent(p))
      above.insert(above.begin(), p);
    for (const wxTreeItemId& p : above)
      if (!Tree()->IsExpanded(p)) {
        ZQUserClickAt(Tree(), ItemPoint(p));
        ASSERT_TRUE(ZQPumpUntil([&] { return Tree()->GetSelection() == p; }, 5000)) << "the tree took no click";
        ZQXPressKey(0xff53);  // Right
        ASSERT_TRUE(ZQPumpUntil([&] { return Tree()->IsExpanded(p); }, 5000)) << "Right did not open the item";
      }
    ZQUserClickAt(Tree(), ItemPoint(item));
    ASSERT_TRUE(ZQPumpUntil([&] { return SelectedNode() == text; }, 5000)) << text;
    ZQPump(5);
  }
  // A click on the first row of the list in the upper pane, which gives the list the keys.
  void ClickFirstRow() {
    auto* view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
    ASSERT_TRUE(view) << "the loop shows no list";
    wxListCtrl* list = view->GetList();
    ASSERT_GT(list->GetItemCount(), 0);
    wxRect rect;
    list->EnsureVisible(0);
    ZQPump(3);
    list->GetItemRect(0, rect);
    ZQUserClickAt(list, list->ClientToScreen(wxPoint(30, rect.y + rect.height / 2)));
    ASSERT_TRUE(ZQPumpUntil([&] { return list->GetItemState(0, wxLIST_STATE_SELECTED) != 0; }, 5000))
        << "the list took no click";
  }
  void DeleteInTheOtherProgram(int16_t job, int16_t version) {
    CZQDatabase other;
    other.Open(m_fixture.Path());
    CDaoTransaction trans(other);
    other.DeleteJobVersion(job, version);
    trans.Commit();
  }
  // Every row of every job and version.
  std::vector<std::string> AllRows() {
    std::vector<std::string> rows;
    const CZQVersionSnapshot all(m_fixture.Path(), -32768, -32768, true);
    for (const auto& [table, texts] : all.Tables())
      for (const std::string& row : texts) rows.push_back(table + " " + row);
    return rows;
  }
  // Idle rounds of the window, long enough for its menus and tools to be
  // asked their states many times.
  static void Idle() {
    for (int i = 0; i < 20; ++i) {
      wxWakeUpIdle();
      ZQPump(5);
      wxMilliSleep(20);
    }
  }

  // One box, clicked, said that Job3-02 went; the window shows version 1 and
  // no row of the file changed after `rows`.
  void SaidOnceThatJob302WentAndShowsVersion1(CZQMessageBoxWatch& boxes, const std::vector<std::string>& rows) {
    ASSERT_TRUE(boxes.WaitFor(1)) << "nothing was said";
    Idle();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Another program has deleted the open job version Job3-02.\nIt has been closed.");
    EXPECT_EQ(m_doc->GetOpenJobID(), 3);
    EXPECT_EQ(m_doc->GetOpenVersionNo(), 1);
    EXPECT_EQ(AllRows(), rows);
  }

  CZQXWindowManager m_wm;
  CZQWxPrompt m_boxes;
  CZQPromptGuard m_realBoxes{&m_boxes};
};

// Sample job 3 shows its version 2; the other program deletes it and the
// job keeps version 1. Add Device from the Insert menu, chosen with the
// keys, says once that the version went and opens no dialog; the window
// shows version 1.
TEST_F(GoneVersionGuiTest, AddDeviceOnAVersionAnotherProgramDeletedSaysSoOnceAndShowsTheJobsOtherVersion) {
  Open(3, "Job3-02");
  ASSERT_EQ(m_doc->GetOpenVersionNo(), 2);
  ClickNode("Loop 1");
  ClickFirstRow();
  Idle();
  CZQMessageBoxWatch boxes(wxID_OK, ZQBoxAnswer::Click, 2);
  DeleteInTheOtherProgram(3, 2);
  const std::vector<std::string> rows = AllRows();
  Idle();
  EXPECT_EQ(boxes.Opened(), 0u) << "a box came on idle";
  ZQUserMenuByKeys(m_frame, 'i', {'a'});
  SaidOnceThatJob302WentAndShowsVersion1(boxes, rows);
  for (wxWindow* w : wxTopLevelWindows) EXPECT_FALSE(dynamic_cast<wxDialog*>(w) && w->IsShown()) << "a dialog is open";
}

// The Add Devices dialog is up while the other program deletes the version;
// the user closes it with Escape. Nothing was written, and the window does
// not stay on the version that went: once the command has ended it says so
// in a box, and shows version 1.
TEST_F(GoneVersionGuiTest, AddDeviceDialogClosedAfterAnotherProgramDeletedTheVersionSaysSo) {
  Open(3, "Job3-02");
  ClickNode("Loop 1");
  ClickFirstRow();
  Idle();
  m_doc->SetWriteProtected(false);  // the user made it writeable before
  std::vector<std::string> rows;
  bool closed = false;
  CZQModalSteps steps(ZQAddDevId::Dialog, [&](wxDialog& dlg) {
    DeleteInTheOtherProgram(3, 2);
    rows = AllRows();
    closed = ZQEscapeClosesDialog(dlg, "gone-version-add-device-cancelled");
  });
  CZQMessageBoxWatch boxes(wxID_OK, ZQBoxAnswer::Click, 2);
  // The menu's command as the main loop runs it, through the command loop.
  ZQRunCommand([&] {
    ZQUserMenuByKeys(m_frame, 'i', {'a'});
    ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "the dialog did not come and go";
  });
  EXPECT_TRUE(closed) << "Escape left the dialog open";
  SaidOnceThatJob302WentAndShowsVersion1(boxes, rows);
}

}  // namespace
