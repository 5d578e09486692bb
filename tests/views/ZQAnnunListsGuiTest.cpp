// The annunciator lists and the circuit summaries in the main window's upper
// right pane on the sample job, and the Add Annunciator dialog that the LED
// annunciator list opens through the application's hook; one screenshot each.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include "app/wx/ZQDlgAddParts.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQPaneGuiTest.h"

class AnnunListsGuiTest : public CZQPaneGuiTest {
protected:
  void SetUp() override {
    UseTestProfile("annunlists-");
    doc.Open(1, 1);
    for (const char* cpu : {"33, 17, 'East Wing'", "35, 17, 'West Wing'"})
      db.Db().Execute(std::string("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, ") +
                      cpu + ")");
    OpenMainFrame("Job1-01 - Sample job", 1000, 700);
  }
  // Shows the node's view as the frame does for a list without pane.
  CZQVwBaseListWx* Show(CZQNodeBase& node) { return ShowList(node, nullptr); }
  static std::string Cell(wxListCtrl* list, int row, int column) {
    return std::string(list->GetItemText(row, column).utf8_str());
  }
};

TEST_F(AnnunListsGuiTest, EachListShowsTheSampleJobsRows) {
  CZQNode6400Annun remote(1, false);
  CZQNodeLEDAnnun led(33, false);
  CZQNodeCktList inputs(true, false, false);
  CZQNodeCktList outputs(false, true, false);
  struct Case {
    CZQNodeBase* node;
    const char* shot;
    int rows;  // -1: any number
    int row, column;
    const char* text;
  } cases[] = {
      {&remote, "annunlists_remote", 1, 0, 1, "Lobby Annunciator"},
      {&led, "annunlists_led", 2, 1, 0, "35"},
      {&inputs, "annunlists_input_summary", -1, 0, 4, "001"},
      {&outputs, "annunlists_output_summary", -1, 0, 4, "001"},
  };
  for (const Case& c : cases) {
    CZQVwBaseListWx* window = Show(*c.node);
    ASSERT_NE(window, nullptr) << c.shot;
    wxListCtrl* list = window->GetList();
    if (c.rows >= 0) {
      EXPECT_EQ(list->GetItemCount(), c.rows) << c.shot;
    } else {
      EXPECT_GT(list->GetItemCount(), 0) << c.shot;
    }
    EXPECT_EQ(Cell(list, c.row, c.column), c.text) << c.shot;
    ZQScreenshot(m_frame, c.shot);
  }
}

TEST_F(AnnunListsGuiTest, LEDListAddsThroughTheAddAnnunciatorDialog) {
  CZQNodeLEDAnnun led(33, false);
  CZQVwBaseListWx* window = Show(led);
  ASSERT_NE(window, nullptr);
  const std::string count = "SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 16";
  const long long before = db.Count(count);

  // The dialog is modal: a timer finds it, presses Add and closes it.
  CZQDlgAddAnnunciator* seen = nullptr;
  int preselected = -1;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* top : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CZQDlgAddAnnunciator*>(top);
      if (!dialog || !dialog->IsModal()) continue;
      timer.Stop();
      seen = dialog;
      const int sel = dialog->GetTypeCtrl()->GetSelection();
      preselected = sel >= 0 ? static_cast<int>(dialog->GetPresenter().Types()[static_cast<size_t>(sel)].data) : -1;
      ZQScreenshot(dialog, "annunlists_add_annunciator");
      dialog->DoAdd();
      dialog->EndModal(wxID_CANCEL);
      return;
    }
  });
  timer.Start(100);
  wxTimer guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) dialog->EndModal(-1);
  });
  guard.StartOnce(10000);
  EXPECT_TRUE(window->ListView().OnCommand(ZQCmd::AddItem));
  timer.Stop();
  guard.Stop();
  ZQPump(3);

  ASSERT_NE(seen, nullptr) << "the Add Annunciator dialog did not open";
  EXPECT_EQ(preselected, 16);
  EXPECT_EQ(db.Count(count), before + 1);
  // The dialog told the views, with the node as the owner.
  ASSERT_FALSE(doc.updates.empty());
  EXPECT_EQ(doc.updates.back(), std::make_pair(static_cast<long>(ZQ_HINT_NODE_CHANGED), static_cast<CZQNodeBase*>(&led)));
}
