// The presenters of the panel dialogs and commands: their rules as tables,
// and against the simulated panel the clock, a structure read and the quick
// updates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/panel/ZQChangeTimePresenter.h"
#include "app/panel/ZQDispStructPresenter.h"
#include "app/panel/ZQEventLogPresenter.h"
#include "app/panel/ZQModemConnectPresenter.h"
#include "app/panel/ZQPanelInfoAdvPresenter.h"
#include "app/panel/ZQPanelInfoPresenter.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/app/ZQTwoLinkPrograms.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "app/panel/ZQPanelCommands.h"
#include "app/panel/ZQPanelInfoRules.h"
#include "core/ZQProfile.h"
#include "core/ZQTimeStamp.h"
#include "structs/ZQSCUCodeVersion.h"
#include "tests/link/ZQLinkTestSupport.h"

namespace {

std::time_t Local(int y, int mo, int d, int h, int mi) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST(ChangeTimeTest, EntryChecksAndTwelveHourClock) {
  struct Case {
    int month;
    const char *day, *year, *hour, *minute;
    bool pm;
    int result;
    int h, mi;  // the hour and minute sent
  };
  const Case cases[] = {
      {5, "15", "2026", "12", "30", true, 0, 12, 30},
      {5, "15", "2026", "12", "30", false, 0, 0, 30},
      {5, "15", "2026", "1", "05", true, 0, 13, 5},
      {5, "15", "2026", "", "", false, 0, 0, 0},  // empty fields count as 0
      {11, "31", "1998", "11", "59", true, 252, 0, 0},
      {0, "1", "1999", "12", "00", false, 0, 0, 0},
      {0, "1", "2036", "12", "00", false, 0, 0, 0},
      {0, "1", "2036", "12", "01", false, 252, 0, 0},
      {5, "15", "20a6", "1", "00", false, 253, 0, 0},
      {5, "1 5", "2026", "1", "00", false, 253, 0, 0},
      {3, "31", "2026", "1", "00", false, 252, 0, 0},  // 31 April
      {5, "15", "2026", "13", "00", false, 0, 13, 0},  // a 24-hour entry stands
      {5, "15", "2026", "24", "00", false, 252, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.day) + "/" + c.year + " " + c.hour + ":" + c.minute);
    ZQClockEntry e{c.month, c.day, c.year, c.hour, c.minute, c.pm};
    CZQTimeStamp t;
    ASSERT_EQ(CZQChangeTimePresenter::MakePanelTime(e, t), c.result);
    if (c.result == 0 && std::string(c.day) == "15") {
      std::time_t tt = t.GetTime();
      std::tm tm{};
      localtime_r(&tt, &tm);
      EXPECT_EQ(tm.tm_hour, c.h);
      EXPECT_EQ(tm.tm_min, c.mi);
    }
  }
  const ZQClockEntry now = CZQChangeTimePresenter::EntryFrom(Local(2026, 3, 4, 15, 7));
  EXPECT_EQ(now.nMonth, 2);
  EXPECT_EQ(now.strDay, "04");
  EXPECT_EQ(now.strHour, "03");
  EXPECT_EQ(now.strMinute, "07");
  EXPECT_TRUE(now.bPM);
}

TEST(PanelInfoRulesTest, PasswordButton) {
  using B = ZQPasswordButton;
  struct Case {
    int state;
    uint8_t mode;
    bool lock;
    B button;
  };
  const Case cases[] = {
      {2, 1, false, B::Disabled},       {1, 0xFF, false, B::Disabled},     {0, 1, false, B::NewPassword},
      {0, 1, true, B::NewPassword},     {1, 1, true, B::ResetPassword},   {1, 1, false, B::ChangePassword},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQPasswordButtonRule(c.state, c.mode, c.lock), c.button);
  EXPECT_EQ(ZQPasswordButtonText(B::NewPassword), "New Password");
}

