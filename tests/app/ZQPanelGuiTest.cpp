// The panel dialogs on the screen, against the simulated panel: the event
// log read live, the panel time and the connection dialog. Each writes a
// screenshot.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/panel/wx/ZQDlgChangeTime.h"
#include "app/panel/wx/ZQDlgEventLog.h"
#include "app/panel/wx/ZQDlgModemConnect.h"
#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/panel/wx/ZQPanelShell.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQDatabase.h"
#include "link/ZQLinkDefs.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiCellInput.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQTwoLinkPrograms.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/link/ZQLinkTestSupport.h"

namespace {

class PanelGuiTest : public CZQLinkSimTest {
protected:
  void SetUp() override { theApp.SetPrompt(&ZQTestPrompt()); }
};

TEST_F(PanelGuiTest, EventLogShowsBothLogsLive) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby", "12/05/26 08:02%%Fire alarm%%Zone 4",
                            "12/05/26 09:30%%System reset%%"});
  sim.State().SetEvents(1, {"12/05/26 07:00%%Power on%%", "12/05/26 07:05%%Earth fault%%Loop 2"});
  Connect();
  auto* dlg = new CZQDlgEventLog(nullptr, link, 20);
  dlg->Show();
  auto waitFor = [&](const std::function<bool()>& pred) {
    for (int i = 0; i < 500 && !pred(); ++i) ZQPump(1);
    return pred();
  };
  ASSERT_TRUE(waitFor([&] { return dlg->GetList(0)->GetItemCount() == 3; }));
  EXPECT_EQ(dlg->GetList(0)->GetItemText(0, 2), "System reset");
  ZQScreenshot(dlg, "event-log-alarm");

  dlg->GetTabs()->SetSelection(1);
  ASSERT_TRUE(waitFor([&] { return dlg->GetList(1)->GetItemCount() == 2; }));
  EXPECT_EQ(dlg->GetPresenter().GetReader(0).GetState(), CZQEventReader::STATE_PAUSED);
  ZQScreenshot(dlg, "event-log-general");
  // Export...: a name typed without an extension is saved as a CSV file.
  CZQTempDir dir;
  {
    CZQChooserScript typed([&](const ZQChooserRequest& r) {
      EXPECT_EQ(r.name, "General log.csv");
      return std::optional<std::string>(dir.File("general"));
    });
    dlg->DoExport();
  }
  EXPECT_TRUE(std::filesystem::exists(dir.File("general.csv")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("general")));
  theApp.GetProfile().Remove("Misc", "EventFilePath");
  dlg->DoClose();
  dlg->Destroy();
  ZQPump(2);
}

// The event information column of an exported event list, read with a
// reader of its own: every line after the heading is four quoted fields.
std::vector<std::string> ExportedInformation(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> column;
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) continue;
    const size_t last = line.rfind("\",\"");
    EXPECT_NE(last, std::string::npos) << line;
    if (last == std::string::npos || line.back() != '"') continue;
    column.push_back(line.substr(last + 3, line.size() - last - 4));
  }
  return column;
}

