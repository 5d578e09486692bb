// The panel commands through the main window's menus, against the simulated
// panel: Connect (with the clock question), Send Job, Get Job, Modify Mode,
// the quick updates with their wait, Display Structure, and the database
// commands of the File menu. Each dialog writes a screenshot.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/ZQDlgDispStruct.h"
#include "app/ZQDlgJobDialogs.h"
#include "app/ZQGuiApp.h"
#include "app/ZQJobDoc.h"
#include "app/ZQMainFrame.h"
#include "app/ZQPanelShell.h"
#include "core/ZQGUID.h"
#include "core/ZQTimeStamp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "app/ZQDlgModemConnect.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQModemSim.h"
#include "tests/support/ZQPanelSimJob.h"

namespace {

// A panel whose clock runs 11 minutes behind the PC's.
ZQPanelSimOptions ElevenMinutesBehind() {
  ZQPanelSimOptions options;
  CZQTimeStamp stamp;
  stamp.SetTime(std::time(nullptr) - 11 * 60 - 5);
  options.clock = static_cast<uint32_t>(stamp.GetValue());
  return options;
}

bool Shown(const std::string& part) {
  for (const auto& s : ZQTestPrompt().GetShown())
    if (s.text.find(part) != std::string::npos) return true;
  return false;
}

class PanelDocGuiTest : public CZQLinkSimTest {
protected:
  PanelDocGuiTest() : CZQLinkSimTest(ElevenMinutesBehind()) {}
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
      // Without a dialer configuration Connect takes the direct line.
      if (!WithModem()) raw.Exec("DELETE FROM DialerConfig WHERE JobID = 1");
    }
    ZQLoadPanelForJob(sim, fx.Path(), 1, 1);
    fx.CloseDb();
    auto pw = *sim.GetTable(0, 170);
    pw.bytes[5] = 0xFF;  // no configuration password to set first
    sim.SetTable(0, 170, pw);
    sim.Start();
    theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());
    CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
    appLink.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    appLink.SetPauses(0, 0);
    db.Open(fx.Path());
    theApp.SetDatabase(&db);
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
  static bool WithModem() {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Modem") !=
           std::string::npos;
  }
  void Menu(int id) {
    wxCommandEvent e(wxEVT_MENU, ZQWxId(id));
    frame->GetEventHandler()->ProcessEvent(e);
    ZQPump(2);
  }
  long long Int(const std::string& sql) { return db.GetValue(sql).AsInt(); }

  CZQTempDir out;
  CZQJobFixture fx;
  CZQDatabase db;
  CZQJobDoc* doc = nullptr;
  CZQMainFrame* frame = nullptr;
};

TEST_F(PanelDocGuiTest, PanelCommandsFromTheMenus) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  ASSERT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::SendJob).enabled);

  // Connect: the panel's clock is 11 minutes off, question 250 (No).
  ZQTestPrompt().Answer(ZQ_IDNO);
  Menu(ZQCmd::Connect);
  ASSERT_TRUE(appLink.IsRunning());
  EXPECT_TRUE(ZQTestPrompt().WasShown(250));
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::SendJob).enabled);
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::GetJob).enabled);
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::UpdateTags).enabled);  // not in modify mode

  // Send Job: question 3150, then the job goes to the panel.
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  Menu(ZQCmd::SendJob);
  ASSERT_TRUE(ZQTestPrompt().WasShown(207)) << ZQTestPrompt().GetShown().back().text;
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
  ZQScreenshot(frame, "main-window-job-sent");

  // Get Job: the panel's version is in the database: 811 (Yes), then the
  // New Job Version dialog.
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgNewVersion*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    dlg->GetField(ZQJobDlgId::ChangedBy)->ChangeValue("Ann");
    dlg->GetField(ZQJobDlgId::Comments)->ChangeValue("Read from the panel");
    ZQPump(3);
    ZQScreenshot(dlg, "get-job-new-version");
    return dlg->DoOK() ? wxID_OK : wxID_CANCEL;
  });
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  const long long versions = Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1");
  Menu(ZQCmd::GetJob);
  EXPECT_TRUE(ZQTestPrompt().WasShown(811));
  ASSERT_TRUE(ZQTestPrompt().WasShown(206));
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"), versions + 1);
  EXPECT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_EQ(doc->GetOpenVersionNo(), versions + 1);

  // Modify Mode: the scratch job 0 is open; the quick updates are offered.
  Menu(ZQCmd::QuickUpdate);
  ASSERT_EQ(doc->GetOpenJobID(), 0);
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::UpdateTags).enabled);
  ZQScreenshot(frame, "main-window-modify-mode");

  // A quick update, then a second one at once: it waits and says so.
  ZQTestPrompt().Clear();
  Menu(ZQCmd::UpdateOptions);
  EXPECT_TRUE(Shown("The options in the panel have been updated successfully."));
  Menu(ZQCmd::UpdateTags);
  EXPECT_TRUE(Shown("The panel is still being updated. Please try again in"));
  EXPECT_FALSE(Shown("The tags in the panel have been updated"));

  // Display Structure: a table read once and shown as hexadecimal lines.
  script.Expect([](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgDispStruct*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    EXPECT_GT(dlg->GetCpuList()->GetCount(), 0u);
    EXPECT_GT(dlg->GetStructList()->GetCount(), 0u);
    dlg->DoRefresh();
    ZQPump(3);
    const std::string text = dlg->GetOutput()->GetValue().ToStdString();
    EXPECT_NE(text.find("entries 0 - 0"), std::string::npos) << text;
    ZQScreenshot(dlg, "display-structure");
    // Periodic reading: the lists are locked while it runs.
    dlg->DoStartStop();
    EXPECT_TRUE(dlg->IsRunning());
    EXPECT_FALSE(dlg->GetCpuList()->IsEnabled());
    EXPECT_EQ(dlg->GetPeriodMs(), 60000);
    dlg->OnTick();
    dlg->DoStartStop();
    EXPECT_FALSE(dlg->IsRunning());
    return wxID_CANCEL;
  });
  Menu(ZQCmd::DisplayStructure);
  EXPECT_EQ(script.Pending(), 0u);

  // Connect in modify mode: No keeps everything; Yes, then No to the backup,
  // opens the last job again with the link still running.
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDNO);
  Menu(ZQCmd::Connect);
  EXPECT_EQ(doc->GetOpenJobID(), 0);
  ZQTestPrompt().Answer(ZQ_IDYES);
  ZQTestPrompt().Answer(ZQ_IDNO);
  Menu(ZQCmd::Connect);
  EXPECT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_TRUE(appLink.IsRunning());

  // Connect once more ends the link.
  Menu(ZQCmd::Connect);
  EXPECT_FALSE(appLink.IsRunning());
}

