// The panel commands through the main window's menus, against the simulated
// panel: Connect (with the clock question), Send Job, Get Job, Modify Mode,
// the quick updates with their wait, Display Structure, and the database
// commands of the File menu. Each dialog writes a screenshot.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/panel/wx/ZQDlgDispStruct.h"
#include "app/panel/wx/ZQDlgEventLog.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQMainFrame.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "core/ZQGUID.h"
#include "core/ZQTimeStamp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGetJobRetry.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQScreenGrab.h"
#include "tests/app/ZQWxAssertTrap.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "app/panel/wx/ZQDlgModemConnect.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQModemSim.h"
#include "tests/support/ZQPanelSimJob.h"


namespace {

// The modem simulator on the panel's line, the program's modem port in the
// settings while it lives; the connection dialog's settings go with it.
struct CModemOnTheLine {
  static ZQModemSimOptions On(const std::string& panelPath) {
    ZQModemSimOptions options;
    options.panelPath = panelPath;
    return options;
  }
  explicit CModemOnTheLine(const std::string& panelPath) : modem(On(panelPath)) {
    modem.Start();
    theApp.GetProfile().WriteString("Link", "ModemPorts", modem.SlavePath());
  }
  ~CModemOnTheLine() {
    for (const char* entry : {"ModemPorts", "Type", "PhoneNum", "ModemSel"}) theApp.GetProfile().Remove("Link", entry);
  }
  CModemOnTheLine(const CModemOnTheLine&) = delete;
  CModemOnTheLine& operator=(const CModemOnTheLine&) = delete;
  CZQModemSim modem;
};


// The running test's name holds `part`.
bool TestNamed(const char* part) {
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find(part) != std::string::npos;
}

// A panel whose clock runs 11 minutes behind the PC's. For the test that
// watches a send's progress on the screen it pauses between its frames
// during a transfer, so that the send lasts long enough to be seen; the
// other tests take the panel at full speed.
ZQPanelSimOptions ElevenMinutesBehind() {
  ZQPanelSimOptions options;
  if (TestNamed("SendProgressShowsTheStructureAndNodeOnTheScreen")) options.transferIntervalMs = 3;
  CZQTimeStamp stamp;
  stamp.SetTime(std::time(nullptr) - 11 * 60 - 5);
  if (TestNamed("Dated1998")) {
    std::tm last{};
    last.tm_year = 98;
    last.tm_mon = 11;
    last.tm_mday = 31;
    last.tm_hour = 12;
    last.tm_isdst = -1;
    stamp.SetTime(std::mktime(&last));
  }
  options.clock = static_cast<uint32_t>(stamp.GetValue());
  return options;
}

bool Shown(const std::string& part) {
  for (const auto& s : ZQTestPrompt().GetShown())
    if (s.text.find(part) != std::string::npos) return true;
  return false;
}

class PanelDocGuiTest : public CZQPanelDocWindowTest {
protected:
  // The connection dialog answered with "Direct Serial", "Direct
  // Modification" ticked and OK, clicked as the technician does.
  static void ExpectDirectModification(CZQModalScript& script) {
    script.Expect([](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgModemConnect*>(d);
      EXPECT_TRUE(dlg);
      if (!dlg) return wxID_CANCEL;
      dlg->Show();
      dlg->Raise();
      ZQPump(5);
      Click(dlg->FindWindow(ZQModemConnectId::DirectSerial));
      Click(dlg->FindWindow(ZQModemConnectId::DirectModification));
      EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg->FindWindow(ZQModemConnectId::DirectModification))->GetValue());
      Click(dlg->FindWindow(wxID_OK));
      return wxID_OK;
    });
  }
  PanelDocGuiTest() : CZQPanelDocWindowTest(ElevenMinutesBehind()) {}
  bool WithModem() const override { return TestNamed("Modem"); }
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
  CModemOnTheLine line(sim.SlavePath());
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
  EXPECT_TRUE(line.modem.IsConnected());
  Menu(ZQCmd::Connect);
  EXPECT_FALSE(appLink.IsRunning());
}