// The user sorts the alarm log by a click on the "Event Information"
// header: the list, a new event and Export all keep the order the user sees.
TEST_F(PanelGuiTest, EventLogExportWritesTheListAsTheUserSortedIt) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone B", "12/05/26 08:02%%Fire alarm%%Zone C",
                            "12/05/26 09:30%%Fire alarm%%Zone A"});
  Connect();
  auto* dlg = new CZQDlgEventLog(nullptr, link, 20);
  dlg->Show();
  CZQCtlEventList& list = *dlg->GetList(0);
  CZQEventReader& reader = dlg->GetPresenter().GetReader(0);
  auto waitFor = [&](const std::function<bool()>& pred) {
    for (int i = 0; i < 500 && !pred(); ++i) ZQPump(1);
    return pred();
  };
  ASSERT_TRUE(waitFor([&] { return list.GetItemCount() == 3 && reader.GetState() == CZQEventReader::STATE_FOLLOWING; }));
  auto information = [&] {
    std::vector<std::string> column;
    for (int i = 0; i < list.GetItemCount(); ++i) column.push_back(std::string(list.GetItemText(i, 3).utf8_str()));
    return column;
  };
  ASSERT_EQ(information(), (std::vector<std::string>{"Zone A", "Zone C", "Zone B"}));  // newest first

  wxUIActionSimulator mouse;
  ZQClickAt(mouse, ZQListHeaderPoint(list, 3));
  ASSERT_TRUE(waitFor([&] { return information() == std::vector<std::string>{"Zone A", "Zone B", "Zone C"}; }));
  ZQScreenshot(dlg, "event-log-sorted");

  CZQTempDir dir;
  auto exportTo = [&](const std::string& name) {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File(name)); });
    dlg->DoExport();
    return ExportedInformation(dir.File(name));
  };
  EXPECT_EQ(exportTo("first.csv"), (std::vector<std::string>{"Zone A", "Zone B", "Zone C"}));

  // A new event takes its place in the sorted list.
  sim.State().AddEvent(0, "12/05/26 10:00%%Fire alarm%%Zone BB");
  ASSERT_TRUE(waitFor([&] { return list.GetItemCount() == 4; }));
  EXPECT_EQ(information(), (std::vector<std::string>{"Zone A", "Zone B", "Zone BB", "Zone C"}));
  EXPECT_EQ(exportTo("second.csv"), (std::vector<std::string>{"Zone A", "Zone B", "Zone BB", "Zone C"}));
  theApp.GetProfile().Remove("Misc", "EventFilePath");
  dlg->DoClose();
  dlg->Destroy();
  ZQPump(2);
}

// Refresh reads the log anew; the list shows what was read even when it has
// as many rows as before and its newest event has the same time and
// description (a full log: the oldest event gave way to one in the same
// minute).
TEST_F(PanelGuiTest, EventLogRefreshShowsTheLogReadAnew) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1", "12/05/26 08:02%%Fire alarm%%Zone 4",
                            "12/05/26 09:30%%Fire alarm%%Zone 2"});
  Connect();
  auto* dlg = new CZQDlgEventLog(nullptr, link, 20);
  dlg->Show();
  CZQEventReader& reader = dlg->GetPresenter().GetReader(0);
  for (int i = 0; i < 500 && !(dlg->GetList(0)->GetItemCount() == 3 &&
                               reader.GetState() == CZQEventReader::STATE_FOLLOWING);
       ++i)
    ZQPump(1);
  ASSERT_EQ(dlg->GetList(0)->GetItemCount(), 3);
  sim.State().SetEvents(0, {"12/05/26 08:02%%Fire alarm%%Zone 4", "12/05/26 09:30%%Fire alarm%%Zone 2",
                            "12/05/26 09:30%%Fire alarm%%Zone 3"});
  wxWindow* refresh = dlg->FindWindow(ZQEventLogId::Refresh);
  ASSERT_TRUE(refresh);
  wxCommandEvent click(wxEVT_BUTTON, ZQEventLogId::Refresh);
  click.SetEventObject(refresh);
  refresh->GetEventHandler()->ProcessEvent(click);
  // The whole log is read again before the dialog takes up what was read
  // (no events are pumped meanwhile).
  for (int i = 0; i < 2000 && reader.GetState() == CZQEventReader::STATE_FOLLOWING; ++i) wxMilliSleep(1);
  for (int i = 0; i < 500 && !(reader.GetState() == CZQEventReader::STATE_FOLLOWING && reader.GetEventsRead() == 3);
       ++i)
    wxMilliSleep(10);
  ASSERT_EQ(reader.GetState(), CZQEventReader::STATE_FOLLOWING);
  dlg->Deliver();
  ASSERT_EQ(dlg->GetList(0)->GetItemCount(), 3);
  EXPECT_EQ(dlg->GetList(0)->GetItemText(0, 3), "Zone 3");
  EXPECT_EQ(dlg->GetList(0)->GetItemText(2, 3), "Zone 4");
  dlg->DoClose();
  dlg->Destroy();
  ZQPump(2);
}