TEST(PanelInfoRulesTest, CpuStatusAndTroubleTexts) {
  auto tag = [](int type) { return "T" + std::to_string(type); };
  auto trouble = [] { return std::string("trouble"); };
  struct Case {
    int cpu, configured, actual, state;
    const char* text;
  };
  const Case cases[] = {
      {0, 0xFF, 0xFF, 9, "Online"},
      {2, 0xFF, 3, 1, "Unconfigured CPU"},
      {2, 3, 0xFF, 1, "Not responding"},
      {2, 3, 5, 1, "Wrong type (configured as \"T3\")."},
      {2, 17, 17, 0, "Online"},
      {2, 3, 3, 2, "Online"},
      {2, 3, 3, 0, "Start-up in process"},
      {2, 3, 3, 3, "trouble"},
      {2, 3, 3, 7, "Unknown state: 7."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZQCpuStatusText(c.cpu, c.configured, c.actual, c.state, trouble, tag), c.text) << c.text;

  EXPECT_EQ(ZQTroubleText(0x88, 0, tag), "Configuration mismatch");
  EXPECT_EQ(ZQTroubleText(0x89, 0x12340005, tag), "Address mismatch (configured as node 5).");
  EXPECT_EQ(ZQTroubleText(0x8A, 4, tag), "Config type mismatch (configured as \"T4\").");
  EXPECT_EQ(ZQTroubleText(0x98, 0, tag), "Hardware version mismatch");
  EXPECT_EQ(ZQTroubleText(0x42, 0xABCDEF01, tag), "Offline trouble: 0x42  0xabcdef01.");
  EXPECT_EQ(ZQSystemTypeText(0, 1), "Large Build");
  EXPECT_EQ(ZQSystemTypeText(3, 2), "Standard Build");
  EXPECT_EQ(ZQSystemTypeText(9, 0), "Unknown");
}

TEST(PanelInfoRulesTest, CpuLists) {
  uint8_t configured[64], actual[64];
  std::memset(configured, 0xFF, sizeof configured);
  std::memset(actual, 0xFF, sizeof actual);
  configured[0] = actual[0] = 1;
  actual[3] = 17;       // a repeater type: never displayed
  configured[5] = 2;    // configured only
  actual[31] = actual[63] = 1;
  configured[40] = 16;
  auto tag = [](int type) { return "T" + std::to_string(type); };
  EXPECT_EQ(ZQAdvancedCpus(configured, actual), (std::vector<int>{0, 3, 5, 40}));
  const auto shown = ZQDisplayCpus(configured, actual, tag);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].second, "00 T1");
  EXPECT_EQ(shown[1].second, "05 T2");
  EXPECT_EQ(shown[2].first, 63);
}

TEST(DispStructTest, Ranges) {
  auto r = CZQDispStructPresenter::GetRanges(1, 0);
  EXPECT_EQ(r.startMax, 0);
  EXPECT_EQ(r.countMax, 1);
  r = CZQDispStructPresenter::GetRanges(32, 10);
  EXPECT_EQ(r.startMax, 31);
  EXPECT_EQ(r.countMax, 22);
  EXPECT_TRUE(CZQDispStructPresenter::CheckValues(1, 0, 1, 0, 1, 0));
  EXPECT_FALSE(CZQDispStructPresenter::CheckValues(1, 0, 2, 0, 1, 0));
  EXPECT_FALSE(CZQDispStructPresenter::CheckValues(32, 32, 1, 0, 1, 0));
  EXPECT_FALSE(CZQDispStructPresenter::CheckValues(32, 0, 1, 24, 0, 0));
  EXPECT_EQ(CZQDispStructPresenter::PeriodMs(0, 0, 5), 5000);
  EXPECT_EQ(CZQDispStructPresenter::PeriodMs(1, 1, 1), 3661000);
}

// A value outside its range is refused with the first such value's range
// and name, the field the dialog puts the focus on.
TEST(DispStructTest, RefusalsNameTheValueAndItsRange) {
  using F = CZQDispStructPresenter::Field;
  const struct {
    int start, count, hours, minutes, seconds;
    F field;
    const char* text;
  } cases[] = {
      {0, 0, 0, 1, 0, F::Count, "Please enter an integer between 1 and 32 for the number of entries."},
      {0, 33, 0, 1, 0, F::Count, "Please enter an integer between 1 and 32 for the number of entries."},
      {32, 0, 0, 1, 0, F::Start, "Please enter an integer between 0 and 31 for the start entry."},
      {0, 1, 24, 1, 0, F::Hours, "Please enter an integer between 0 and 23 for the refresh hours."},
      {0, 1, 0, 60, 0, F::Minutes, "Please enter an integer between 0 and 59 for the refresh minutes."},
      {0, 1, 0, 1, -1, F::Seconds, "Please enter an integer between 0 and 59 for the refresh seconds."},
  };
  for (const auto& c : cases) {
    const auto refused = CZQDispStructPresenter::Refusal(32, c.start, c.count, c.hours, c.minutes, c.seconds);
    ASSERT_TRUE(refused) << c.text;
    EXPECT_EQ(refused->field, c.field) << c.text;
    EXPECT_EQ(refused->text, c.text);
  }
  EXPECT_FALSE(CZQDispStructPresenter::Refusal(32, 31, 1, 23, 59, 59));
}