// Job 1 has a dialer: the connection dialog comes first. The technician
// clicks "Direct Serial" and Connect: the link runs on the configured port,
// without a call.
TEST_F(PanelDocGuiTest, ModemDialogDirectSerialConnectsThroughTheCable) {
  CModemOnTheLine line(sim.SlavePath());
  theApp.GetProfile().WriteInt("Link", "Type", 1);  // the modem was chosen last time
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQModalScript script;
  bool clicked = false;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgModemConnect*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    dlg->Raise();
    ZQPump(5);
    EXPECT_EQ(dlg->GetPresenter().GetType(), 1);
    Click(dlg->FindWindow(ZQModemConnectId::DirectSerial));
    EXPECT_EQ(dlg->GetPresenter().GetType(), 0);
    ZQScreenshot(dlg, "connect-direct-serial");
    Click(dlg->FindWindow(wxID_OK));
    clicked = theApp.GetProfile().GetInt("Link", "Type", -1) == 0;
    return clicked ? wxID_OK : wxID_CANCEL;
  });
  ConnectByKey();
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(clicked);
  ASSERT_TRUE(appLink.IsRunning()) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
  EXPECT_EQ(appLink.GetLinkStatus(), LINK_ONLINE);
  EXPECT_FALSE(line.modem.IsConnected());  // no call was made
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::SendJob).enabled);
  Menu(ZQCmd::Connect);
  EXPECT_FALSE(appLink.IsRunning());
}

// Job 1 has a dialer. The technician ticks "Direct Modification" in the
// connection dialog and connects through the cable: the panel's job is read
// into the scratch job 0, which the document opens (modify mode). A panel
// whose clock is before 1999 is refused after that read: the scratch job
// goes again and the document is back on job 1.
TEST_F(PanelDocGuiTest, ModemDialogDirectModificationOpensThePanelsJob) {
  CModemOnTheLine line(sim.SlavePath());
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQModalScript script;
  ExpectDirectModification(script);
  ConnectByKey();
  EXPECT_EQ(script.Pending(), 0u);
  ASSERT_TRUE(appLink.IsRunning()) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
  EXPECT_EQ(doc->GetOpenJobID(), 0);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM Jobs WHERE JobID = 0"), 1);
  EXPECT_GT(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 0"), 0);
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::UpdateTags).enabled);
}

TEST_F(PanelDocGuiTest, ModemDialogDirectModificationOfAPanelDated1998LeavesNoScratchJob) {
  CModemOnTheLine line(sim.SlavePath());
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQModalScript script;
  ExpectDirectModification(script);
  CtrlKey('L');
  PumpUntil([] { return ZQTestPrompt().WasShown(1113); });
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(ZQTestPrompt().WasShown(1113));
  EXPECT_FALSE(appLink.IsRunning());
  EXPECT_EQ(doc->GetOpenJobID(), 1);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM Jobs WHERE JobID = 0"), 0);
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 0"), 0);
}

