// The Add Devices dialog opened by Add Items of the loop list of sample job
// 2's addressable loop, with a screenshot and one Add.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/spinbutt.h>
#include <wx/stopwatch.h>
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
  // The list of the addressable loop 1 in the pane, whose Add Items opens
  // Add Devices; nullptr (and a failure) when it is not shown.
  CZQVwDevLoop* ShowLoop1() {
    CZQVwBaseListWx* window = ShowList(m_loop1);
    EXPECT_NE(window, nullptr);
    auto* view = window ? dynamic_cast<CZQVwDevLoop*>(&window->ListView()) : nullptr;
    EXPECT_NE(view, nullptr);
    return view;
  }
  // The detectors at address 7 of loop 1, the first free address, where the
  // dialog's Add puts one.
  long long DetectorsAt7() {
    return db.Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
                    "DevAddr = 7 AND DevType = 2304");
  }

  CZQNodeLoop m_loop1{0, 1, 8, false};
};

TEST_F(AddDevGuiTest, AddItemsOnAnAddressableLoopOpensAddDevices) {
  CZQVwDevLoop* view = ShowLoop1();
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
  EXPECT_EQ(DetectorsAt7(), 1);
}

// The user clicks Add in the real dialog, then presses Down and Escape: the
// keys go where the user is looking. Down leaves the device type alone and
// Escape closes the dialog. Each step waits for what the user would see:
// the dialog up with the keys, the added row, the dialog usable again.
class CAddDevKeysHook : public wxModalDialogHook {
public:
  int Enter(wxDialog* dialog) override {
    if (auto* add = dynamic_cast<CZQDlgAddDev*>(dialog)) dlg = add;
    return wxID_NONE;
  }
  // The dialog as Escape closes it: the type the keys left.
  void Exit(wxDialog* dialog) override {
    if (dialog == dlg) {
      typeAtClose = dlg->GetTypeCtrl()->GetSelectedType();
      dlg = nullptr;
    }
  }
  CZQDlgAddDev* dlg = nullptr;
  uint16_t typeAtClose = 0;
};

TEST_F(AddDevGuiTest, AfterAddDownKeepsTheTypeAndEscapeCloses) {
  CZQVwDevLoop* view = ShowLoop1();
  ASSERT_NE(view, nullptr);
  const int rows = view->GetItemCount();
  wxUIActionSimulator sim;
  CAddDevKeysHook hook;
  hook.Register();
  enum { Opening, Adding, Added, Closing } stage = Opening;
  uint16_t typeBefore = 0;
  int focusAfterAdd = 0;
  bool stillOpen = false, seen = false;
  const auto hasKeys = [&](wxWindow* top) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && wxGetTopLevelParent(focus) == top;
  };
  // A safety stop far beyond any step (the keys were lost), not a pace.
  wxStopWatch clock;
  wxTimer user;
  user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    CZQDlgAddDev* dlg = hook.dlg;
    if (clock.Time() > 180000) {
      stillOpen = dlg != nullptr;
      user.Stop();
      if (dlg) dlg->EndModal(wxID_CANCEL);
      return;
    }
    if (!dlg) return;
    seen = true;
    switch (stage) {
      case Opening:
        // The user clicks Add in the dialog on the screen; the click gives
        // the dialog the keys.
        if (!dlg->IsShownOnScreen() || !dlg->GetAddButton()->IsShownOnScreen()) return;
        typeBefore = dlg->GetTypeCtrl()->GetSelectedType();
        stage = Adding;
        // The click is queued, not waited for here: the add runs in the
        // dialog's own loop, and this timer looks at it from there.
        sim.MouseMove(dlg->GetAddButton()->GetScreenRect().GetPosition() + dlg->GetAddButton()->GetSize() / 2);
        sim.MouseClick();
        return;
      case Adding:
        // The row is in, the progress window gone, the dialog has the keys.
        if (view->GetItemCount() != rows + 1 || !dlg->IsEnabled() || !hasKeys(dlg)) return;
        stage = Added;
        return;
      case Added: {
        wxWindow* focus = wxWindow::FindFocus();
        focusAfterAdd = focus ? focus->GetId() : 0;
        stage = Closing;
        // Escape follows Down in the queue of the keyboard: the dialog
        // closes after Down has done whatever it does.
        sim.Char(WXK_DOWN);
        sim.Char(WXK_ESCAPE);
        return;
      }
      case Closing: return;
    }
  });
  user.Start(100);
  view->AddItems();
  user.Stop();
  hook.Unregister();
  ASSERT_TRUE(seen) << "the dialog did not come up";
  EXPECT_FALSE(stillOpen) << "Escape did not close the dialog";
  EXPECT_EQ(stage, Closing);
  EXPECT_EQ(focusAfterAdd, static_cast<int>(ZQAddDevId::Add));
  EXPECT_EQ(hook.typeAtClose, typeBefore) << "Down changed the device type";
  EXPECT_EQ(view->GetItemCount(), rows + 1);
  EXPECT_EQ(DetectorsAt7(), 1);
}

}  // namespace
