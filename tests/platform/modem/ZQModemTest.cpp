// The modem connection against a simulated modem on a pseudo-terminal, and
// the rules of the telephone number.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "core/ZQConfigApp.h"
#include "platform/modem/ZQModemHandler.h"
#include "platform/modem/ZQPhoneNumber.h"
#include "tests/support/ZQModemSim.h"
#include "tests/support/ZQTestEnv.h"

namespace {

struct PhoneCase {
  const char* number;
  // 0 accepts the number, 1 means it is empty or blank, 2 means it holds a character that is not
  // allowed.
  int check;         // the dialog's answer
  const char* dial;  // nullptr: never dialled
};

// Spaces, brackets, dashes and dots are dropped from the dial string, while +, commas, * and #
// stay. A line end or semicolon refuses the whole number, since a modem could take what follows as
// a further command.
const PhoneCase kPhoneCases[] = {
    {"", 1, nullptr},
    {"    ", 1, nullptr},
    {"0123 456", 0, "0123456"},
    {" (01) 234-56.78 ", 0, "012345678"},
    {"+44,,123*#", 0, "+44,,123*#"},
    {"12a4", 2, nullptr},
    {"123\r\nATH0", 2, nullptr},
    {"123;ATH0", 2, nullptr},
    {"123\r", 2, nullptr},
    {"()-. ", 0, nullptr},  // the dialog takes it; nothing is left to dial
};

TEST(ZQPhoneNumberTest, DialogRuleAndDialString) {
  for (const auto& c : kPhoneCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ZQCheckPhoneNumber(c.number), c.check);
    // Starts non-empty so that a refused number is seen to clear the output.
    std::string dial = "x";
    EXPECT_EQ(ZQMakeDialString(c.number, dial), c.dial != nullptr);
    EXPECT_EQ(dial, c.dial ? c.dial : "");
  }
}

// A connection dialog from a script.
class CScriptDialog : public IZQModemConnectDialog {
public:
  // The lines and the run count are recorded before the cancel check, so a test can inspect what a
  // cancelled dialog was offered. The choice is written only when the dialog is accepted.
  bool Run(const std::vector<CTAPILineInfo>& lines, ZQModemConnectChoice& c) override {
    seen = lines;
    ++runs;
    if (cancel) return false;
    c = choice;
    return true;
  }
  ZQModemConnectChoice choice;
  bool cancel = false;
  int runs = 0;
  std::vector<CTAPILineInfo> seen;
};

// The other end of a call: a pseudo-terminal whose reads the test checks.
class CPeerLine {
public:
  CPeerLine() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) throw std::runtime_error("pty");
    char name[128];
    ptsname_r(m_master, name, sizeof name);
    m_path = name;
    // Keeping the slave open here preserves its terminal settings for whoever opens Path() later,
    // and keeps reads on the master from failing because no slave is open.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(m_slave, &tio);
    // Raw mode turns off echo, line buffering and character translation, which could hold back or
    // change the bytes of a call.
    cfmakeraw(&tio);
    tcsetattr(m_slave, TCSANOW, &tio);
  }
  ~CPeerLine() {
    ::close(m_slave);
    ::close(m_master);
  }
  const std::string& Path() const { return m_path; }
  int Master() const { return m_master; }

private:
  int m_master = -1, m_slave = -1;
  std::string m_path;
};

class ZQModemTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZQTestPrompt().Clear();
    CZQTapiLine::Timings lt;
    lt.answerMs = 1000;
    lt.guardMs = 250;
    lt.dtrDropMs = 0;
    handler.GetLine().SetTimings(lt);
    CZQModemHandler::Timings ht;
    ht.slices = 30;  // 3 s
    ht.failureShowMs = 0;
    handler.SetTimings(ht);
    handler.SetDialog(&dialog);
    // Type 1 asks for a modem and type 0 for the direct serial link; tests change this default
    // before they dial.
    dialog.choice.nType = 1;
    dialog.choice.strPhone = "(01) 234-5678";
  }
  // The profile belongs to the application and outlives the fixture, so a port left in it would be
  // offered to the next test.
  void TearDown() override { theApp.GetProfile().Remove("Link", "ModemPorts"); }
  // The simulator has to be running before Dial, which probes the ports named in the profile to
  // build the line list.
  void UseModem(CZQModemSim& sim) {
    sim.Start();
    theApp.GetProfile().WriteString("Link", "ModemPorts", sim.SlavePath());
  }

  // Members are destroyed in reverse order, so the handler goes before the dialog it holds a
  // pointer to.
  CPeerLine peer;
  CScriptDialog dialog;
  CZQModemHandler handler;
};

