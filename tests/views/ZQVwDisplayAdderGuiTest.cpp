// The display adder's list in the main window's upper right pane on the
// sample job 2: the annunciator's LCD display adder and its 96-LED frame, with
// screenshots.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseListWx.h"

class DisplayAdderGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("dispadder-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    doc.Open(2, 1);
    m_frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job2-01 - Maple Street Clinic"),
                               nullptr);
    m_frame->SetSize(1000, 700);
    m_frame->Show();
    ZQPump(5);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    ZQPump(3);
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQFakeCorrsPane pane;
  CZQMainFrame* m_frame = nullptr;
};

TEST_F(DisplayAdderGuiTest, TheAnnunciatorsDisplayAdderListsItsCommonControls) {
  CZQNodeDispAdder node(1, 21, 0, false);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  ASSERT_NE(row, nullptr);
  auto* window = dynamic_cast<CZQVwBaseListWx*>(m_frame->ReplaceView(
      1, [&](wxWindow* parent, IZQCmdTarget*) { return ZQMakeViewWindow(parent, nullptr, row->make(node), &node); },
      nullptr));
  ASSERT_NE(window, nullptr);
  window->ListView().InitView(&pane, nullptr);
  ZQPump(5);
  wxListCtrl* list = window->GetList();
  ASSERT_EQ(list->GetItemCount(), 6);
  EXPECT_EQ(std::string(list->GetItemText(1, ZQAdderCol::Type).utf8_str()), "Common Ctrl");
  EXPECT_EQ(std::string(list->GetItemText(1, ZQAdderCol::Assignment).utf8_str()), "Alarm Queue");
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
  // A job without coded inputs hides the Code; the annunciator's CPU shows.
  EXPECT_EQ(window->GetCellWidth(0, ZQAdderCol::Code), 0);
  EXPECT_GT(window->GetCellWidth(0, ZQAdderCol::CPU), 0);
  // Display items may be dropped onto the list.
  EXPECT_NE(list->GetDropTarget(), nullptr);
  // The model keeps the rows the window shows.
  EXPECT_EQ(window->ListView().List().GetText(0, ZQAdderCol::Assignment), "Lamp Test");
  ZQScreenshot(m_frame, "dispadder_lcd_annunciator");
}

// The annunciator's 96-LED frame: one row for each item of two LEDs, its
// zones tagged.
TEST_F(DisplayAdderGuiTest, TheAnnunciatorsLedFrameListsOneRowForEachPairOfLeds) {
  CZQNodeDispAdder node(1, 23, 1, false);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  ASSERT_NE(row, nullptr);
  auto* window = dynamic_cast<CZQVwBaseListWx*>(m_frame->ReplaceView(
      1, [&](wxWindow* parent, IZQCmdTarget*) { return ZQMakeViewWindow(parent, nullptr, row->make(node), &node); },
      nullptr));
  ASSERT_NE(window, nullptr);
  window->ListView().InitView(&pane, nullptr);
  ZQPump(5);
  wxListCtrl* list = window->GetList();
  ASSERT_EQ(list->GetItemCount(), 48);
  EXPECT_EQ(std::string(list->GetItemText(0, ZQAdderCol::Type).utf8_str()), "Ipt Zone");
  EXPECT_EQ(std::string(list->GetItemText(0, ZQAdderCol::Tag).utf8_str()), "Waiting Room Smoke");
  EXPECT_EQ(std::string(list->GetItemText(47, ZQAdderCol::Idx).utf8_str()), "47");
  ZQScreenshot(m_frame, "dispadder_96_led_frame");
}