// Each log's list keeps the column widths the user gave it: Close saves them
// under the list's own name, and the next Event Log shows them again.
TEST_F(PanelGuiTest, EventLogListsKeepTheirColumnWidths) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby"});
  Connect();
  auto open = [&] {
    auto* dlg = new CZQDlgEventLog(nullptr, link, 20);
    dlg->Show();
    for (int i = 0; i < 500 && dlg->GetList(0)->GetItemCount() < 1; ++i) ZQPump(1);
    return dlg;
  };
  CZQDlgEventLog* dlg = open();
  ASSERT_EQ(dlg->GetList(0)->GetItemCount(), 1);
  dlg->GetList(0)->SetColumnWidth(2, 333);
  dlg->GetList(1)->SetColumnWidth(3, 123);
  wxWindow* close = dlg->FindWindow(ZQEventLogId::Close);
  ASSERT_TRUE(close);
  wxCommandEvent click(wxEVT_BUTTON, ZQEventLogId::Close);
  click.SetEventObject(close);
  close->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dlg->GetPresenter().IsClosed());
  CZQProfile& profile = theApp.GetProfile();
  EXPECT_EQ(profile.GetInt("Columns", "CZQCtlEventList0_Col_02_Width", -1), 333);
  EXPECT_EQ(profile.GetInt("Columns", "CZQCtlEventList1_Col_03_Width", -1), 123);
  dlg->Destroy();
  ZQPump(2);

  CZQDlgEventLog* again = open();
  EXPECT_EQ(again->GetList(0)->GetColumnWidth(2), 333);
  EXPECT_EQ(again->GetList(1)->GetColumnWidth(3), 123);
  EXPECT_EQ(again->GetList(0)->GetItemText(0, 2), "Fire alarm");
  again->DoClose();
  again->Destroy();
  ZQPump(2);
  for (int list = 0; list < 2; ++list) {
    const std::string key = "CZQCtlEventList" + std::to_string(list);
    for (int c = 0; c < 4; ++c) profile.Remove("Columns", key + "_Col_0" + std::to_string(c) + "_Width");
    profile.Remove("Columns", key + "_Col_Order");
  }
}

TEST_F(PanelGuiTest, ChangeTimeSetsThePanelClock) {
  Connect();
  auto* dlg = new CZQDlgChangeTime(nullptr, link);
  dlg->SetEntry({6, "4", "2027", "9", "15", true});
  dlg->Show();
  ZQPump();
  ZQScreenshot(dlg, "update-panel-time");
  EXPECT_TRUE(dlg->DoOK());
  EXPECT_TRUE(ZQTestPrompt().WasShown(3126));
  dlg->Destroy();
  ZQPump(2);
}

// A time the panel clock cannot take is refused naming the clock's range;
// a date that does not exist is refused as invalid. Nothing reaches the panel.
TEST_F(PanelGuiTest, ChangeTimeRefusalsNameTheRuleBroken) {
  Connect();
  const std::string range = "\n\nThe panel clock takes times from 1999-01-01 00:00 to 2036-01-01 00:00.";
  struct Case {
    ZQClockEntry entry;
    std::string text;
  };
  const Case cases[] = {
      {{11, "31", "1998", "11", "59", true}, "Invalid date or time" + range},
      {{0, "1", "2036", "12", "01", false}, "Invalid date or time" + range},
      {{3, "31", "2026", "1", "00", false}, "Invalid date or time"},  // 31 April
      {{5, "15", "20a6", "1", "00", false}, "Non-numeric value in time or date"},
  };
  auto* dlg = new CZQDlgChangeTime(nullptr, link);
  dlg->Show();
  const int64_t before = sim.GetStats().lastTimeChange;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZQTestPrompt().Clear();
    dlg->SetEntry(c.entry);
    EXPECT_FALSE(dlg->DoOK());
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, c.text);
  }
  EXPECT_EQ(sim.GetStats().lastTimeChange, before);
  dlg->Destroy();
  ZQPump(2);
}

TEST_F(PanelGuiTest, ConnectionDialogChecksTheNumber) {
  CTAPILineInfo line;
  line.strName = "ZQ Test Modem 2400 (/dev/ttyUSB0)";
  auto* dlg = new CZQDlgModemConnect(nullptr, {line});
  dlg->SetType(1);
  dlg->Show();
  ZQPump();
  ZQScreenshot(dlg, "connection");
  auto* phone = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(ZQModemConnectId::Phone));
  ASSERT_TRUE(phone);
  phone->ChangeValue("555 CALL");
  EXPECT_FALSE(dlg->DoConnect());
  phone->ChangeValue("(555) 0100");
  EXPECT_TRUE(dlg->DoConnect());
  theApp.GetProfile().Remove("Link", "Type");
  theApp.GetProfile().Remove("Link", "PhoneNum");
  theApp.GetProfile().Remove("Link", "ModemSel");
  dlg->Destroy();
  ZQPump(2);
}

