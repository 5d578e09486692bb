// The loop list of sample job 2 in the main window's upper right pane, with
// a screenshot.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include "app/wx/ZQDlgAddConvCkt.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeLoop.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "views/ZQVwDevLoop.h"

class DevLoopGuiTest : public CZQPaneGuiTest {
protected:
  void SetUp() override { OpenJob("devloop-", 2, 1, "Job2-01 - Maple Street Clinic", 1100); }
};

TEST_F(DevLoopGuiTest, LoopOfSampleJobTwoShowsItsCircuits) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
  auto* view = dynamic_cast<CZQVwDevLoop*>(&window->ListView());
  ASSERT_NE(view, nullptr);
  wxListCtrl* list = window->GetList();
  EXPECT_EQ(list->GetItemCount(), 10);
  EXPECT_EQ(view->List().GetText(0, ZQLoopCol::Tag1), "Reception Smoke");
  EXPECT_EQ(view->List().GetText(9, ZQLoopCol::Tag1), "Air Handler B");
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
  // The job's options hide the code, F2 and the night sensitivity in the window too.
  for (int column : {ZQLoopCol::F2, ZQLoopCol::Code, ZQLoopCol::SensB}) EXPECT_EQ(window->GetCellWidth(0, column), 0);
  EXPECT_GT(window->GetCellWidth(0, ZQLoopCol::Sens), 0);
  // The selection reaches the correlations pane.
  view->SelectChanged();
  ASSERT_FALSE(pane.shown.empty());
  EXPECT_EQ(pane.shown.back().format, 1);
  ZQScreenshot(m_frame, "devloop_job2_loop1");
}

TEST_F(DevLoopGuiTest, AddCircuitAddersPutsTheAdderCircuitsIntoTheList) {
  // The hardwired loop 0 of the sample job with its base signal circuits as
  // stored (addresses 1-4), as a loop of circuit adders (kind 0), on which
  // the user adds adders.
  db.Db().Execute("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
  auto* view = dynamic_cast<CZQVwDevLoop*>(&window->ListView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetItemCount(), 4);
  ASSERT_TRUE(view->CanAdd());
  auto* dialog = new CZQDlgAddConvCkt(*view, m_frame);
  dialog->Show();
  ZQPump(5);
  // Input, signal and relay adders; the base signal circuits are not offered.
  ASSERT_EQ(dialog->GetTypeCtrl()->GetCount(), 3u);
  EXPECT_TRUE(dialog->GetTypeCtrl()->GetString(1).StartsWith("Signal Adder - 4 Ckts"));
  ZQScreenshot(dialog, "devloop_add_circuit_adders");
  dialog->GetTypeCtrl()->SetSelection(1);
  EXPECT_TRUE(dialog->DoAdd());
  dialog->Destroy();
  ZQPump(3);
  // Four signal circuits after the base ones, at addresses 5-8 (no second
  // circuit at 4), the last one selected, each with status correlations 8 and 10.
  EXPECT_EQ(view->GetItemCount(), 8);
  std::vector<std::string> addresses;
  for (int r = 0; r < view->GetItemCount(); ++r) addresses.push_back(view->List().GetText(r, ZQLoopCol::Addr));
  EXPECT_EQ(addresses, (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "1.0", "1.1", "1.2", "1.3"}));
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND "
                     "CktNo >= 7 AND DevType = 514 AND DevAddr = CktNo - 2"),
            4);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM (SELECT DevAddr FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND "
                     "LoopNo = 0 GROUP BY DevAddr HAVING COUNT(*) > 1)"),
            0);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND DevAddr = 4 AND "
                     "Tag = 'Signals Lab'"),
            1);
  const std::vector<int> selected = view->List().GetSelectedRows();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(view->List().GetRow(selected[0]).data, view->List().GetRow(7).data);
  EXPECT_EQ(view->List().GetText(selected[0], ZQLoopCol::CktNo), "10");
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt >= 7"), 8);
  EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db.Db(), 2, 1), std::vector<std::string>{});
  // A second adder follows the first one.
  dialog = new CZQDlgAddConvCkt(*view, m_frame);
  dialog->Show();
  ZQPump(3);
  dialog->GetTypeCtrl()->SetSelection(2);
  EXPECT_TRUE(dialog->DoAdd());
  dialog->Destroy();
  ZQPump(3);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 AND "
                     "DevType = 515 AND DevAddr BETWEEN 9 AND 12"),
            4);
  EXPECT_EQ(view->GetItemCount(), 12);
  EXPECT_EQ(view->List().GetText(11, ZQLoopCol::Addr), "2.3");
}