// A Get Job the panel fails (it refuses a block, or falls silent), chosen in
// the Panel menu from the keyboard, says so and writes nothing. A link left
// down is brought back by Connect, chosen the same way (not taken for a
// disconnect); the Panel menu shows which. The next Get Job writes the
// panel's job as a new version of job 1, row for row the panel's, with
// nothing else changed.
TEST_F(PanelDocGuiTest, ConnectFromThePanelMenuAfterAFailedGetJobBringsTheLinkBackForTheNextGet) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  ZQTestPrompt().Answer(ZQ_IDNO);  // the clock question
  PanelMenuByKeys('c');
  ASSERT_TRUE(PumpUntil([&] { return appLink.IsConnected(); })) << "Connect from the menu did not connect";
  // The panel holds job 1 as sent from here, so Get Job reads it into a new
  // version of job 1.
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  Menu(ZQCmd::SendJob);
  ASSERT_TRUE(ZQTestPrompt().WasShown(207));
  for (const SZQGetJobFailure& f : ZQGetJobFailures()) {
    SCOPED_TRACE(f.what);
    CZQGetJobRows rows(db);
    // The New Job Version dialog, should the read come that far.
    auto newVersion = [](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgNewVersion*>(d);
      EXPECT_TRUE(dlg) << d->GetTitle();
      if (!dlg) return wxID_CANCEL;
      dlg->GetField(ZQJobDlgId::ChangedBy)->ChangeValue("Ann");
      dlg->GetField(ZQJobDlgId::Comments)->ChangeValue("Read from the panel");
      return dlg->DoOK() ? wxID_OK : wxID_CANCEL;
    };
    {
      CZQModalScript script;
      script.Expect(newVersion);
      ZQTestPrompt().Clear();
      ZQTestPrompt().Answer(ZQ_IDYES);  // the panel's version is in the database: read it
      f.damage(sim);
      PanelMenuByKeys('g');
      ASSERT_TRUE(PumpUntil([] { return Shown("Error communicating with panel"); })) << "the Get Job did not fail";
      EXPECT_FALSE(ZQTestPrompt().WasShown(206));
      rows.ExpectUnchanged();
      f.mend(sim);
    }

    // The user reads the menu: Connect unchecked, the link is down and
    // Connect brings it back (it is no disconnect then); checked, the link
    // came back by itself and the next Get Job may follow. A link the panel
    // took off line by refusing a block comes back by itself as soon as it
    // is in step with the panel again; the menu is read once it is, or once
    // the link has ended: a Connect chosen while it comes back would find
    // it connected and take it down.
    EXPECT_TRUE(PumpUntil([&] { return appLink.IsConnected() || !appLink.IsRunning(); }))
        << "the link neither came back nor ended";
    if (!appLink.IsConnected()) {
      EXPECT_FALSE(frame->QueryCommand(ZQCmd::Connect).checked.value_or(true));
      ZQTestPrompt().Clear();
      ZQTestPrompt().Answer(ZQ_IDNO);  // the clock question
      PanelMenuByKeys('c');
      ASSERT_TRUE(PumpUntil([&] { return appLink.IsConnected(); })) << "Connect did not bring the link back";
    } else {
      EXPECT_TRUE(frame->QueryCommand(ZQCmd::Connect).checked.value_or(false));
    }
    EXPECT_EQ(appLink.GetLinkStatus(), LINK_ONLINE);
    ASSERT_TRUE(PumpUntil([&] { return frame->QueryCommand(ZQCmd::GetJob).enabled; }));

    CZQModalScript script;
    script.Expect(newVersion);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    PanelMenuByKeys('g');
    ASSERT_TRUE(PumpUntil([] { return ZQTestPrompt().WasShown(206); }))
        << (ZQTestPrompt().GetShown().empty() ? std::string() : ZQTestPrompt().GetShown().back().text);
    EXPECT_EQ(script.Pending(), 0u);
    const int16_t job = doc->GetOpenJobID(), version = doc->GetOpenVersionNo();
    rows.ExpectOneCopyOfJob1(job, version);
    ZQScreenshot(frame, std::string("get-job-after-connect-") + f.shot);
    doc->SetActiveJob(1, 1);
    db.DeleteJobVersion(job, version);
  }
}

// A panel that goes away while the link is idle: the link drops, and the
// user is told why (message 1110), on the window's thread.
TEST_F(PanelDocGuiTest, APanelThatGoesAwayWhileTheLinkIsIdleIsReported) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());
  ZQTestPrompt().Clear();
  sim.SetSilent(true);
  EXPECT_TRUE(PumpUntil([] { return ZQTestPrompt().WasShown(1110); }));
  EXPECT_FALSE(appLink.IsRunning());
  EXPECT_TRUE(Shown("Error communicating with panel: communications timeout"));
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::SendJob).enabled);
  sim.SetSilent(false);
}

// Display Structure reading periodically; the panel falls silent: the next
// tick's read fails, the error is shown once and the dialog is stopped,
// "&Start" showing again and the lists free.
TEST_F(PanelDocGuiTest, DisplayStructureStopsOnceWhenThePanelGoesAwayWhileReading) {
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgDispStruct*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(3);
    Click(dlg->GetStartButton());
    EXPECT_TRUE(dlg->IsRunning());
    EXPECT_EQ(dlg->GetStartButton()->GetLabel(), "Stop");
    ZQTestPrompt().Clear();
    sim.SetSilent(true);
    dlg->OnTick();
    ZQPump(20);
    EXPECT_FALSE(dlg->IsRunning());
    EXPECT_EQ(dlg->GetStartButton()->GetLabel(), "&Start");
    EXPECT_TRUE(dlg->GetCpuList()->IsEnabled());
    EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    return wxID_CANCEL;
  });
  Menu(ZQCmd::DisplayStructure);
  EXPECT_EQ(script.Pending(), 0u);
  ZQPump(20);
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  sim.SetSilent(false);
}