// A log file that cannot be made is refused with the system's reason, once.
TEST(DispStructTest, ALogFileThatCannotBeMadeSaysWhy) {
  ZQTestPrompt().Clear();
  CZQDispStructPresenter structs;
  EXPECT_FALSE(structs.OpenLog("/nonexistent-folder/ds.log", 0));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("No such file or directory"), std::string::npos)
      << ZQTestPrompt().GetShown()[0].text;
  EXPECT_FALSE(structs.IsLogging());
}

// The CPUs the display-structure dialog offers: a type in either table, no
// repeater type (16 to 18) in either, never CPU 31.
TEST(DispStructTest, CpusOffered) {
  uint8_t configured[64], actual[64];
  std::memset(configured, 0xFF, sizeof configured);
  std::memset(actual, 0xFF, sizeof actual);
  struct Row {
    int cpu;
    uint8_t configured, actual;
  };
  const Row rows[] = {
      {0, 1, 1},      // offered
      {2, 0xFF, 3},   // actual only: offered
      {3, 4, 0xFF},   // configured only: offered
      {4, 17, 0xFF},  // configured repeater
      {5, 1, 16},     // reports a repeater
      {6, 2, 18},
      {7, 19, 19},    // 19 is no repeater of this rule
      {31, 1, 1},     // never
  };
  for (const Row& r : rows) {
    configured[r.cpu] = r.configured;
    actual[r.cpu] = r.actual;
  }
  EXPECT_EQ(CZQDispStructPresenter::DisplayCpus(configured, actual), (std::vector<int>{0, 2, 3, 7}));
  EXPECT_EQ(CZQDispStructPresenter::CpuText(2, "SCU"), "02 SCU");
  EXPECT_EQ(CZQDispStructPresenter::CpuText(12, "LCU"), "12 LCU");
}

TEST(ModemConnectTest, NumberChecksAndProfile) {
  ZQTestPrompt().Clear();
  CZQModemConnectPresenter none({});
  none.Load();
  none.SetType(1);
  EXPECT_EQ(none.GetType(), 0);  // no modem: direct serial only
  EXPECT_FALSE(none.IsModemEnabled());

  CTAPILineInfo line;
  line.strName = "Modem";
  CZQModemConnectPresenter p({line});
  p.Load();
  p.SetType(1);
  EXPECT_TRUE(p.AreModemFieldsEnabled());
  p.m_strPhone = "   ";
  EXPECT_FALSE(p.OnConnect());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Please enter a phone number");
  p.m_strPhone = "555 CALL";
  EXPECT_FALSE(p.OnConnect());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "There are invalid characters in the phone number.\nMust be one of \"1234567890 *#()-+.,\" ");
  p.m_strPhone = "(555) 0100";
  EXPECT_TRUE(p.OnConnect());
  EXPECT_EQ(theApp.GetProfile().GetInt("Link", "Type"), 1);
  EXPECT_EQ(theApp.GetProfile().GetString("Link", "PhoneNum"), "(555) 0100");
  theApp.GetProfile().Remove("Link", "Type");
  theApp.GetProfile().Remove("Link", "PhoneNum");
  theApp.GetProfile().Remove("Link", "ModemSel");
}