// Program B (a second profile on the same file) chose the modem call, the
// second modem and a number after this program started. The Connection
// dialog opens on B's values; while it is open B picks the first modem; the
// user types a new number and clicks Connect: the number is written and
// B's modem stays.
TEST_F(PanelGuiTest, ConnectionDialogShowsWhatAnotherProgramWroteAndWritesOnlyWhatTheUserChanged) {
  CZQTwoLinkPrograms programs("gui-connect-two-programs");
  CZQProfile& programB = programs.programB;

  CTAPILineInfo first, second;
  first.strName = "ZQ Test Modem A (/dev/ttyUSB0)";
  second.strName = "ZQ Test Modem B (/dev/ttyUSB1)";
  CZQModalScript script;
  bool modemShown = false;
  int modemChosen = -1;
  std::string phoneShown;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgModemConnect*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(10);
    modemShown = dynamic_cast<wxRadioButton*>(dlg->FindWindow(ZQModemConnectId::Modem))->GetValue();
    modemChosen = dynamic_cast<wxChoice*>(dlg->FindWindow(ZQModemConnectId::ModemChoice))->GetSelection();
    auto* phone = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(ZQModemConnectId::Phone));
    phoneShown = phone->GetValue().utf8_string();
    ZQScreenshot(dlg, "connection-two-programs");
    programB.WriteInt("Link", "ModemSel", 0);
    wxUIActionSimulator sim;
    ZQTypeInto(sim, phone, "555 0142");
    wxWindow* connect = dlg->FindWindow(wxID_OK);
    EXPECT_TRUE(connect);
    if (connect) ZQClickAt(sim, connect->GetScreenRect().GetPosition() + connect->GetSize() / 2);
    ZQPump(10);
    dlg->Hide();
    return wxID_OK;
  });
  ZQModemConnectChoice choice;
  EXPECT_TRUE(CZQWxModemConnectDialog(nullptr).Run({first, second}, choice));
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_TRUE(modemShown);
  EXPECT_EQ(modemChosen, 1);
  EXPECT_EQ(phoneShown, "555 0199");
  EXPECT_EQ(choice.strPhone, "555 0142");

  CZQProfile next;  // the next start
  next.SetProfileName(programs.programA.GetProfileName());
  EXPECT_EQ(next.GetInt("Link", "Type"), 1);
  EXPECT_EQ(next.GetInt("Link", "ModemSel"), 0);
  EXPECT_EQ(next.GetString("Link", "PhoneNum"), "555 0142");
}

