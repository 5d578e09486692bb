// The display adder's list in the main window's upper right pane on the
// sample jobs: job 2's LCD display adder and 96-LED frame, job 1's
// annunciator frames, with screenshots.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobmodel/ZQNodeDispAdder.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "views/ZQVwDisplayAdder.h"

class DisplayAdderGuiTest : public CZQPaneGuiTest {
protected:
  void SetUp() override { OpenJob("dispadder-", 2, 1, "Job2-01 - Maple Street Clinic", 1000); }
};

TEST_F(DisplayAdderGuiTest, TheAnnunciatorsDisplayAdderListsItsCommonControls) {
  CZQNodeDispAdder node(1, 21, 0, false);
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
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
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
  wxListCtrl* list = window->GetList();
  ASSERT_EQ(list->GetItemCount(), 48);
  EXPECT_EQ(std::string(list->GetItemText(0, ZQAdderCol::Type).utf8_str()), "Ipt Zone");
  EXPECT_EQ(std::string(list->GetItemText(0, ZQAdderCol::Tag).utf8_str()), "Waiting Room Smoke");
  EXPECT_EQ(std::string(list->GetItemText(47, ZQAdderCol::Idx).utf8_str()), "47");
  ZQScreenshot(m_frame, "dispadder_96_led_frame");
}

// Sample job 1's annunciator frames in the window, as a user first sees
// them: the LCD annunciator's 96-LED frame with its zone and trouble LEDs,
// the DL5000's 24-switch frame with the kitchen's bypass switch.
class SampleJobOneAdderGuiTest : public DisplayAdderGuiTest {
protected:
  void SetUp() override { OpenJob("dispadder-", 1, 1, "Job1-01 - Harbour View Tower", 1000); }
};

TEST_F(SampleJobOneAdderGuiTest, TheAnnunciatorsFramesShowWhatTheyHold) {
  struct Row {
    int row;
    const char* frame;
    const char* led;
    const char* type;
    const char* assignment;
    const char* tag;
  };
  const struct {
    int cpu, adderType, firstFrame, rows;
    std::vector<Row> shown;
    const char* screenshot;
  } cases[] = {
      {1, 23, 1, 48,
       {{0, "1", "0", "Ipt Zone", "Zone Alarm", "Lobby Smoke"},
        {1, "1", "2", "Ipt Zone", "Zone Supervisory", "Valve Tamper"},
        {2, "1", "4", "System Led", "General Trouble", ""},
        {3, "1", "6", "<unassigned>", "", ""}},
       "dispadder_job1_96_led_frame"},
      {2, 25, 1, 24,
       {{0, "1", "0", "Byp Zone", "Bypass Zone", "Kitchen Bypass"}, {1, "1", "2", "<unassigned>", "", ""}},
       "dispadder_job1_24_switch_frame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenshot);
    CZQNodeDispAdder node(static_cast<uint8_t>(c.cpu), static_cast<uint8_t>(c.adderType),
                          static_cast<uint8_t>(c.firstFrame), false);
    CZQVwBaseListWx* window = ShowList(node);
    ASSERT_NE(window, nullptr);
    wxListCtrl* list = window->GetList();
    ASSERT_EQ(list->GetItemCount(), c.rows);
    const auto text = [&](int row, int column) { return std::string(list->GetItemText(row, column).utf8_str()); };
    for (const Row& r : c.shown) {
      EXPECT_EQ(text(r.row, ZQAdderCol::Frame), r.frame) << r.row;
      EXPECT_EQ(text(r.row, ZQAdderCol::Led), r.led) << r.row;
      EXPECT_EQ(text(r.row, ZQAdderCol::Type), r.type) << r.row;
      EXPECT_EQ(text(r.row, ZQAdderCol::Assignment), r.assignment) << r.row;
      EXPECT_EQ(text(r.row, ZQAdderCol::Tag), r.tag) << r.row;
    }
    ZQScreenshot(m_frame, c.screenshot);
  }
}
