// A connection to the simulated panel through the simulated modem: the call
// is dialled, the link adopts the call's line and reaches the panel.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/modem/ZQModemHandler.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQModemSim.h"

namespace {

// Routes the link's connection through a modem call instead of a direct port. The link asks its
// host to dial, the host's handler calls back into the same object for the line and number, and
// the descriptor of the connected call goes back to the link. Each test must store the simulated
// modem's path in the profile before activating the link, and gives the link its usual host back
// at the end, because the modem host lives only as long as the test body.
class CModemHost : public CZQTestLinkHost, public IZQModemConnectDialog {
public:
  CModemHost() {
    handler.SetDialog(this);
    CZQTapiLine::Timings t;
    t.guardMs = 250;
    t.dtrDropMs = 0;
    handler.GetLine().SetTimings(t);
    CZQModemHandler::Timings ht;
    ht.slices = 50;
    ht.failureShowMs = 0;
    handler.SetTimings(ht);
  }
  bool Run(const std::vector<CTAPILineInfo>& lines, ZQModemConnectChoice& c) override {
    c.nType = 1;
    c.nModem = 0;
    c.strPhone = "555-0100";
    return !lines.empty();
  }
  int Dial(int& fd) override {
    // Both checks must pass before fd is written; on failure it keeps the caller's value.
    if (handler.Dial() != 1 || !handler.IsConnected()) return 0;
    fd = handler.GetCommHandle();
    return 1;
  }
  void HangUp() override { handler.HangUp(); }
  CZQModemHandler handler;
};

class LinkModemTest : public CZQLinkSimTest {
protected:
  void TearDown() override {
    CZQLinkSimTest::TearDown();
    // The profile is shared through theApp, so a port entry left here would still be there for
    // later tests.
    theApp.GetProfile().Remove("Link", "ModemPorts");
  }
};

TEST_F(LinkModemTest, ConnectThroughTheModemReachesThePanel) {
  ZQModemSimOptions opt;
  opt.panelPath = sim.SlavePath();
  CZQModemSim modem(opt);
  modem.Start();
  theApp.GetProfile().WriteString("Link", "ModemPorts", modem.SlavePath());
  CModemHost modemHost;
  link.SetHost(&modemHost);

  ZQLoadPanelIdentity(sim, NoPassword());
  sim.Start();
  link.SetLinkActive(true, true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_TRUE(modem.IsConnected());
  EXPECT_GT(modem.GetBytesPassed(), 0u);
  // The dash of 555-0100 is dropped before dialling, and the dial string is the last command the
  // modem has seen.
  EXPECT_EQ(modem.GetCommands().back(), "ATDT5550100");

  link.SetLinkActive(false);
  EXPECT_FALSE(modemHost.handler.IsConnected());
  link.SetHost(&host);
}

// The far end hangs up while the link is idle: the link falls silent and
// ends; the next Connect dials a new call instead of the dead one.
TEST_F(LinkModemTest, AfterTheFarEndHangsUpTheNextConnectDialsAgain) {
  ZQModemSimOptions opt;
  opt.panelPath = sim.SlavePath();
  CZQModemSim modem(opt);
  modem.Start();
  theApp.GetProfile().WriteString("Link", "ModemPorts", modem.SlavePath());
  CModemHost modemHost;
  link.SetHost(&modemHost);
  ZQLoadPanelIdentity(sim, NoPassword());
  sim.Start();
  link.SetLinkActive(true, true);
  ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);

  modem.DropCall();
  // Polls for at most 500 x 10 ms, about 5 seconds, and stops as soon as the worker has ended.
  for (int i = 0; i < 500 && link.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(link.IsRunning());
  EXPECT_FALSE(modem.IsConnected());

  const auto started = std::chrono::steady_clock::now();
  link.SetLinkActive(true, true);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  std::vector<std::string> dials;
  // Other commands are filtered out, so two equal entries mean two separate calls.
  for (const std::string& cmd : modem.GetCommands())
    if (cmd.rfind("ATD", 0) == 0) dials.push_back(cmd);
  EXPECT_EQ(dials, (std::vector<std::string>{"ATDT5550100", "ATDT5550100"}));
  EXPECT_TRUE(modem.IsConnected());

  link.SetLinkActive(false);
  EXPECT_FALSE(modemHost.handler.IsConnected());
  link.SetHost(&host);
}

TEST_F(LinkModemTest, ABusyLineEndsTheConnectionQuietly) {
  ZQModemSimOptions opt;
  opt.panelPath = sim.SlavePath();
  opt.dialResult = "BUSY";
  CZQModemSim modem(opt);
  modem.Start();
  theApp.GetProfile().WriteString("Link", "ModemPorts", modem.SlavePath());
  CModemHost modemHost;
  link.SetHost(&modemHost);
  sim.Start();
  link.SetLinkActive(true, true);
  // A busy line raises no exception here: the link just isn't running, and the reason stays in the
  // handler's outcome.
  EXPECT_FALSE(link.IsRunning());
  EXPECT_EQ(modemHost.handler.GetOutcomeId(), 3136);
  link.SetHost(&host);
}

}  // namespace