// The main window's Panel menu connects the application's link to the
// panel; the Event Log command opens the live log; Connect again ends the link.
TEST_F(PanelGuiTest, ConnectAndEventLogFromTheMainWindow) {
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  theApp.ReadBrand(std::string("1"));
  theApp.ReadProductMask(std::string("127"));  // product types 0-6
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby", "12/05/26 09:30%%System reset%%"});
  ZQLoadPanelIdentity(sim, NoPassword());
  ZQLoadPanelIdentity(sim, NoPassword(), 2);
  std::vector<uint8_t> types(64, 0xFF);
  types[0] = types[2] = 1;
  for (uint8_t cfg : {uint8_t(68), uint8_t(44)}) {
    CZQPanelSim::Table t;
    t.entrySize = 1;
    t.maxEntries = t.active = 64;
    t.bytes = types;
    sim.SetTable(0, cfg, t);
  }
  CZQPanelSim::Table states;
  states.entrySize = 5;
  states.maxEntries = states.active = 64;
  states.bytes.assign(320, 0);
  states.bytes[2 * 5] = 2;
  sim.SetTable(0, 90, states);
  sim.Start();
  theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());

  CZQPanelShell& shell = ZQTestGuiApp().GetPanelShell();
  CZQLink& appLink = shell.GetLink();
  appLink.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
  appLink.SetPauses(0, 0);
  CZQTestPasscodePrompt passcodes;
  passcodes.answers = {"1111"};
  appLink.SetPasscodePrompt(&passcodes);

  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  frame->Show();
  ZQPump(5);
  ASSERT_TRUE(frame->QueryCommand(ZQCmd::Connect).enabled);
  EXPECT_FALSE(frame->QueryCommand(32869).enabled);  // the link is down

  // Panel > Connect; the panel clock is years off: question 250, answered No.
  ZQTestPrompt().Answer(ZQ_IDNO);
  wxCommandEvent connect(wxEVT_MENU, ZQWxId(ZQCmd::Connect));
  frame->GetEventHandler()->ProcessEvent(connect);
  ASSERT_TRUE(appLink.IsRunning()) << (ZQTestPrompt().GetShown().empty() ? "" : ZQTestPrompt().GetShown().back().text);
  EXPECT_TRUE(ZQTestPrompt().WasShown(250));
  EXPECT_TRUE(frame->QueryCommand(32869).enabled);
  ZQScreenshot(frame, "main-window-connected");

  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgPanelInfo*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(3);
    const auto& t = dlg->GetPresenter().GetTexts();
    EXPECT_EQ(t.title.rfind("ZQ-640 V2.1.12", 0), 0u) << t.title;
    EXPECT_EQ(t.model, "ZQ-640 Network");  // the model its reported hardware fits
    EXPECT_FALSE(t.panelTime.empty());
    EXPECT_FALSE(dlg->GetPasswordButton()->IsEnabled());  // no valid password mode
    ZQScreenshot(dlg, "panel-information");
    // Advanced...: one row per CPU.
    CZQDlgPanelInfoAdv adv(dlg, appLink);
    EXPECT_TRUE(adv.FillList());
    adv.Show();
    ZQPump(3);
    EXPECT_EQ(adv.GetList()->GetItemCount(), 2);
    ZQScreenshot(&adv, "advanced-panel-information");
    return wxID_CANCEL;
  });
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::PanelInfo));

  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgEventLog*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    for (int i = 0; i < 500 && dlg->GetList(0)->GetItemCount() < 2; ++i) ZQPump(1);
    EXPECT_EQ(dlg->GetList(0)->GetItemCount(), 2);
    ZQScreenshot(dlg, "event-log-from-menu");
    dlg->GetPresenter().OnClose();
    return wxID_CANCEL;
  });
  EXPECT_TRUE(frame->RouteCommand(32869));
  EXPECT_EQ(passcodes.prompts.size(), 1u);  // a ZQ-640 asks for passcode level 1

  frame->GetEventHandler()->ProcessEvent(connect);
  EXPECT_FALSE(appLink.IsRunning());
  appLink.SetPasscodePrompt(nullptr);
  theApp.GetProfile().Remove("Link", "Port");
  frame->Destroy();
  ZQPump(3);
}

// Tools > Log Comms: on, then off through the save dialog; Cancel there
// leaves logging on with its check mark.
TEST(PanelShellTest, LogCommsSwitchDumpsOrGoesOn) {
  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  ZQPump(2);
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  EXPECT_TRUE(log.IsLogging());
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::LogComms).checked.value_or(false));
  {
    CZQChooserScript cancel([](const ZQChooserRequest&) { return std::optional<std::string>(); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_TRUE(log.IsLogging());
  CZQTempDir dir;
  {
    // The user types a name without an extension: the dump gets ".log".
    CZQChooserScript save([&](const ZQChooserRequest& r) {
      EXPECT_EQ(r.name, "proto.log");
      return std::optional<std::string>(dir.File("session"));
    });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_FALSE(log.IsLogging());
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::LogComms).checked.value_or(true));
  EXPECT_FALSE(std::filesystem::exists(dir.File("session")));
  std::ifstream dump(dir.File("session.log"));
  std::string first;
  std::getline(dump, first);
  EXPECT_EQ(first.rfind("------  Protocol dump file created: ", 0), 0u) << first;
  frame->Destroy();
  ZQPump(2);
}

// Log Comms ended onto the file of the open job database: the text of the
// log is not written there; the refusal is shown and logging goes on, so
// that another file can be chosen.
TEST(PanelShellTest, LogCommsNeverDumpsOntoTheOpenJobDatabase) {
  theApp.SetPrompt(&ZQTestPrompt());
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  const auto size = std::filesystem::file_size(fx.Path());
  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  ZQPump(2);
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  ASSERT_TRUE(log.IsLogging());
  ZQTestPrompt().Clear();
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(fx.Path()); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_TRUE(log.IsLogging());
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::LogComms).checked.value_or(false));
  EXPECT_EQ(std::filesystem::file_size(fx.Path()), size);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find(fx.Path()), std::string::npos);
  EXPECT_GT(db.GetValue("SELECT COUNT(*) FROM Jobs").AsInt(), 1);
  CZQTempDir dir;
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File("session.log")); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_FALSE(log.IsLogging());
  EXPECT_TRUE(std::filesystem::exists(dir.File("session.log")));
  frame->Destroy();
  ZQPump(2);
}

