// The list of a display adder in the main window while the tree gives its
// item the keys of another adder. The "DLM-6400" (CPU 1) of sample jobs 1
// and 2 holds the "Base Control/Annun." on frame 0 and the "96 LED Frame" on
// frame 1; here another adder follows on frame 2. The user shows the 96 LED
// frame's list; another program deletes that adder (its LEDs go, the next
// adder moves down onto frame 1); Edit Job reads the change back and the
// tree gives the selected item the keys of the adder now on frame 1. The
// right pane then shows that adder's list, as a new selection of the item
// shows it, and a cell chosen or an item pasted in it is stored for that
// adder, on the row the user chose, and nowhere else.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <cstdio>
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
#include "tests/views/ZQListRowOf.h"
#include "views/ZQAdderRows.h"

namespace {

using Lines = std::vector<std::string>;

class AdderRekeyedGuiTest : public CZQGuiListWindowTest {
protected:
  AdderRekeyedGuiTest() { m_profilePrefix = "gui-adderrekeyed-"; }

  void SetUp() override {
    const int job = m_nJob, frameType = m_nAddedFrameType;
    ASSERT_NO_FATAL_FAILURE(ShowList(job, "Job" + std::to_string(job) + "-01", "96 LED Frame",
                                     [job, frameType](CZQJobFixture& fx) {
                                       fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " +
                                                    std::to_string(job));
                                       fx.Db().Exec(Sql("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, "
                                                        "FrameType) VALUES (%d, 1, 1, 2, %d)",
                                                        job, frameType));
                                     }));
    for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  }
  static std::string Sql(const char* format, int job, int value = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, job, value);
    return text;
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
  // The sample job, and the frame type of the adder added on frame 2 of
  // its DLM-6400 (a "48 Switch Frame").
  int m_nJob = 2;
  int m_nAddedFrameType = 15;
  // Frame, LED and Type of every row, from the top.
  Lines Rows() const {
    Lines rows;
    const CZQListModel& model = m_list->Model();
    for (int r = 0; r < model.GetRowCount(); ++r)
      rows.push_back(model.GetText(r, ZQAdderCol::Frame) + ":" + model.GetText(r, ZQAdderCol::Led) + ":" +
                     model.GetText(r, ZQAdderCol::Type) + ":" + model.GetText(r, ZQAdderCol::Tag));
    return rows;
  }
  // The other program deletes the 96 LED frame's adder; Edit Job (the
  // tool-bar button) then reads the change back and makes the job writeable.
  void DeleteTheLedFrameElsewhereAndEditJob() {
    {
      CZQSqliteDb other(m_fixture.Path());
      other.ExecScript(
          Sql("DELETE FROM LedLookup WHERE JobID = %d AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1;", m_nJob) +
          Sql("DELETE FROM DisplayFrames WHERE JobID = %d AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1;", m_nJob) +
          Sql("UPDATE DisplayFrames SET FrameNo = 1 WHERE JobID = %d AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2;",
              m_nJob));
    }
    wxCommandEvent tool(wxEVT_TOOL, ZQWxId(ZQCmd::EditJob));
    m_frame->GetZQToolBar()->GetEventHandler()->ProcessEvent(tool);
    ASSERT_NO_FATAL_FAILURE(TakeShownList());
  }
  // Clicks the item of the DLM-6400 whose text is `text`.
  void ClickAdder(const std::string& text) {
    wxTreeCtrl* tree = m_pane->GetTreeCtrl();
    const wxTreeItemId display = ZQFindTreeItem(tree, tree->GetRootItem(), [](const std::string& t) {
      return t == "DLM-6400";
    });
    ASSERT_TRUE(display.IsOk());
    const wxTreeItemId id = ZQFindTreeItem(tree, display, [&](const std::string& t) { return t == text; });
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
  ASSERT_NO_FATAL_FAILURE(DeleteTheLedFrameElsewhereAndEditJob());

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
  ASSERT_NO_FATAL_FAILURE(ClickAdder("Base Control/Annun."));
  ASSERT_NO_FATAL_FAILURE(ClickAdder("48 Switch Frame"));
  ASSERT_EQ(Tree().GetTreeSelection(), selected);
  EXPECT_EQ(Rows(), shown);
}

// The same change in sample job 1, whose "DL-5000" (CPU 2) has a bypass
// zone item, "Kitchen Bypass", on its "24 Switch Frame". That item, copied
// before the change, is pasted with Ctrl+V onto the row the user clicked in
// the list shown after it: it lands on that row's LEDs of frame 1 of the
// DLM-6400, and nowhere else.
class AdderRekeyedPasteGuiTest : public AdderRekeyedGuiTest {
protected:
  AdderRekeyedPasteGuiTest() { m_nJob = 1; }
};

TEST_F(AdderRekeyedPasteGuiTest, CtrlVPastesOntoTheClickedRowOfTheListShownAfterIt) {
  const wxTreeItemId switches = TreeItem("24 Switch Frame");
  ASSERT_TRUE(switches.IsOk());
  ZQClickAt(m_sim, TreeItemOnScreen(switches));
  ASSERT_NO_FATAL_FAILURE(TakeShownList());
  const int source = ZQRowOf(m_list->Model(), ZQAdderCol::Tag, "Kitchen Bypass");
  ASSERT_GE(source, 0) << "the sample job changed";
  const std::string copied = m_list->Model().GetText(source, ZQAdderCol::Type) + ": " +
                             m_list->Model().GetText(source, ZQAdderCol::Tag);
  ZQClickAt(m_sim, CellOnScreen(source, ZQAdderCol::Idx));
  Key('C', wxMOD_CONTROL);
  ASSERT_NO_FATAL_FAILURE(ClickAdder("96 LED Frame"));
  const std::string job = m_fixture.Path();
  ASSERT_NO_FATAL_FAILURE(DeleteTheLedFrameElsewhereAndEditJob());
  EXPECT_EQ(Tree().GetModel()->GetText(Tree().GetSelection()), "48 Switch Frame");
  ASSERT_GT(m_list->Model().GetRowCount(), 4);
  const int row = 3;
  const SZQDisplayItem target = ZQDecodeDisplayItem(m_list->Model().GetRow(row).data);
  ASSERT_EQ(target.frame, 1u);
  ASSERT_EQ(target.kind, 0u) << "the row is taken";

  const CZQVersionSnapshot others(job, 1, 1, true);
  const CZQVersionSnapshot unchanged(job, 1, 1);
  ZQClickAt(m_sim, CellOnScreen(row, ZQAdderCol::Idx));
  m_prompt.Clear();
  Key('V', wxMOD_CONTROL);
  ZQPump(20);
  EXPECT_EQ(m_prompt.GetShown().size(), 0u) << m_prompt.ShownTexts();

  const Lines changed = unchanged.Diff(CZQVersionSnapshot(job, 1, 1));
  Lines lookups;
  for (const std::string& line : changed)
    if (line.rfind("[LedLookup]", 0) == 0) lookups.push_back(line);
  ASSERT_FALSE(lookups.empty()) << "nothing was pasted";
  const std::string first = "CPUNo=1, FrameNo=1, LedNo=" + std::to_string(target.led) + ",";
  const std::string second = "CPUNo=1, FrameNo=1, LedNo=" + std::to_string(target.led + 1) + ",";
  EXPECT_NE(lookups.front().find(first), std::string::npos) << lookups.front();
  for (const std::string& line : lookups)
    EXPECT_TRUE(line.rfind("[LedLookup] +", 0) == 0 &&
                (line.find(first) != std::string::npos || line.find(second) != std::string::npos))
        << line;
  for (const std::string& line : changed)
    EXPECT_TRUE(line.rfind("[LedDefinitions] +", 0) == 0 || line.rfind("[LedLookup] +", 0) == 0 ||
                OnFrame1OfCPU1(line))
        << line;
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(job, 1, 1, true)), Lines{});
  ASSERT_NO_FATAL_FAILURE(TakeShownList());
  EXPECT_EQ(m_list->Model().GetText(row, ZQAdderCol::Type) + ": " + m_list->Model().GetText(row, ZQAdderCol::Tag), copied);
}

}  // namespace
