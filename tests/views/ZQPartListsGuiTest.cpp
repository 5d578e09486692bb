// The lists of the job-wide parts in the main window's upper right pane on
// the sample job, and the Add Output Zone dialog; one screenshot each.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/spinbutt.h>

#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwOptZn.h"
#include "views/wx/ZQDlgAddOptZnWx.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseListWx.h"

class PartListsGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("partlists-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    doc.Open(1, 1);
    m_frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job1-01 - Sample job"), nullptr);
    m_frame->SetSize(1000, 700);
    m_frame->Show();
    ZQPump(5);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    ZQPump(3);
  }
  // Shows the node's view as the frame does and starts it with the pane.
  CZQVwBaseListWx* Show(CZQNodeBase& node) {
    const SZQNodeViewRow* row = ZQFindNodeView(node);
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    auto* window = dynamic_cast<CZQVwBaseListWx*>(m_frame->ReplaceView(
        1, [&](wxWindow* parent, IZQCmdTarget*) { return ZQMakeViewWindow(parent, nullptr, row->make(node), &node); },
        nullptr));
    if (window) window->ListView().InitView(&pane, nullptr);
    ZQPump(5);
    return window;
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQFakeCorrsPane pane;
  CZQMainFrame* m_frame = nullptr;
};

TEST_F(PartListsGuiTest, EachListShowsTheSampleJobsRows) {
  CZQNodeSysStatus status(false);
  CZQNodeBypGrp bypass(false);
  CZQNodeHazardZone hazard(false);
  CZQNodeOptZn output(false);
  CZQNodeCustomMessages messages(1, false);
  struct Case {
    CZQNodeBase* node;
    const char* shot;
    int rows;
    int row, column;
    const char* text;
  } cases[] = {
      {&status, "partlists_system_status", -1, 0, 1, "AC Power"},
      {&bypass, "partlists_bypass_groups", 2, 1, 1, "Kitchen Bypass"},
      {&hazard, "partlists_hazard_zones", 1, 0, 2, "Deluge"},
      {&output, "partlists_output_zones", 2, 1, 2, "NS"},
      {&messages, "partlists_custom_messages", 2, 0, 3, "Call security at ext"},
  };
  for (const Case& c : cases) {
    CZQVwBaseListWx* window = Show(*c.node);
    ASSERT_NE(window, nullptr) << c.shot;
    wxListCtrl* list = window->GetList();
    if (c.rows >= 0) {
      EXPECT_EQ(list->GetItemCount(), c.rows) << c.shot;
    }
    EXPECT_EQ(std::string(list->GetItemText(c.row, c.column).utf8_str()), c.text) << c.shot;
    // The first row is selected when the list starts.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0) << c.shot;
    ZQScreenshot(m_frame, c.shot);
  }
}

TEST_F(PartListsGuiTest, AddOutputZoneDialogAddsZonesToTheList) {
  CZQNodeOptZn output(false);
  CZQVwBaseListWx* window = Show(output);
  ASSERT_NE(window, nullptr);
  auto* dialog = new CZQDlgAddOptZnWx(m_frame, &output);
  dialog->Show();
  ZQPump(5);
  auto* type = dynamic_cast<wxChoice*>(dialog->FindWindow(ZQAddOptZnId::Type));
  auto* number = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ZQAddOptZnId::Number));
  ASSERT_TRUE(type && number);
  EXPECT_EQ(type->GetCount(), 3u);
  type->SetSelection(1);  // relay
  number->ChangeValue("2");
  ZQScreenshot(dialog, "partlists_add_output_zone");
  EXPECT_TRUE(dialog->DoAdd());
  dialog->Destroy();
  window->ListView().FillList();
  ZQPump(5);
  EXPECT_EQ(window->GetList()->GetItemCount(), 4);
  EXPECT_EQ(std::string(window->GetList()->GetItemText(3, 1).utf8_str()), "Relay");
}