// A frame record as the link writes it for every frame it receives.
std::array<uint8_t, ZQ_FRAME_SIZE> PollFrame() {
  std::array<uint8_t, ZQ_FRAME_SIZE> frame{};
  frame[0] = 0x3F;
  frame[1] = 0x05;
  return frame;
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Log Comms on while another program logs into the record file: this program
// says so and logs nothing; the other program's records are all in its dump.
TEST(PanelShellTest, LogCommsOfASecondProgramLeavesTheFirstOnesRecords) {
  theApp.SetPrompt(&ZQTestPrompt());
  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  ZQPump(2);
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  ASSERT_FALSE(log.IsLogging());
  const auto poll = PollFrame();
  // The other program: its own open of the same record file.
  CZQProtoLog other(log.GetPath());
  other.SetLogging(true);
  ASSERT_EQ(other.StartLog(), CZQProtoLog::Start::Started);
  for (int i = 0; i < 10; ++i) other.AddRecord(COMMSLOG_RECEIVE, poll.data(), poll.size());

  ZQTestPrompt().Clear();
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("in use by another program"), std::string::npos);
  EXPECT_FALSE(log.IsLogging());
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::LogComms).checked.value_or(true));

  for (int i = 10; i < 30; ++i) other.AddRecord(COMMSLOG_RECEIVE, poll.data(), poll.size());
  other.EndLog();
  CZQTempDir dir;
  ASSERT_TRUE(other.Dump(dir.File("other.log")));
  const std::string dump = FileText(dir.File("other.log"));
  EXPECT_EQ(CountOf(dump, "Rcv:"), 30u) << dump;
  EXPECT_EQ(dump.find("Bad message length"), std::string::npos) << dump;

  // With the other program's records dumped, this one logs.
  ZQTestPrompt().Clear();
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_TRUE(log.IsOpen());
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File("mine.log")); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_FALSE(log.IsLogging());
  frame->Destroy();
  ZQPump(2);
}

// Log Comms off onto a file that cannot be written: the failure is shown and
// logging goes on after the records kept; the next Log Comms off onto a good
// file holds the whole session.
TEST(PanelShellTest, LogCommsOffOntoAFileThatCannotBeWrittenKeepsLogging) {
  theApp.SetPrompt(&ZQTestPrompt());
  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  ZQPump(2);
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  ASSERT_TRUE(log.IsOpen());
  const auto poll = PollFrame();
  for (int i = 0; i < 4; ++i) log.AddRecord(COMMSLOG_RECEIVE, poll.data(), poll.size());
  CZQTempDir dir;
  ZQTestPrompt().Clear();
  {
    CZQChooserScript save(
        [&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File("no-such-folder/session.log")); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_TRUE(log.IsLogging());
  EXPECT_TRUE(log.IsOpen());
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::LogComms).checked.value_or(false));
  // Another program cannot take the kept records meanwhile.
  CZQProtoLog other(log.GetPath());
  other.SetLogging(true);
  EXPECT_EQ(other.StartLog(), CZQProtoLog::Start::InUse);
  for (int i = 0; i < 6; ++i) log.AddRecord(COMMSLOG_SEND, poll.data(), poll.size());
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File("session.log")); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_FALSE(log.IsLogging());
  const std::string dump = FileText(dir.File("session.log"));
  EXPECT_EQ(CountOf(dump, "Rcv:"), 4u) << dump;
  EXPECT_EQ(CountOf(dump, "Snd:"), 6u) << dump;
  frame->Destroy();
  ZQPump(2);
}