// Program B (a second profile on the same file) chose the modem call, the
// second modem and a number after this program started: the dialog opens on
// B's values. While it is open B picks the first modem; the user changes
// only the number: that one value is written and B's choice stays. A
// stored modem past the list shows the first and is kept unless the user
// picks one.
TEST(ModemConnectTest, WritesOnlyWhatTheUserChangedOverWhatAnotherProgramWrote) {
  ZQTestPrompt().Clear();
  CZQTwoLinkPrograms programs("modem-connect-two-programs");
  CZQProfile& programB = programs.programB;

  CTAPILineInfo first, second;
  first.strName = "Modem A";
  second.strName = "Modem B";
  CZQModemConnectPresenter p({first, second});
  p.Load();
  EXPECT_EQ(p.GetType(), 1);
  EXPECT_EQ(p.m_nModem, 1);
  EXPECT_EQ(p.m_strPhone, "555 0199");
  programB.WriteInt("Link", "ModemSel", 0);
  p.m_strPhone = "555 0142";
  ASSERT_TRUE(p.OnConnect()) << ZQTestPrompt().ShownTexts();
  CZQProfile next;  // the next start
  next.SetProfileName(programs.programA.GetProfileName());
  EXPECT_EQ(next.GetInt("Link", "Type"), 1);
  EXPECT_EQ(next.GetInt("Link", "ModemSel"), 0);
  EXPECT_EQ(next.GetString("Link", "PhoneNum"), "555 0142");

  // A modem the list no longer holds: shown as the first, and kept.
  programB.WriteInt("Link", "ModemSel", 7);
  CZQModemConnectPresenter q({first, second});
  q.Load();
  EXPECT_EQ(q.m_nModem, 0);
  ASSERT_TRUE(q.OnConnect()) << ZQTestPrompt().ShownTexts();
  next.Reload();
  EXPECT_EQ(next.GetInt("Link", "ModemSel"), 7);
  EXPECT_EQ(next.GetString("Link", "PhoneNum"), "555 0142");
}

TEST(PanelCommandsTest, ClockQuestionAfterElevenMinutes) {
  const std::time_t panel = Local(2026, 5, 1, 12, 0);
  EXPECT_FALSE(ZQPanelCommands::IsClockOff(panel + 10 * 60 + 59, panel));
  EXPECT_TRUE(ZQPanelCommands::IsClockOff(panel + 11 * 60, panel));
  EXPECT_FALSE(ZQPanelCommands::IsClockOff(panel - 10 * 60 - 59, panel));
  EXPECT_TRUE(ZQPanelCommands::IsClockOff(panel - 11 * 60, panel));
  EXPECT_EQ(ZQPanelCommands::QuickUpdateText(32880),
            "The tags in the panel have been updated successfully. Please retrieve the latest job for backup.");
}

using PanelSimTest = CZQLinkSimTest;