TEST_F(PanelDocGuiTest, BackupRestoreAndCompactFromTheFileMenu) {
  const std::string backup = (std::filesystem::path(out.Path()) / "backup.mdb").string();
  {
    CZQChooserScript chooser([&](const ZQChooserRequest& r) -> std::optional<std::string> {
      EXPECT_EQ(r.kind, ZQChooserRequest::SaveFile);
      EXPECT_EQ(r.name.size(), std::string("2026-01-01.mdb").size());
      return backup;
    });
    Menu(ZQCmd::BackupDb);
  }
  ASSERT_TRUE(std::filesystem::exists(backup));
  EXPECT_TRUE(ZQTestPrompt().WasShown(378));

  ZQTestPrompt().Clear();
  Menu(ZQCmd::CompactDb);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_TRUE(db.GetDaoDatabase().IsOpen());

  const long long jobs = Int("SELECT COUNT(*) FROM Jobs");
  db.Execute("DELETE FROM Jobs WHERE JobID = 3");
  {
    CZQChooserScript chooser([&](const ZQChooserRequest&) -> std::optional<std::string> { return backup; });
    ZQTestPrompt().Answer(ZQ_IDYES);
    Menu(ZQCmd::RestoreDb);
  }
  EXPECT_TRUE(ZQTestPrompt().WasShown(198));
  EXPECT_TRUE(ZQTestPrompt().WasShown(199));
  EXPECT_EQ(Int("SELECT COUNT(*) FROM Jobs"), jobs);
  EXPECT_TRUE(doc->IsJobOpen());
  ZQScreenshot(frame, "main-window-after-restore");
}

// Job 1 has a dialer configuration: Connect offers the connection dialog and
// calls the panel through the modem.
TEST_F(PanelDocGuiTest, ConnectThroughTheModemForAJobWithADialer) {
  ZQModemSimOptions options;
  options.panelPath = sim.SlavePath();
  CZQModemSim modem(options);
  modem.Start();
  theApp.GetProfile().WriteString("Link", "ModemPorts", modem.SlavePath());
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgModemConnect*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    dlg->SetType(1);
    dynamic_cast<wxTextCtrl*>(dlg->FindWindow(ZQModemConnectId::Phone))->ChangeValue("555-0100");
    ZQPump(3);
    ZQScreenshot(dlg, "connect-through-modem");
    return dlg->DoConnect() ? wxID_OK : wxID_CANCEL;
  });
  ZQTestPrompt().Answer(ZQ_IDNO);  // the clock question
  Menu(ZQCmd::Connect);
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_TRUE(appLink.IsRunning());
  EXPECT_EQ(appLink.GetLinkStatus(), LINK_ONLINE);
  EXPECT_TRUE(modem.IsConnected());
  Menu(ZQCmd::Connect);
  EXPECT_FALSE(appLink.IsRunning());
  for (const char* entry : {"ModemPorts", "Type", "PhoneNum", "ModemSel"}) theApp.GetProfile().Remove("Link", entry);
}

}  // namespace
