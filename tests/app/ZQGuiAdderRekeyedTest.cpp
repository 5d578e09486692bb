// The list of a display adder in the main window while the tree gives its
// item the keys of another adder. Sample job 2's "DLM-6400" (CPU 1) holds
// the "Base Control/Annun." on frame 0 and the "96 LED Frame" on frame 1;
// here a "48 Switch Frame" follows on frame 2. The user shows the 96 LED
// frame's list; another program deletes that adder (its LEDs go, the
// switch frame moves down onto frame 1); Edit Job reads the change back and
// the tree gives the selected item the keys of the adder now on frame 1. The
// right pane then shows that adder's list, as a new selection of the item
// shows it, and a cell chosen in it stores for that adder only.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQCtlEditableList.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQAdderRows.h"

namespace {

using Lines = std::vector<std::string>;

class AdderRekeyedGuiTest : public CZQGuiListWindowTest {
protected:
  AdderRekeyedGuiTest() { m_profilePrefix = "gui-adderrekeyed-"; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShowList(2, "Job2-01", "96 LED Frame", [](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
      fx.Db().Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 1, 2, 15)");
    }));
    for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  }
  // The list in the upper right pane now (a new one after a new show).
  void TakeShownList() {
    ZQPump(10);
    m_view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
    ASSERT_TRUE(m_view);
    m_list = m_view->GetList();
    ASSERT_TRUE(m_list);
  }
  CZQJobNodeTree& Tree() { return m_pane->JobTree(); }
  // Frame, LED and Type of every row, from the top.
  Lines Rows() const {
    Lines rows;
    const CZQListModel& model = m_list->Model();
    for (int r = 0; r < model.GetRowCount(); ++r)
      rows.push_back(model.GetText(r, ZQAdderCol::Frame) + ":" + model.GetText(r, ZQAdderCol::Led) + ":" +
                     model.GetText(r, ZQAdderCol::Type) + ":" + model.GetText(r, ZQAdderCol::Tag));
    return rows;
  }
  void ClickItem(const std::string& text) {
    const wxTreeItemId id = TreeItem(text);
    ASSERT_TRUE(id.IsOk()) << text;
    ZQClickAt(m_sim, TreeItemOnScreen(id));
    ASSERT_NO_FATAL_FAILURE(TakeShownList());
  }
};

bool OnFrame1OfCPU1(const std::string& line) {
  auto has = [&](const std::string& field) {
    const size_t at = line.find(field);
    return at != std::string::npos && (at + field.size() == line.size() || line[at + field.size()] == ',');
  };
  return has("CPUNo=1") && has("FrameNo=1");
}

TEST_F(AdderRekeyedGuiTest, TheListOfTheItemsNewKeysIsShownAndStoresForThatAdder) {
  const Lines before = Rows();
  ASSERT_EQ(before.size(), 48u) << "the sample job changed";
  const std::string job = m_fixture.Path();
  {
    // The other program deletes the 96 LED frame's adder.
    CZQSqliteDb other(job);
    other.ExecScript(
        "DELETE FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1;"
        "DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1;"
        "UPDATE DisplayFrames SET FrameNo = 1 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2;");
  }

  wxCommandEvent tool(wxEVT_TOOL, ZQWxId(ZQCmd::EditJob));  // the tool-bar button: writeable
  m_frame->GetZQToolBar()->GetEventHandler()->ProcessEvent(tool);
  ASSERT_NO_FATAL_FAILURE(TakeShownList());

  // The selection stands on the same item, which is the switch frame now,
  // and the right pane shows its list with the node behind it.
  CZQNodeBase* selected = Tree().GetTreeSelection();
  auto* adder = dynamic_cast<CZQNodeDispAdder*>(selected);
  ASSERT_TRUE(adder);
  EXPECT_EQ(adder->GetFirstFrame(), 1);
  EXPECT_EQ(adder->GetAdderType(), 26);
  EXPECT_EQ(Tree().GetModel()->GetText(Tree().GetSelection()), "48 Switch Frame");
  EXPECT_EQ(m_view->Model().GetNode(), selected);
  EXPECT_NE(Rows(), before);

  // The first row's Type is chosen with the mouse and the keys: the item
  // of that row, on frame 1, is the only one written.
  const CZQVersionSnapshot others(job, 2, 1, true);
  const CZQVersionSnapshot unchanged(job, 2, 1);
  ASSERT_GT(m_list->Model().GetRowCount(), 0);
  const SZQDisplayItem item = ZQDecodeDisplayItem(m_list->Model().GetRow(0).data);
  EXPECT_EQ(item.cpu, 1u);
  EXPECT_EQ(item.frame, 1u);
  DoubleClick(CellOnScreen(0, ZQAdderCol::Type));
  auto* type = dynamic_cast<CZQCtlLstCombo*>(m_list->GetEditor());
  ASSERT_TRUE(type) << "no Type list";
  ASSERT_GT(type->GetCount(), 1u);
  const std::string chosen(type->GetString(1).utf8_str());
  Key(WXK_DOWN);
  Key(WXK_RETURN);
  // Enter in the dropped-down list takes the entry, the next one stores it.
  if (m_list->GetEditor() == type) Key(WXK_RETURN);
  for (int n = 0; n < 3 && m_list->GetEditor(); ++n) Key(WXK_ESCAPE);

  const Lines changed = unchanged.Diff(CZQVersionSnapshot(job, 2, 1));
  EXPECT_FALSE(changed.empty()) << "nothing was stored";
  for (const std::string& line : changed)
    EXPECT_TRUE(line.rfind("[LedDefinitions] +", 0) == 0 || OnFrame1OfCPU1(line)) << line;
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(job, 2, 1, true)), Lines{});
  ASSERT_GT(m_list->Model().GetRowCount(), 0);
  EXPECT_EQ(m_list->Model().GetText(0, ZQAdderCol::Type), chosen);

  // The list shows what a new selection of the item shows.
  const Lines shown = Rows();
  ASSERT_NO_FATAL_FAILURE(ClickItem("Base Control/Annun."));
  ASSERT_NO_FATAL_FAILURE(ClickItem("48 Switch Frame"));
  ASSERT_EQ(Tree().GetTreeSelection(), selected);
  EXPECT_EQ(Rows(), shown);
}

}  // namespace