TEST_F(ZQModemTest, ConnectHandsOverTheLineToTheCall) {
  ZQModemSimOptions opt;
  opt.panelPath = peer.Path();
  CZQModemSim sim(opt);
  UseModem(sim);

  ASSERT_EQ(handler.Dial(), 1);
  EXPECT_TRUE(handler.IsConnected());
  EXPECT_EQ(handler.GetOutcomeId(), 3135);
  ASSERT_EQ(dialog.seen.size(), 1u);
  EXPECT_EQ(dialog.seen[0].strName, "ZQ Test Modem 2400 (" + sim.SlavePath() + ")");
  const auto cmds = sim.GetCommands();
  ASSERT_GE(cmds.size(), 3u);
  // Counted from the end, because probing the line list has already sent commands of its own. The
  // dialog's "(01) 234-5678" arrives as 012345678.
  EXPECT_EQ(cmds[cmds.size() - 3], "AT&F");
  EXPECT_EQ(cmds[cmds.size() - 2], "ATE0V1Q0X4");
  EXPECT_EQ(cmds.back(), "ATDT012345678");

  // Bytes written on the call's descriptor reach the far end.
  const int fd = handler.GetCommHandle();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "\x1b\x20", 2), 2);
  char buf[8] = {};
  // Non-blocking reads let the loop give up after 100 tries of 10 ms, about a second, instead of
  // hanging when nothing arrives.
  fcntl(peer.Master(), F_SETFL, O_NONBLOCK);
  ssize_t n = 0;
  for (int i = 0; i < 100 && n <= 0; ++i) {
    usleep(10000);
    n = ::read(peer.Master(), buf, sizeof buf);
  }
  ASSERT_EQ(n, 2);
  EXPECT_EQ(std::string(buf, 2), "\x1b\x20");

  handler.HangUp();
  EXPECT_FALSE(handler.IsConnected());
  EXPECT_EQ(handler.GetCommHandle(), -1);
  // The simulator may record the hang-up command after HangUp has returned, so the test polls for
  // it for up to a second.
  for (int i = 0; i < 100 && sim.GetCommands().back() != "ATH0"; ++i) usleep(10000);
  EXPECT_EQ(sim.GetCommands().back(), "ATH0");
}

struct OutcomeCase {
  const char* result;
  int id;
  const char* text;
};

// The id alone does not tell the cases apart: NO ANSWER and NO CARRIER share 3140 and differ in
// their text. Both spellings of the missing dial tone give the same outcome.
const OutcomeCase kOutcomes[] = {
    {"BUSY", 3136, "Line busy"},
    {"NO ANSWER", 3140, "Disconnected: No answer"},
    {"NO DIALTONE", 3138, "No dial tone"},
    {"NO DIAL TONE", 3138, "No dial tone"},
    {"NO CARRIER", 3140, "Disconnected: The call was lost (no carrier)"},
    {"ERROR", 3141, "Line not available"},
    {"", 3132, "Con not establish connection"},  // the modem never answers the dial
};

TEST_F(ZQModemTest, FailedCallsShowTheirOutcomeAndHangUp) {
  for (const auto& c : kOutcomes) {
    SCOPED_TRACE(c.result);
    ZQModemSimOptions opt;
    opt.dialResult = c.result;
    opt.panelPath = peer.Path();
    CZQModemSim sim(opt);
    // Each pass overwrites the profile entry with the port of its own simulator, while the handler
    // is reused, so an outcome left from the previous call would show up here.
    UseModem(sim);
    EXPECT_EQ(handler.Dial(), 0);
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_EQ(handler.GetOutcomeId(), c.id);
    EXPECT_EQ(handler.GetOutcome(), c.text);
    EXPECT_EQ(handler.GetCommHandle(), -1);
    sim.Stop();
  }
}

TEST_F(ZQModemTest, DirectSerialTouchesNoModem) {
  ZQModemSimOptions opt;
  CZQModemSim sim(opt);
  UseModem(sim);
  // The line list is built before the dialog gives its answer, so the modem is probed even when
  // the direct link is then chosen. Dial still returns 1, though no call is made.
  dialog.choice.nType = 0;
  dialog.choice.bDirectModification = true;
  EXPECT_EQ(handler.Dial(), 1);
  EXPECT_FALSE(handler.IsModemChosen());
  EXPECT_TRUE(handler.IsDirectModification());
  // Only the probe of the line list ("AT", "ATI") reached the modem.
  for (const auto& cmd : sim.GetCommands()) EXPECT_TRUE(cmd == "AT" || cmd == "ATI") << cmd;
}

TEST_F(ZQModemTest, CancelAndMissingModems) {
  // No modem configured: an empty list; a modem that never answers is not offered.
  dialog.cancel = true;
  // Cancelling returns 0, just as a failed call does. The dialog runs even with no line to offer.
  EXPECT_EQ(handler.Dial(), 0);
  EXPECT_TRUE(dialog.seen.empty());

  ZQModemSimOptions opt;
  opt.answerCommands = false;
  CZQModemSim mute(opt);
  UseModem(mute);
  EXPECT_EQ(handler.Dial(), 0);
  EXPECT_TRUE(dialog.seen.empty());

  // Choosing a modem that is not in the list says the line cannot be opened.
  dialog.cancel = false;
  // The choice from SetUp still asks for a modem while the list is empty, so Dial fails and shows
  // prompt 3130.
  EXPECT_EQ(handler.Dial(), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(3130));
}

TEST_F(ZQModemTest, AnUnsafeNumberNeverReachesTheModem) {
  ZQModemSimOptions opt;
  opt.panelPath = peer.Path();
  CZQModemSim sim(opt);
  UseModem(sim);
  // The carriage return would end the dial command and let ATS0=1 run as a second one.
  dialog.choice.strPhone = "123\rATS0=1;";
  EXPECT_EQ(handler.Dial(), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(3131));
  // rfind with position 0 matches only at the start, so this tests that no command begins with
  // ATD; the probe commands are allowed.
  for (const auto& cmd : sim.GetCommands()) EXPECT_NE(cmd.rfind("ATD", 0), 0u) << cmd;
}

}  // namespace