// The clock question after Connect, on the clock the panel reports: asked
// at 11 minutes either way, not at 10 minutes 59 seconds.
TEST_F(PanelSimTest, ClockQuestionOnThePanelsClock) {
  Connect();
  const std::time_t panel = link.GetPanelTime().GetTime();
  struct Case {
    long offset;
    bool asked;
  };
  const Case cases[] = {{10 * 60 + 59, false}, {11 * 60, true}, {-(10 * 60 + 59), false}, {-11 * 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    int dialogs = 0;
    ZQPanelCommands::CheckPanelClock(link, panel + c.offset, [&] { ++dialogs; });
    EXPECT_EQ(ZQTestPrompt().WasShown(250), c.asked);
    EXPECT_EQ(dialogs, c.asked ? 1 : 0);
  }
}

// Connect as the window runs it, step by step on one link: a stopped link
// connects and the panel clock is checked; a connected one disconnects, or
// for a panel in modify mode only leaves modify mode and stays; a link a
// failed read left running off line connects afresh.
TEST_F(PanelSimTest, ConnectConnectsDisconnectsOrLeavesModifyMode) {
  ZQLoadPanelIdentity(sim, NoPassword());
  sim.AddTable(0, 47, 10, 100, 30);
  sim.Start();
  // The clock the panel reports.
  const std::time_t panel = CZQTimeStamp(static_cast<int32_t>(ZQPanelSimOptions{}.clock)).GetTime();
  int leaves = 0, clockDialogs = 0;
  const auto connect = [&](bool modifyMode, long clockOffset) {
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDYES);
    std::function<void()> leave;
    if (modifyMode) leave = [&] { ++leaves; };
    const std::time_t now = panel + clockOffset;
    return ZQPanelCommands::RunConnect(link, false, leave, now, [&] { ++clockDialogs; });
  };
  const struct {
    const char* what;
    std::function<void()> before;
    bool modifyMode;
    long clockOffset;
    bool connected, running, asked;
    int leaves;
  } steps[] = {
      {"a stopped link, the clock right", [] {}, false, 0, true, true, false, 0},
      {"a connected panel in modify mode", [] {}, true, 0, false, true, false, 1},
      {"a connected link", [] {}, false, 0, false, false, false, 1},
      {"a stopped link, the clock 11 minutes off", [] {}, false, 11 * 60, true, true, true, 1},
      {"a link a failed read left off line",
       [&] {
         sim.FailBlocks(1);
         std::vector<uint8_t> back(1000);
         int count = 0;
         EXPECT_NE(ZQErrorCode([&] { link.GetData(0, 47, back.data(), 100, 10, count, 0, nullptr); }), 0);
         EXPECT_TRUE(link.IsRunning());
         EXPECT_FALSE(link.IsConnected());
       },
       false, 0, true, true, false, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    const int dialogsBefore = clockDialogs;
    EXPECT_EQ(connect(step.modifyMode, step.clockOffset), step.connected);
    EXPECT_EQ(link.IsRunning(), step.running);
    EXPECT_EQ(link.GetLinkStatus(), step.running ? LINK_ONLINE : LINK_OFFLINE);
    EXPECT_EQ(leaves, step.leaves);
    EXPECT_EQ(ZQTestPrompt().WasShown(250), step.asked);
    EXPECT_EQ(clockDialogs - dialogsBefore, step.asked ? 1 : 0);
  }
}

TEST_F(PanelSimTest, ClockDialogSetsThePanelClock) {
  Connect();
  const std::time_t panel = link.GetPanelTime().GetTime();
  int shown = 0;
  ZQPanelCommands::CheckPanelClock(link, panel + 10 * 60 + 59, [&] { ++shown; });
  EXPECT_FALSE(ZQTestPrompt().WasShown(250));
  ZQTestPrompt().Answer(ZQ_IDYES);
  ZQPanelCommands::CheckPanelClock(link, panel + 11 * 60, [&] { ++shown; });
  EXPECT_TRUE(ZQTestPrompt().WasShown(250));
  EXPECT_EQ(shown, 1);

  CZQChangeTimePresenter dlg(link);
  EXPECT_FALSE(dlg.GetPanelTimeText().empty());
  ZQClockEntry e{6, "4", "2027", "9", "15", true};
  EXPECT_TRUE(dlg.OnOK(e));
  EXPECT_TRUE(ZQTestPrompt().WasShown(3126));
  EXPECT_TRUE(sim.WaitFor([](const CZQPanelSim::Stats& s) { return s.lastTimeChange >= 0; }, 5000));
  CZQTimeStamp want;
  want.SetTime(2027, 7, 4, 21, 15, 0, -1);
  EXPECT_EQ(sim.GetStats().lastTimeChange, want.GetValue());
}

// The clock dialog's OK while the panel only polls and never asks for what
// the program holds for it: the time does not reach the panel, the dialog
// shows the failure and not "Time Updated", and the time is not set later
// when the panel asks again.
TEST_F(PanelSimTest, ATimeThatNeverWentOutIsNotReportedUpdated) {
  Connect();
  sim.SetQueries(false);
  const int cycles = sim.GetStats().cycles;
  ASSERT_TRUE(sim.WaitFor([&](const CZQPanelSim::Stats& s) { return s.cycles >= cycles + 2; }, 5000));
  CZQChangeTimePresenter dlg(link);
  ZQTestPrompt().Clear();
  ZQClockEntry e{6, "4", "2027", "9", "15", true};
  EXPECT_FALSE(dlg.OnOK(e));
  EXPECT_FALSE(ZQTestPrompt().WasShown(3126));
  EXPECT_FALSE(ZQTestPrompt().GetShown().empty()) << "the failure was not shown";
  sim.SetQueries(true);
  const int later = sim.GetStats().cycles;
  ASSERT_TRUE(sim.WaitFor([&](const CZQPanelSim::Stats& s) { return s.cycles >= later + 4; }, 5000));
  EXPECT_EQ(sim.GetStats().lastTimeChange, -1);
}

TEST_F(PanelSimTest, DisplayStructureReadsARangeAndLogsIt) {
  Connect();
  CZQTempDir dir;
  CZQDispStructPresenter dlg;
  ASSERT_TRUE(dlg.OpenLog(dir.File("ds.log"), Local(2026, 5, 1, 13, 5)));
  CZQSCUCodeVersion s;
  dlg.ReadStruct(s, link, 0, 1, Local(2026, 5, 1, 13, 5) + 9);
  dlg.CloseLog();
  const std::string out = dlg.GetOutput();
  EXPECT_EQ(out.rfind("13:05:09 " + s.GetName() + " entries 0 - 0\r\n", 0), 0u) << out;
  EXPECT_NE(out.find("\r\n\r\n"), std::string::npos);
  std::ifstream in(dir.File("ds.log"));
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str().find("\n******* " + dir.File("ds.log") + " opened: "), 0u);
  EXPECT_NE(log.str().find(out), std::string::npos);
}