// Log Comms stays on across connections, as its check mark says: with the
// switch on, Panel > Connect, Connect again (the link ends), Connect once
// more; each connection's frames are in the dump, the second after a start
// record of its own, and nothing after the last connection ended.
TEST_F(PanelGuiTest, LogCommsRecordsEveryConnectionWhileItIsChecked) {
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  theApp.ReadBrand(std::string("1"));
  theApp.ReadProductMask(std::string("127"));
  ZQLoadPanelIdentity(sim, NoPassword());
  sim.Start();
  theApp.GetProfile().WriteString("Link", "Port", sim.SlavePath());
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  appLink.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
  appLink.SetPauses(0, 0);
  CZQProtoLog& log = appLink.GetCommsLog();
  auto* frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory("Job4-01 - Sample job"), nullptr);
  frame->Show();
  ZQPump(5);
  const auto checked = [&] { return frame->QueryCommand(ZQCmd::LogComms).checked.value_or(false); };
  wxCommandEvent connect(wxEVT_MENU, ZQWxId(ZQCmd::Connect));

  EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  ASSERT_TRUE(log.IsOpen());
  for (int connection = 0; connection < 2; ++connection) {
    SCOPED_TRACE("connection " + std::to_string(connection + 1));
    ZQTestPrompt().Answer(ZQ_IDNO);  // the panel clock's question
    frame->GetEventHandler()->ProcessEvent(connect);
    ASSERT_TRUE(appLink.IsRunning());
    EXPECT_TRUE(log.IsOpen());
    EXPECT_TRUE(checked());
    frame->GetEventHandler()->ProcessEvent(connect);  // the link ends
    ASSERT_FALSE(appLink.IsRunning());
    EXPECT_TRUE(log.IsLogging());
    EXPECT_TRUE(checked());
  }
  CZQTempDir dir;
  {
    CZQChooserScript save([&](const ZQChooserRequest&) { return std::optional<std::string>(dir.File("both.log")); });
    EXPECT_TRUE(frame->RouteCommand(ZQCmd::LogComms));
  }
  EXPECT_FALSE(log.IsLogging());
  EXPECT_FALSE(checked());
  const std::string dump = FileText(dir.File("both.log"));
  EXPECT_EQ(dump.find("Bad message length"), std::string::npos) << dump;
  // Switched on, then each connection's end and the second one's start.
  EXPECT_EQ(CountOf(dump, "--- Log Started: "), 2u) << dump;
  EXPECT_EQ(CountOf(dump, "--- Log Stopped: "), 2u) << dump;
  const size_t firstStop = dump.find("--- Log Stopped: "), secondStart = dump.find("--- Log Started: ", firstStop);
  ASSERT_NE(secondStart, std::string::npos) << dump;
  const size_t secondStop = dump.find("--- Log Stopped: ", secondStart);
  ASSERT_NE(secondStop, std::string::npos) << dump;
  for (const auto& [from, to] : {std::pair{size_t{0}, firstStop}, std::pair{secondStart, secondStop}}) {
    const std::string part = dump.substr(from, to - from);
    EXPECT_GT(CountOf(part, "Rcv:"), 0u) << part;
    EXPECT_GT(CountOf(part, "Snd:"), 0u) << part;
  }
  EXPECT_EQ(dump.find("Rcv:", secondStop), std::string::npos) << dump;
  theApp.GetProfile().Remove("Link", "Port");
  frame->Destroy();
  ZQPump(3);
}

TEST(PasscodeDialogTest, ShowPasswordKeepsTheEntry) {
  auto* dlg = new CZQDlgPasscode(nullptr);
  dlg->SetPrompt("Enter the level 1 passcode");
  dlg->Show();
  ZQPump();
  auto* entry = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(ZQPasscodeId::Entry));
  ASSERT_TRUE(entry);
  entry->ChangeValue("1111");
  ZQScreenshot(dlg, "password");
  dlg->SetShowPassword(true);
  EXPECT_EQ(dlg->GetEntry(), "1111");
  EXPECT_TRUE(entry->GetValue().empty());  // the hidden entry no longer holds it
  dlg->SetShowPassword(false);
  EXPECT_EQ(dlg->GetEntry(), "1111");
  dlg->Destroy();
  ZQPump(2);
}

}  // namespace