// The Event Log follows new events; the panel goes away: the status says
// "Offline", Stop is greyed and Refresh (clicked) tries again.
TEST_F(PanelDocGuiTest, EventLogShowsOfflineWhenThePanelGoesAway) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby", "12/05/26 09:30%%System reset%%"});
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQTestPasscodePrompt passcodes;
  passcodes.answers = {"1111"};
  appLink.SetPasscodePrompt(&passcodes);
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgEventLog*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    auto* status = dynamic_cast<wxStaticText*>(dlg->FindWindow(ZQEventLogId::Status));
    wxWindow* stop = dlg->FindWindow(ZQEventLogId::Stop);
    wxWindow* refresh = dlg->FindWindow(ZQEventLogId::Refresh);
    EXPECT_TRUE(status && stop && refresh);
    if (!status || !stop || !refresh) return wxID_CANCEL;
    EXPECT_TRUE(PumpUntil([&] {
      return dlg->GetList(0)->GetItemCount() == 2 &&
             dlg->GetPresenter().GetReader(0).GetState() == CZQEventReader::STATE_FOLLOWING;
    }));
    EXPECT_TRUE(stop->IsEnabled());
    sim.SetSilent(true);
    EXPECT_TRUE(PumpUntil([&] { return status->GetLabel() == "Offline"; })) << status->GetLabel();
    EXPECT_FALSE(stop->IsEnabled());
    EXPECT_TRUE(refresh->IsEnabled());
    EXPECT_EQ(dlg->GetList(0)->GetItemCount(), 2);  // what was read stays
    ZQScreenshot(dlg, "event-log-offline");
    // Refresh with the link down: offline again, and Refresh stays offered.
    dlg->Raise();
    Click(refresh);
    PumpUntil([&] { return dlg->GetPresenter().GetReader(0).GetState() == CZQEventReader::STATE_OFFLINE; }, 2000);
    ZQPump(10);
    EXPECT_EQ(status->GetLabel(), "Offline");
    EXPECT_FALSE(stop->IsEnabled());
    EXPECT_TRUE(refresh->IsEnabled());
    dlg->GetPresenter().OnClose();
    return wxID_CANCEL;
  });
  Menu(32869);
  EXPECT_EQ(script.Pending(), 0u);
  appLink.SetPasscodePrompt(nullptr);
  sim.SetSilent(false);
}

// While Send Job runs its progress window names what goes to the panel, and
// the text is on the screen (dark pixels where the label is).
TEST_F(PanelDocGuiTest, SendProgressShowsTheStructureAndNodeOnTheScreen) {
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  std::vector<std::string> texts;
  int mostInk = 0;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* top : wxTopLevelWindows) {
      if (top->GetId() != 144 || !top->IsShown()) continue;
      auto* label = dynamic_cast<wxStaticText*>(top->FindWindow(1024));
      if (!label) continue;
      const std::string text(label->GetLabel().utf8_str());
      const bool isNew = texts.empty() || texts.back() != text;
      if (isNew) texts.push_back(text);
      // The screen is looked at for each new text until the text is seen drawn.
      if ((!isNew && mostInk > 0) || text.rfind("Sending job data to panel\nSending ", 0) != 0) continue;
      const wxRect r = label->GetScreenRect();
      std::vector<unsigned char> rgb;
      if (r.IsEmpty() || !ZQGrabScreen(r.x, r.y, r.width, r.height, rgb)) continue;
      int ink = 0;
      for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] < 96 && rgb[i + 1] < 96 && rgb[i + 2] < 96) ++ink;
      if (ink > mostInk) {
        mostInk = ink;
        ZQScreenshot(top, "send-progress");
      }
    }
  });
  watch.Start(15);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  CtrlKey('S');
  PumpUntil([] { return ZQTestPrompt().WasShown(207); }, 20000);
  watch.Stop();
  ASSERT_TRUE(ZQTestPrompt().WasShown(207)) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
  bool named = false;
  for (const std::string& t : texts)
    named = named || (t.rfind("Sending job data to panel\nSending ", 0) == 0 && t.find(" to node 00...") != std::string::npos);
  EXPECT_TRUE(named) << ::testing::PrintToString(texts);
  EXPECT_GT(mostInk, 20) << "the text is not drawn";
}

// A plain file or /dev/null as the port: the message says it is no serial
// port, and the link stays down.
TEST_F(PanelDocGuiTest, APortThatIsNoSerialPortIsNamedSo) {
  const std::string plain = out.File("not-a-port");
  std::ofstream(plain) << "text";
  for (const std::string& port : {plain, std::string("/dev/null")}) {
    SCOPED_TRACE(port);
    theApp.GetProfile().WriteString("Link", "Port", port);
    ZQTestPrompt().Clear();
    CtrlKey('L');
    PumpUntil([] { return !ZQTestPrompt().GetShown().empty(); });
    EXPECT_FALSE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
    ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
    EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
              "Error opening serial port " + port + "\n\nThis is not a serial port.");
  }
}

