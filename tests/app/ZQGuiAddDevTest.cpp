// The Add Devices dialog opened by Add Items of the loop list of sample job
// 2's addressable loop, with a screenshot and one Add.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/spinbutt.h>

#include "app/wx/ZQCtlTypeLists.h"
#include "app/wx/ZQDlgAddDev.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "jobmodel/ZQNodeLoop.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDevLoop.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

// Looks at the Add Devices dialog when it is about to run modally, presses
// Add once and closes it.
class CAddDevHook : public wxModalDialogHook {
public:
  int Enter(wxDialog* dialog) override {
    auto* add = dynamic_cast<CZQDlgAddDev*>(dialog);
    if (!add) return wxID_NONE;
    ++opened;
    add->Show();
    ZQPump(5);
    title = add->GetTitle().utf8_string();
    type = add->GetTypeCtrl()->GetSelectedType();
    firstAddress = add->GetAddressCtrl()->GetString(0).utf8_string();
    optionsEnabled = add->GetOptionsCtrl()->IsEnabled();
    corrBaseEnabled = add->GetCorrBaseCtrl()->IsEnabled();
    spinMax = add->GetNumberSpin()->GetMax();
    addresses = static_cast<int>(add->GetAddressCtrl()->GetCount());
    ZQScreenshot(add, "add-devices");
    added = add->DoAdd();
    afterAdd = add->GetAddressCtrl()->GetString(0).utf8_string();
    add->Hide();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

  int opened = 0;
  std::string title, firstAddress, afterAdd;
  uint16_t type = 0;
  bool optionsEnabled = false, corrBaseEnabled = true, added = false;
  int spinMax = 0, addresses = 0;
};

class AddDevGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("adddev-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    doc.Open(2, 1);
    m_frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job2-01 - Maple Street Clinic"), nullptr);
    m_frame->SetSize(1100, 700);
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

TEST_F(AddDevGuiTest, AddItemsOnAnAddressableLoopOpensAddDevices) {
  CZQNodeLoop node(0, 1, 8, false);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  ASSERT_NE(row, nullptr);
  auto* window = dynamic_cast<CZQVwBaseListWx*>(m_frame->ReplaceView(
      1, [&](wxWindow* parent, IZQCmdTarget*) { return ZQMakeViewWindow(parent, nullptr, row->make(node), &node); },
      nullptr));
  ASSERT_NE(window, nullptr);
  window->ListView().InitView(&pane, nullptr);
  ZQPump(5);
  auto* view = dynamic_cast<CZQVwDevLoop*>(&window->ListView());
  ASSERT_NE(view, nullptr);
  const int rows = view->GetItemCount();

  CAddDevHook hook;
  hook.Register();
  view->AddItems();
  hook.Unregister();

  ASSERT_EQ(hook.opened, 1);
  EXPECT_EQ(hook.title, "Add Devices");
  EXPECT_EQ(hook.type, 2304);
  EXPECT_EQ(hook.firstAddress, "7.1");
  EXPECT_TRUE(hook.optionsEnabled);
  EXPECT_FALSE(hook.corrBaseEnabled);
  EXPECT_EQ(hook.spinMax, hook.addresses);
  // One detector at address 7; the list shows it and the address is taken.
  EXPECT_TRUE(hook.added);
  EXPECT_EQ(hook.afterAdd, "8.1");
  EXPECT_EQ(view->GetItemCount(), rows + 1);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
                     "DevAddr = 7 AND DevType = 2304"),
            1);
}

}  // namespace