TEST_F(PanelSimTest, QuickUpdateWaitsTwentySecondsAndLeavesConfigModeOnFailure) {
  Connect();
  sim.AddTable(0, 47, 8, 10, 2);
  std::vector<uint8_t> data(16, 0x5A);
  auto send = [&](CZQLink& l) { l.SendData(0, 47, data.data(), 2, 8, 2, 0, nullptr); };
  const std::time_t t0 = 1'800'000'000;
  ASSERT_TRUE(ZQPanelCommands::RunQuickUpdate(link, 32881, send, t0));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, ZQPanelCommands::QuickUpdateText(32881));
  EXPECT_EQ(sim.GetTable(0, 47)->bytes[0], 0x5A);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 1);  // left saving

  EXPECT_FALSE(ZQPanelCommands::RunQuickUpdate(link, 32880, send, t0 + 5));
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text,
            "The panel is still being updated. Please try again in 15 seconds");

  // A failure inside configuration mode leaves it discarding; no new wait starts.
  auto failing = [&](CZQLink&) { throw CZQError(ZQERR_ABORTED, "", ""); };
  EXPECT_FALSE(ZQPanelCommands::RunQuickUpdate(link, 32882, failing, t0 + 20));
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(link.GetLastQuickUpdate(), t0);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_TRUE(ZQPanelCommands::RunQuickUpdate(link, 32886, send, t0 + 21));
}

// CPUs 0 (online), 3 (configured as another type), 7 (offline with an
// address mismatch), 9 (unconfigured), 31 and 63 (never listed).
// Change Password in Panel Information with a new password the panel does
// not take: the error is shown, the panel is not left in configuration mode
// (it leaves it discarding), and the job keeps the password it had, not one
// the panel never got.
TEST_F(PanelSimTest, ChangePasswordThePanelRefusesLeavesNothingBehind) {
  ZQPanelIdentity id;
  id.passwordCode = CZQLink::PasswordToCode("Old1pass");
  id.passwordMode = 1;
  Connect(id);
  host.password = "Old1pass";
  // The panel describes its password record with another entry size.
  CZQPanelSim::Table other = *sim.GetTable(0, 170);
  other.entrySize = static_cast<uint16_t>(other.entrySize + 1);
  other.bytes.resize(static_cast<size_t>(other.entrySize) * other.maxEntries);
  sim.SetTable(0, 170, other);
  prompt.answers = {"Old1pass", "New1pass", "New1pass"};
  CZQPanelInfoPresenter info(link);
  info.OnChangePassword();
  EXPECT_TRUE(prompt.answers.empty());
  EXPECT_FALSE(ZQTestPrompt().WasShown(489));
  ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 1102);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(host.password, "Old1pass");
}

// A panel that refuses a block inside an update takes the link off line
// while it stays in configuration mode: the update waits for the link to
// come back and leaves configuration mode without saving, so the panel holds
// the table as it was.
TEST_F(PanelSimTest, AnUpdateThePanelRefusesMidwayLeavesConfigurationModeWithoutSaving) {
  Connect();
  sim.AddTable(0, 47, 8, 10, 2);
  const auto before = *sim.GetTable(0, 47);
  std::vector<uint8_t> data(80, 0x5A);
  auto send = [&](CZQLink& l) {
    l.SendData(0, 47, data.data(), 10, 8, 10, 0, nullptr);
    l.SendData(0, 47, data.data(), 10, 8, 10, 0, nullptr);
  };
  sim.State().FailSetDataAfter(1);
  EXPECT_FALSE(ZQPanelCommands::RunQuickUpdate(link, 32882, send, 1'800'000'000));
  EXPECT_EQ(sim.State().GetSetDataCount(), 1);  // the first written, the second refused
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(sim.GetStats().mode, 1);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.GetTable(0, 47)->bytes, before.bytes);
  EXPECT_EQ(sim.GetTable(0, 47)->active, before.active);
}

// The same for a new configuration password the panel refuses as a block:
// the panel leaves configuration mode discarding and keeps its password.
TEST_F(PanelSimTest, APasswordThePanelRefusesAsABlockLeavesConfigurationModeWithoutSaving) {
  ZQPanelIdentity id;
  id.passwordCode = CZQLink::PasswordToCode("Old1pass");
  id.passwordMode = 1;
  Connect(id);
  host.password = "Old1pass";
  const auto before = *sim.GetTable(0, 170);
  sim.State().FailSetDataOf(0, 170);
  prompt.answers = {"Old1pass", "New1pass", "New1pass"};
  CZQPanelInfoPresenter info(link);
  info.OnChangePassword();
  EXPECT_FALSE(ZQTestPrompt().WasShown(489));
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(sim.GetStats().mode, 1);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.GetTable(0, 170)->bytes, before.bytes);
  EXPECT_EQ(host.password, "Old1pass");
}