// ---- the menus' enable and check rules in every state of the document ----

enum MenuState { NoJob, Open, Writeable, Locked, Differences, Connected, kMenuStates };

// What a command of the menu bar shows: '-' greyed, 'E' enabled, 'C' enabled
// with its check mark, 'c' greyed with it, 'x' not in the menu bar.
char MenuItemState(wxFrame* frame, int id) {
  wxMenuItem* item = frame->GetMenuBar()->FindItem(ZQWxId(id));
  if (!item) return 'x';
  const bool checked = item->IsCheckable() && item->IsChecked();
  return item->IsEnabled() ? (checked ? 'C' : 'E') : (checked ? 'c' : '-');
}

// The same for a tool-bar button; ' ' where the command has none.
char ToolState(wxToolBar* bar, int id) {
  wxToolBarToolBase* tool = bar->FindById(ZQWxId(id));
  if (!tool) return ' ';
  const bool checked = tool->CanBeToggled() && tool->IsToggled();
  return tool->IsEnabled() ? (checked ? 'C' : 'E') : (checked ? 'c' : '-');
}

struct MenuRule {
  int id;
  const char* name;
  // One character per state, in the order of MenuState.
  const char* shows;
};

// The commands of the main menu (with the Tools menu) and of the Panel menu
// the open job puts in place (229 for product types 1 to 6, 231 for product
// type 0), as the document's and the application's update rules set them.
// The job tree has the focus; the Insert and Edit menus follow its selection
// and are tested with the tree.
// States: no job open; Job2-01 write-protected; Job5-01 (product type 0, not
// a sample job) made writeable by Edit Job; Job1-01 locked (loaded on a
// panel) with Log Send on; Job1-01 compared with Job3; Job1-01 with the
// panel connected.
const MenuRule kMenuRules[] = {
    // File
    {ZQCmd::BackupDb, "Backup Database", "EEEEEE"},
    {ZQCmd::RestoreDb, "Restore Database", "EEEEEE"},
    {ZQCmd::CompactDb, "Compact Database", "EEEEEE"},
    {ZQCmd::Preferences, "User Preferences", "EEEEEE"},
    {ZQCmd::OpenBackups, "Open Folder Backups", "EEEEEE"},
    {ZQCmd::OpenMdbFiles, "Open Folder MdbFiles", "EEEEEE"},
    {ZQCmd::OpenCFiles, "Open Folder CFiles", "EEEEEE"},
    {ZQCmd::Print, "Print", "-EEEEE"},
    {ZQCmd::PrintPreview, "Print Preview", "-EEEEE"},
    {ZQCmd::PrintSetup, "Print Setup", "EEEEEE"},
    {ZQCmd::Exit, "Exit", "EEEEEE"},
    // Job
    {ZQCmd::NewJob, "New Job", "EEEEEE"},
    {ZQCmd::OpenJob, "Open Job", "EEEEEE"},
    {ZQCmd::ImportJob, "Import Job", "EEEEEE"},
    {ZQCmd::ExportJob, "Export Job", "-EEEEE"},
    {ZQCmd::ImportTags, "Import Tags", "EEEEEE"},
    {ZQCmd::ExportTags, "Export Tags", "EEEEEE"},
    {ZQCmd::NewVersion, "New Version", "-EEEEE"},
    {ZQCmd::DeleteJobVersion, "Delete Job Version", "--E---"},
    {ZQCmd::VersionHistory, "Version History", "-EEEEE"},
    {ZQCmd::CompareJobs, "Compare Job Versions", "-EEECE"},
    {ZQCmd::ConvertJob, "Convert Job", "--E---"},
    {ZQCmd::ValidateJob, "Validate Job", "-EEEEE"},
    {ZQCmd::EditJob, "Edit Job", "-ECE-E"},
    // Panel
    {ZQCmd::Connect, "Connect", "EEEEEC"},
    {ZQCmd::GetJob, "Get Job", "-----E"},
    {ZQCmd::SendJob, "Send Job", "-----E"},
    {ZQCmd::QuickUpdate, "Modify Mode", "-----E"},
    {ZQCmd::UpdateTags, "Update Tags", "------"},
    {ZQCmd::UpdateCorrelations, "Update Correlations", "------"},
    {ZQCmd::UpdateOptions, "Update Options", "------"},
    {ZQCmd::UpdateProcessTypes, "Update Process Types", "------"},
    {ZQCmd::PanelInfo, "Panel information", "-----E"},
    {ZQCmd::EventLog, "Event Log", "-----E"},
    {ZQCmd::UpgradeFirmware640, "Upgrade Firmware (229)", "EExEEE"},
    {ZQCmd::BDMLoad, "BDM Load", "EExEEE"},
    {ZQCmd::UpgradeFirmware, "Upgrade Firmware (231)", "xx-xxx"},
    // Tools
    {ZQCmd::ExtractAllDb, "Extract All Db", "-EEEEE"},
    {ZQCmd::ValidateAll, "Validate All", "-EEEEE"},
    {ZQCmd::BuildJob, "Build Job", "-EEEEE"},
    {ZQCmd::BuildOldVersions, "Build Job (old versions)", "-EEEEE"},
    {ZQCmd::LinkStatistics, "Link statistics", "EEEEEE"},
    {ZQCmd::LogSend, "Log Send", "EEECEE"},
    {ZQCmd::LogGet, "Log Get", "EEEEEE"},
    {ZQCmd::LogComms, "Log Comms", "EEEEEE"},
    {ZQCmd::Trace, "Trace", "EEEEEE"},
    {ZQCmd::DisplayStructure, "Display Structure", "-----E"},
    {ZQCmd::ExternalBus, "External Bus", "EEEEEE"},
    // Help
    {ZQCmd::HelpTopics, "Help Topics", "EEEEEE"},
    {ZQCmd::About, "About", "EEEEEE"},
};

