// The lists of the job-wide parts in the main window's upper right pane on
// the sample job, and the Add Output Zone dialog; one screenshot each.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include <vector>

#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "tests/support/ZQGroupsJob.h"
#include "views/ZQVwOptZn.h"
#include "views/wx/ZQDlgAddOptZnWx.h"

namespace {

struct SListCase {
  CZQNodeBase* node;
  const char* shot;
  int rows;
  int row, column;
  const char* text;
};

}  // namespace

class PartListsGuiTest : public CZQPaneGuiTest {
protected:
  void SetUp() override {}
  void Open(int16_t job) { OpenJob("partlists-", job, 1, "Job1-01 - Sample job", 1000); }
  void CheckLists(const std::vector<SListCase>& cases);
};

TEST_F(PartListsGuiTest, EachListShowsTheSampleJobsRows) {
  Open(1);
  CZQNodeSysStatus status(false);
  CZQNodeBypGrp bypass(false);
  CZQNodeOptZn output(false);
  CheckLists({
      {&status, "partlists_system_status", -1, 0, 1, "AC Power"},
      {&bypass, "partlists_bypass_groups", 2, 1, 1, "Kitchen Bypass"},
      {&output, "partlists_output_zones", 2, 1, 2, "NS"},
  });
}

// Hazard zones and custom messages, on the copy of sample job 1 whose
// product holds them.
TEST_F(PartListsGuiTest, TheHazardZoneAndMessageListsShowTheirRows) {
  ZQAddGroupsJob(db.JobDbPath(), 1);
  Open(kZQGroupsJob);
  CZQNodeHazardZone hazard(false);
  CZQNodeCustomMessages messages(1, false);
  CheckLists({
      {&hazard, "partlists_hazard_zones", 1, 0, 2, "Deluge"},
      {&messages, "partlists_custom_messages", 2, 0, 3, "Call security at ext"},
  });
}

void PartListsGuiTest::CheckLists(const std::vector<SListCase>& cases) {
  for (const SListCase& c : cases) {
    CZQVwBaseListWx* window = ShowList(*c.node);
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
  Open(1);
  CZQNodeOptZn output(false);
  CZQVwBaseListWx* window = ShowList(output);
  ASSERT_NE(window, nullptr);
  auto* dialog = new CZQDlgAddOptZnWx(m_frame, &output);
  dialog->Show();
  ZQPump(5);
  auto* type = dynamic_cast<wxChoice*>(dialog->FindWindow(ZQAddOptZnId::Type));
  auto* number = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ZQAddOptZnId::Number));
  ASSERT_TRUE(type && number);
  EXPECT_EQ(type->GetCount(), 3u);
  type->SetSelection(1);  // relay
  // A typed number is where the up-down button's step starts: 3 typed, one
  // step down, two zones added.
  auto* spin = dynamic_cast<wxSpinButton*>(dialog->FindWindow(ZQAddOptZnId::NumberSpin));
  ASSERT_TRUE(spin);
  dialog->Raise();
  number->SetFocus();
  number->SelectAll();
  ZQPump(2);
  wxUIActionSimulator sim;
  sim.Text("3");
  ZQPump(3);
  ASSERT_EQ(number->GetValue().utf8_string(), "3");
  ZQClickAt(sim, ZQSpinArrowPoint(*spin, false));
  ASSERT_EQ(number->GetValue().utf8_string(), "2");
  ZQScreenshot(dialog, "partlists_add_output_zone");
  EXPECT_TRUE(dialog->DoAdd());
  dialog->Destroy();
  window->ListView().FillList();
  ZQPump(5);
  EXPECT_EQ(window->GetList()->GetItemCount(), 4);
  EXPECT_EQ(std::string(window->GetList()->GetItemText(3, 1).utf8_str()), "Relay");
}
