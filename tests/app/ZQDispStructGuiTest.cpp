// The Display Firmware Data Structure dialog of the main window's Tools
// menu, against the simulated panel, with the installer's keys and clicks:
// the wait cursor is gone once the dialog is up; a number of entries of 0 is
// refused with a message that names it, for Refresh, for Start and while the
// dialog reads periodically (which then stops, "&Start" showing again); the
// open job database chosen as the log file is refused with its reason alone.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/panel/wx/ZQDlgDispStruct.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "app/wx/ZQGuiApp.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQPanelDocWindow.h"

namespace {

class DispStructGuiTest : public CZQPanelDocWindowTest {
protected:
  // A number typed over a spin control's text, then Tab.
  static void TypeIntoSpin(wxSpinCtrl* spin, const std::string& digits) {
    wxUIActionSimulator input;
    ZQClickAt(input, spin->GetScreenRect().GetPosition() + wxPoint(12, spin->GetSize().y / 2));
    if (!spin->HasFocus()) {
      spin->SetFocus();
      ZQPump(3);
    }
    input.Char('a', wxMOD_CONTROL);
    ZQPump(2);
    input.Text(digits.c_str());
    input.Char(WXK_TAB);
    ZQPump(5);
  }
  // The messages shown since the last Clear that hold `part`.
  static int Shown(const std::string& part) {
    int n = 0;
    for (const auto& s : ZQTestPrompt().GetShown()) n += s.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(DispStructGuiTest, ZeroEntriesAndTheJobDatabaseAsLogAreRefusedWithTheirReason) {
  ASSERT_TRUE(frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  const std::string refusal = "for the number of entries.";

  CZQModalScript script;
  bool done = false;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgDispStruct*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    dlg->Raise();
    ZQPump(5);
    // The panel has been read: the normal cursor while the user works here.
    EXPECT_FALSE(wxIsBusy());
    wxSpinCtrl* count = dlg->GetSpin(ZQDispStructId::Count);

    // Refresh with 0 entries: refused, and said so; nothing is read.
    ZQTestPrompt().Clear();
    TypeIntoSpin(count, "0");
    EXPECT_EQ(count->GetValue(), 0);
    Click(dlg->FindWindow(ZQDispStructId::Refresh));
    EXPECT_EQ(Shown(refusal), 1);
    EXPECT_TRUE(dlg->GetOutput()->IsEmpty());
    // Start with 0 entries: the same, and the reading does not start.
    Click(dlg->GetStartButton());
    EXPECT_EQ(Shown(refusal), 2);
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_EQ(dlg->GetStartButton()->GetLabel(), "&Start");

    // Reading every second; the number of entries set to 0 meanwhile: the
    // next tick stops the reading and says why.
    TypeIntoSpin(count, "1");
    TypeIntoSpin(dlg->GetSpin(ZQDispStructId::Minutes), "0");
    TypeIntoSpin(dlg->GetSpin(ZQDispStructId::Seconds), "1");
    ZQTestPrompt().Clear();
    Click(dlg->GetStartButton());
    EXPECT_TRUE(dlg->IsRunning());
    EXPECT_EQ(dlg->GetStartButton()->GetLabel(), "Stop");
    EXPECT_TRUE(PumpUntil([&] { return !dlg->GetOutput()->IsEmpty(); }));
    TypeIntoSpin(count, "0");
    EXPECT_TRUE(PumpUntil([&] { return Shown(refusal) > 0; }, 10000)) << "the reading went on or stopped silently";
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_EQ(dlg->GetStartButton()->GetLabel(), "&Start");
    EXPECT_TRUE(dlg->GetCpuList()->IsEnabled());
    PumpUntil([] { return false; }, 2500);  // no tick after the stop
    EXPECT_EQ(Shown(refusal), 1);
    ZQScreenshot(dlg, "display-structure-zero-entries-refused");

    // The open job database as the log file: its reason, and nothing more.
    {
      CZQChooserScript chooser([&](const ZQChooserRequest&) -> std::optional<std::string> { return fx.Path(); });
      ZQTestPrompt().Clear();
      Click(dlg->FindWindow(ZQDispStructId::LogToFile));
    }
    EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(Shown("open job database"), 1);
    EXPECT_FALSE(static_cast<wxCheckBox*>(dlg->FindWindow(ZQDispStructId::LogToFile))->GetValue());
    done = true;
    return wxID_CANCEL;
  });
  wxUIActionSimulator input;
  PointIntoTheWindow(input);
  input.Char('t', wxMOD_ALT);
  ZQPump(8);
  input.Char('d');
  EXPECT_TRUE(PumpUntil([&] { return done; }, 120000)) << "Display Structure did not open";
  EXPECT_FALSE(wxIsBusy());
}

}  // namespace