TEST_F(PanelSimTest, AdvancedPanelInformationRows) {
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  auto table = [&](uint8_t cfg, uint16_t size, std::vector<uint8_t> bytes) {
    CZQPanelSim::Table t;
    t.entrySize = size;
    t.maxEntries = static_cast<uint16_t>(bytes.size() / size);
    t.active = t.maxEntries;
    t.bytes = std::move(bytes);
    sim.SetTable(0, cfg, t);
  };
  std::vector<uint8_t> actual(64, 0xFF), configured(64, 0xFF), state(64 * 5, 0);
  actual[0] = configured[0] = 1;
  actual[3] = 17;
  configured[3] = 18;
  actual[7] = configured[7] = 5;
  state[7 * 5] = 3;
  actual[9] = 5;
  actual[31] = configured[63] = 1;
  table(68, 1, actual);
  table(44, 1, configured);
  table(90, 5, state);
  std::vector<uint8_t> slave(189, 0);
  slave[184] = 0x89;
  slave[185] = 0x00, slave[186] = 0x00, slave[187] = 0x00, slave[188] = 0x04;
  CZQPanelSim::Table t;
  t.entrySize = 189;
  t.maxEntries = t.active = 1;
  t.bytes = slave;
  sim.SetTable(7, 91, t);
  sim.SetTable(0, 91, t);  // the panel answers layout queries from node 0
  ZQLoadPanelIdentity(sim, NoPassword(), 7);
  ZQLoadPanelIdentity(sim, NoPassword(), 9);
  Connect();

  CZQPanelInfoAdvPresenter adv(link);
  try {
    adv.FillList(nullptr);
  } catch (const CZQError& e) {
    ADD_FAILURE() << e.GetErrorMessage() << " at " << e.GetLocation() << " " << e.GetInfo();
  }
  EXPECT_EQ(adv.GetCpus(), (std::vector<int>{0, 3, 7, 9}));
  const auto& rows = adv.GetRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][7], "Online");
  EXPECT_EQ(rows[0][2], "V2.1.12");
  EXPECT_EQ(rows[1][7].rfind("Wrong type (configured as \"", 0), 0u) << rows[1][7];
  EXPECT_EQ(rows[1][2], "");  // a repeater type has no firmware columns
  EXPECT_EQ(rows[2][7], "Address mismatch (configured as node 4).");
  EXPECT_EQ(rows[3][7], "Unconfigured CPU");
}

TEST_F(PanelSimTest, EventLogDialogListsTabsAndExport) {
  sim.State().SetEvents(0, {"01/01/26 08:00%%Fire%%Zone \"A\"", "01/01/26 09:00%%Trouble%%Loop 1"});
  sim.State().SetEvents(1, {"01/01/26 07:00%%Power on%%"});
  Connect();
  CZQEventLogPresenter dlg(link);
  dlg.Open(20);
  auto waitFor = [&](const std::function<bool()>& pred) {
    for (int i = 0; i < 1000 && !pred(); ++i) {
      dlg.DeliverPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    dlg.DeliverPending();
    return pred();
  };
  auto following = [&](int log) { return dlg.GetReader(log).GetState() == CZQEventReader::STATE_FOLLOWING; };
  ASSERT_TRUE(waitFor([&] { return following(0) && dlg.GetRows(0).size() == 2; }));
  EXPECT_EQ(dlg.GetRows(0)[0], (CZQEventLogPresenter::Row{"1", "01/01/26 09:00", "Trouble", "Loop 1"}));
  EXPECT_TRUE(dlg.IsStopEnabled());
  // The general log is read the first time its tab shows; the alarm reader pauses.
  EXPECT_EQ(dlg.GetReader(1).GetState(), CZQEventReader::STATE_NOT_STARTED);
  dlg.ShowTab(1);
  EXPECT_EQ(dlg.GetReader(0).GetState(), CZQEventReader::STATE_PAUSED);
  ASSERT_TRUE(waitFor([&] { return following(1) && dlg.GetRows(1).size() == 1; }));
  dlg.ShowTab(0);
  EXPECT_EQ(dlg.GetReader(1).GetState(), CZQEventReader::STATE_PAUSED);
  sim.State().AddEvent(0, "01/01/26 10:00%%Reset%%");
  ASSERT_TRUE(waitFor([&] { return dlg.GetRows(0).size() == 3; }));
  EXPECT_EQ(dlg.GetRows(0)[0][2], "Reset");
  EXPECT_EQ(dlg.GetRows(0)[2], (CZQEventLogPresenter::Row{"3", "01/01/26 08:00", "Fire", "Zone \"A\""}));

  CZQTempDir dir;
  EXPECT_EQ(dlg.ExportFileName(), "Alarm log.csv");
  dlg.Export(dir.File(dlg.ExportFileName()));
  std::ifstream in(dir.File("Alarm log.csv"), std::ios::binary);
  std::stringstream csv;
  csv << in.rdbuf();
  EXPECT_NE(csv.str().find("\"3\",\"01/01/26 08:00\",\"Fire\",\"Zone \"\"A\"\"\"\r\n"), std::string::npos);
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "EventFilePath"), dir.Path());
  theApp.GetProfile().Remove("Misc", "EventFilePath");

  dlg.OnStop();
  dlg.DeliverPending();
  EXPECT_EQ(dlg.GetStatusText(), "Stopped");
  EXPECT_TRUE(dlg.IsRefreshEnabled());
  dlg.OnClose();
  EXPECT_TRUE(dlg.IsClosed());
}


