// The main window on a copy of sample job 1 with the simulated panel
// loaded with that job, for the GUI tests of the panel commands and the
// windows they open. The folders of backups and built files are a private
// folder (`out`).
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQPanelSimJob.h"

class CZQPanelDocWindowTest : public CZQLinkSimTest {
protected:
  explicit CZQPanelDocWindowTest(const ZQPanelSimOptions& options = {}) : CZQLinkSimTest(options) {}
  // Whether the job keeps its dialer configuration (Connect then calls the
  // panel through the modem); without one Connect takes the direct line.
  virtual bool WithModem() const { return false; }

  void SetUp() override {
    theApp.SetPrompt(&ZQTestPrompt());
    theApp.GetProfile().SetProfileName(std::string("gui-panel-doc-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    theApp.GetProfile().WriteInt("Jobs", "LastSelected", 1);
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.GetProfile().WriteString("Folders", "BackupPath", out.Path());
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    {
      CZQSqliteDb raw(fx.Path());
      raw.Exec("UPDATE Jobs SET JobGUID = ?1 WHERE JobID = 1", {CZQGUID().Format()});
      if (!WithModem()) raw.Exec("DELETE FROM DialerConfig WHERE JobID = 1");
    }
    ZQLoadPanelForJob(sim, fx.Path(), 1, 1, 0x0201000C, true);
    fx.CloseDb();
    auto pw = *sim.GetTable(0, 170);
    pw.bytes[5] = 0xFF;  // no configuration password to set first
    sim.SetTable(0, 170, pw);
    sim.Start();
    theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());
    CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
    appLink.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    appLink.SetPauses(0, 0);
    ZQOpenAppDatabase(fx, db);
    doc = ZQTestGuiApp().CreateJobDocument();
    frame = ZQTestGuiApp().CreateMainFrame("Job1-01");
    ZQPump(5);
  }
  void TearDown() override {
    try {
      ZQTestGuiApp().GetPanelShell().GetLink().SetLinkActive(false);
    } catch (const CZQError&) {
    }
    theApp.GetProfile().Remove("Link", "Port");
    if (frame) frame->Destroy();
    ZQPump(3);
    ZQTestGuiApp().DestroyJobDocument();
    theApp.SetDatabase(nullptr);
    db.Close();
    CZQLinkSimTest::TearDown();
  }
  void Menu(int id) {
    wxCommandEvent e(wxEVT_MENU, ZQWxId(id));
    frame->GetEventHandler()->ProcessEvent(e);
    ZQPump(2);
  }
  long long Int(const std::string& sql) { return db.GetValue(sql).AsInt(); }
  // The focus and the system's pointer in the main window, as a user has
  // them before a key press.
  void PointIntoTheWindow(wxUIActionSimulator& input) {
    frame->Raise();
    frame->SetFocus();
    ZQPump(3);
    input.MouseMove(frame->GetScreenRect().GetPosition() + wxPoint(300, 300));
    ZQPump(2);
  }
  // Ctrl+<key> from the keyboard, with the pointer and the focus in the main
  // window (Ctrl+L Connect, Ctrl+S Send Job).
  void CtrlKey(char key) {
    wxUIActionSimulator input;
    PointIntoTheWindow(input);
    input.Char(key, wxMOD_CONTROL);
    ZQPump(8);
  }
  // A click of the system's mouse in the middle of `w`.
  static void Click(wxWindow* w) {
    wxUIActionSimulator input;
    ZQClickAt(input, w->GetScreenRect().GetPosition() + w->GetSize() / 2, wxMOUSE_BTN_LEFT, 5);
  }
  // Waits for a condition, at most `ms` of the clock.
  static bool PumpUntil(const std::function<bool()>& done, int ms = 30000) { return ZQPumpUntil(done, ms); }
  // A command of the Panel menu chosen as a user chooses it from the
  // keyboard: Alt+P opens the menu, the item's letter chooses it (C Connect,
  // G Get Job).
  void PanelMenuByKeys(char letter) {
    wxUIActionSimulator input;
    PointIntoTheWindow(input);
    input.Char('p', wxMOD_ALT);
    ZQPump(8);
    input.Char(letter);
    ZQPump(8);
  }
  // Connect from the keyboard, the clock question answered No.
  void ConnectByKey() {
    ZQTestPrompt().Answer(ZQ_IDNO);
    CtrlKey('L');
    PumpUntil([] { return ZQTestGuiApp().GetPanelShell().GetLink().IsRunning(); });
  }

  void ClickAt(wxWindow* w, const wxPoint& at) { ZQUserClickAt(w, at); }
  void ClickOn(wxWindow* control) { ZQUserClickOn(control); }
  void MenuByKeys(char menu, std::initializer_list<unsigned long> item) { ZQUserMenuByKeys(frame, menu, item); }

  CZQTempDir out;
  CZQJobFixture fx;
  CZQDatabase db;
  CZQJobDoc* doc = nullptr;
  CZQMainFrame* frame = nullptr;
};