TEST_F(PanelDocGuiTest, MenusAndToolBarFollowTheEnableRulesInEveryDocumentState) {
  CZQWxAssertTrap trap;
  ASSERT_TRUE(frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
  // Job 5: a job of product type 0, made from the template job.
  const int16_t job5 = db.CreateJob("Menu job", 0, "First", "Ann", CZQGUID::Null(), CZQGUID::Null(), 0, 1, -1,
                                    ZQ_NO_VERSION, &db);
  ASSERT_EQ(job5, 5);

  std::map<int, std::string> menus, tools;
  auto snapshot = [&](MenuState state) {
    ZQPump(2);
    frame->UpdateWindowUI();  // what opening each menu does
    for (const MenuRule& rule : kMenuRules) {
      menus[rule.id] += MenuItemState(frame, rule.id);
      tools[rule.id] += ToolState(frame->GetZQToolBar(), rule.id);
    }
    ZQScreenshot(frame, "menu-rules-state-" + std::to_string(state));
  };
  auto open = [&](int16_t job, int16_t version) {
    doc->SetActiveJob(job, version);
    doc->RefreshAll();
  };

  // No job: one that is not there, and without job 4 to fall back on.
  db.DeleteJobVersion(4, 1);
  open(99, ZQ_NO_VERSION);
  ASSERT_FALSE(doc->IsJobOpen());
  snapshot(NoJob);

  open(2, 1);
  ASSERT_TRUE(doc->IsWriteProtected());
  ASSERT_FALSE(doc->IsLocked());
  snapshot(Open);

  open(job5, 1);
  Menu(ZQCmd::EditJob);
  ASSERT_FALSE(doc->IsWriteProtected());
  ASSERT_EQ(frame->FindMenu("Panel"), 4);
  snapshot(Writeable);

  open(1, 1);  // sample job 1 has been loaded on a panel
  ASSERT_TRUE(doc->IsLocked());
  theApp.GetProfile().WriteInt("Test", "DumpSend", 1);
  snapshot(Locked);
  theApp.GetProfile().WriteInt("Test", "DumpSend", 0);

  open(1, 1);
  doc->SetSecondaryJob(3, ZQ_NO_VERSION);
  doc->RefreshAll();
  ASSERT_TRUE(doc->IsDifferencesMode());
  snapshot(Differences);

  open(1, 1);
  ZQTestPrompt().Answer(ZQ_IDNO);  // the panel's clock is left as it is
  Menu(ZQCmd::Connect);
  ASSERT_TRUE(ZQTestPrompt().WasShown(250));
  snapshot(Connected);

  for (const MenuRule& rule : kMenuRules) {
    EXPECT_EQ(menus[rule.id], rule.shows) << rule.name << " (" << rule.id << ")";
    // A tool-bar button shows what its menu item shows.
    const std::string& tool = tools[rule.id];
    if (tool.find(' ') == std::string::npos) {
      EXPECT_EQ(tool, rule.shows) << rule.name << " button";
    }
  }
  EXPECT_EQ(CZQWxAssertTrap::Messages(), std::vector<std::string>{});
}

}  // namespace