// Export replaces what stands at the chosen name: a pipe is removed, not
// written through (which would block the program until someone reads it); a
// folder that cannot be removed is refused with the delete's message and
// nothing is written, nor is the folder remembered.
TEST_F(PanelSimTest, EventLogExportReplacesWhatStandsAtTheName) {
  sim.State().SetEvents(0, {"01/01/26 08:00%%Fire%%Zone 1"});
  Connect();
  CZQEventLogPresenter dlg(link);
  dlg.Open(20);
  for (int i = 0; i < 1000 && dlg.GetRows(0).empty(); ++i) {
    dlg.DeliverPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(dlg.GetRows(0).size(), 1u);
  const std::string line = "\"1\",\"01/01/26 08:00\",\"Fire\",\"Zone 1\"\r\n";

  CZQTempDir dir;
  const std::string pipe = dir.File("Alarm log.csv");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader on the pipe, so that a write through it cannot block the test.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(dlg.Export(pipe));
  char buf[256];
  const ssize_t through = ::read(reader, buf, sizeof buf);
  ::close(reader);
  EXPECT_LE(through, 0) << "written into the pipe";
  struct stat st {};
  ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode)) << "the pipe still stands";
  std::ifstream in(pipe, std::ios::binary);
  std::stringstream csv;
  csv << in.rdbuf();
  EXPECT_NE(csv.str().find(line), std::string::npos);
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "EventFilePath"), dir.Path());
  theApp.GetProfile().Remove("Misc", "EventFilePath");

  CZQTempDir other;
  const std::string folder = other.File("Alarm log.csv");
  ASSERT_TRUE(std::filesystem::create_directories(folder + "/inside"));
  ZQTestPrompt().Clear();
  bool written = true;
  EXPECT_NO_THROW(written = dlg.Export(folder));
  EXPECT_FALSE(written);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find("Unable to delete"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  EXPECT_EQ(theApp.GetProfile().GetString("Misc", "EventFilePath"), "");
  dlg.OnClose();
}

// The event-log export and the display-structure log chosen onto the file
// of the open job database are refused with the path; the job database keeps
// every byte.
TEST_F(PanelSimTest, PanelFilesAreNeverWrittenOverTheOpenJobDatabase) {
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  const auto size = std::filesystem::file_size(fx.Path());
  Connect();
  CZQEventLogPresenter events(link);
  events.Open(20);
  try {
    events.Export(fx.Path());
    ADD_FAILURE() << "the events were written over the job database";
  } catch (const CZQError& e) {
    EXPECT_NE(e.GetErrorMessage().find(fx.Path()), std::string::npos) << e.GetErrorMessage();
  }
  ZQTestPrompt().Clear();
  CZQDispStructPresenter structs;
  EXPECT_FALSE(structs.OpenLog(fx.Path(), Local(2026, 5, 1, 13, 5)));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find(fx.Path()), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(fx.Path()), size);
  EXPECT_GT(db.GetValue("SELECT COUNT(*) FROM Jobs").AsInt(), 1);
  events.OnClose();
}

}  // namespace
