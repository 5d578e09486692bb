// The Add Devices dialog opened by Add Items of the loop list of sample job
// 2's addressable loop, with a screenshot and one Add.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/wx/ZQCtlTypeLists.h"
#include "app/wx/ZQDlgAddDev.h"
#include "jobmodel/ZQNodeLoop.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "views/ZQVwDevLoop.h"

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
    // A typed number is where the up-down button's step starts: 3 typed,
    // one step down shows 2. Then 1 is typed for the Add below.
    wxUIActionSimulator sim;
    add->Raise();
    auto type = [&](const char* text) {
      add->GetNumberCtrl()->SetFocus();
      add->GetNumberCtrl()->SelectAll();
      ZQPump(2);
      sim.Text(text);
      ZQPump(3);
    };
    type("3");
    ZQClickAt(sim, ZQSpinArrowPoint(*add->GetNumberSpin(), false));
    stepped = add->GetNumberCtrl()->GetValue().utf8_string();
    type("1");
    added = add->DoAdd();
    afterAdd = add->GetAddressCtrl()->GetString(0).utf8_string();
    add->Hide();
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

  int opened = 0;
  std::string title, firstAddress, afterAdd, stepped;
  uint16_t type = 0;
  bool optionsEnabled = false, corrBaseEnabled = true, added = false;
  int spinMax = 0, addresses = 0;
};

class AddDevGuiTest : public CZQPaneGuiTest {
protected:
  void SetUp() override { OpenJob("adddev-", 2, 1, "Job2-01 - Maple Street Clinic", 1100); }
};

TEST_F(AddDevGuiTest, AddItemsOnAnAddressableLoopOpensAddDevices) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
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
  EXPECT_EQ(hook.stepped, "2");
  // One detector at address 7; the list shows it and the address is taken.
  EXPECT_TRUE(hook.added);
  EXPECT_EQ(hook.afterAdd, "8.1");
  EXPECT_EQ(view->GetItemCount(), rows + 1);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
                     "DevAddr = 7 AND DevType = 2304"),
            1);
}

// The user clicks Add in the real dialog, then presses Down and Escape: the
// keys go where the user is looking. Down leaves the device type alone and
// Escape closes the dialog.
TEST_F(AddDevGuiTest, AfterAddDownKeepsTheTypeAndEscapeCloses) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwBaseListWx* window = ShowList(node);
  ASSERT_NE(window, nullptr);
  auto* view = dynamic_cast<CZQVwDevLoop*>(&window->ListView());
  ASSERT_NE(view, nullptr);
  const int rows = view->GetItemCount();
  wxUIActionSimulator sim;
  CZQDlgAddDev* dlg = nullptr;
  enum { Opening, Adding, Added, Pressed, Closing } stage = Opening;
  uint16_t typeBefore = 0, typeAfterDown = 0;
  int focusAfterAdd = 0, ticks = 0;
  bool stillOpen = false;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (++ticks > 200) {  // 30 s: the dialog did not answer the keys
      stillOpen = true;
      user.Stop();
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CZQDlgAddDev*>(w); d && d->IsModal()) d->EndModal(wxID_CANCEL);
      return;
    }
    switch (stage) {
      case Opening:
        for (wxWindow* w : wxTopLevelWindows)
          if (auto* d = dynamic_cast<CZQDlgAddDev*>(w); d && d->IsShown() && d->IsModal()) dlg = d;
        if (!dlg) return;
        typeBefore = dlg->GetTypeCtrl()->GetSelectedType();
        stage = Adding;
        ZQClickAt(sim, dlg->GetAddButton()->GetScreenRect().GetPosition() + dlg->GetAddButton()->GetSize() / 2);
        return;
      case Adding:
        if (view->GetItemCount() != rows + 1) return;
        stage = Added;
        return;
      case Added: {
        wxWindow* focus = wxWindow::FindFocus();
        focusAfterAdd = focus ? focus->GetId() : 0;
        stage = Pressed;
        sim.Char(WXK_DOWN);
        return;
      }
      case Pressed:
        typeAfterDown = dlg->GetTypeCtrl()->GetSelectedType();
        stage = Closing;
        sim.Char(WXK_ESCAPE);
        return;
      case Closing: return;
    }
  });
  user.Start(150);
  view->AddItems();
  user.Stop();
  ASSERT_NE(dlg, nullptr) << "the dialog did not come up";
  EXPECT_FALSE(stillOpen) << "Escape did not close the dialog";
  EXPECT_EQ(stage, Closing);
  EXPECT_EQ(focusAfterAdd, static_cast<int>(ZQAddDevId::Add));
  EXPECT_EQ(typeAfterDown, typeBefore) << "Down changed the device type";
  EXPECT_EQ(view->GetItemCount(), rows + 1);
  EXPECT_EQ(db.Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
                     "DevAddr = 7 AND DevType = 2304"),
            1);
}

}  // namespace
