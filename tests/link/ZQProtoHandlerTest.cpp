// The protocol handler and its worker against the simulated panel on a real
// pseudo-terminal, with short time-outs.
#include "link/ZQProtoHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "link/ZQMsgData.h"
#include "link/ZQMsgSystem.h"
#include "tests/support/ZQPanelSim.h"

namespace {

using namespace std::chrono_literals;

// The tests lean on how these values relate. A held command must outlast the checks made
// meanwhile, and the 1000 ms bound in SecondCallerGetsBusy proves something just because cmdWait
// is longer.
ZQLinkTimeouts ShortTimeouts() {
  ZQLinkTimeouts t;
  t.detect = {100, 100, 100};  // as the program's: a pause of the panel's search shorter than this is no gap
  t.normal = {300, 100, 300};
  t.modem = {400, 100, 400};
  t.leaveSaving = {2000, 2000, 2000};
  t.detectSettle = 40;
  t.cmdWait = t.cmdWaitLogging = 1500;
  t.startWait = t.startWaitModem = t.startWaitLogging = 3000;
  return t;
}

// Records links that dropped while idle.
class DropRecorder : public IZQLinkEvents {
public:
  // Runs on the handler's worker thread while the test thread reads the codes, hence the lock.
  void OnLinkDropped(const CZQError& error) override {
    std::lock_guard<std::mutex> lock(m_lock);
    m_codes.push_back(error.GetCode());
  }
  // Returns a copy taken under the lock, so the caller can compare it while the worker may still
  // add to the list.
  std::vector<int> Codes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_codes;
  }

private:
  mutable std::mutex m_lock;
  std::vector<int> m_codes;
};

// Polls every 2 ms. The condition is tested before the clock, so one that already holds succeeds
// whatever the limit.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit = 3000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// An empty string means that no CZQError was thrown.
std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const CZQError& e) {
    return e.GetErrorMessage();
  }
  return std::string();
}

int ErrorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const CZQError& e) {
    return e.GetCode();
  }
  return 0;
}

class HandlerTest : public ::testing::Test {
protected:
  explicit HandlerTest(const ZQPanelSimOptions& options = {}) : sim(options) {
    // Structure 47 on node 0, with entries of 10 bytes and room for 100, is the table that most
    // tests here read or write; byte positions in them are entry numbers times 10.
    sim.AddTable(0, 47, 10, 100, 30);
    handler.SetTimeoutSets(ShortTimeouts());
    handler.SetLinkEvents(&drops);
  }
  void TearDown() override {
    if (handler.IsRunning()) {
      // A test may end with the panel still silent; it is made to answer again before the worker
      // is stopped.
      sim.SetSilent(false);
      try {
        handler.Stop(true);
      } catch (const CZQError&) {
      }
    }
    sim.Stop();
    EXPECT_TRUE(sim.GetStats().errors.empty()) << sim.GetStats().errors.front();
  }
  void Connect() {
    sim.Start();
    handler.StartUp(sim.SlavePath());
    ASSERT_EQ(handler.GetStatus(), LINK_ONLINE);
  }
  // SendCmd blocks until the reply is in, so the layout can be read right after it. A failed
  // command throws from here, which tests use with ErrorCode.
  CZQDataLayout Layout(uint8_t cfg) {
    CZQMsgGetDataInfo info(0, cfg);
    handler.SendCmd(LINKCMD_SEND_MSG, info);
    return info.GetLayout();
  }

  CZQPanelSim sim;
  CZQProtoHandler handler;
  // Destroyed before the handler that holds its address, so TearDown has to end the worker before
  // the members go.
  DropRecorder drops;
};

TEST_F(HandlerTest, StartUpReachesOnlineAndStopEndsQuietly) {
  Connect();
  // The handler and the simulated panel reach the online state at different moments, so the
  // panel's side is waited for separately.
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.online; }, 15000));
  const auto st = sim.GetStats();
  ASSERT_EQ(st.programInfo.size(), 181u);
  EXPECT_EQ(st.programInfo[1], 31);
  EXPECT_EQ(st.programInfo[2], 32);
  termios tio{};
  ASSERT_TRUE(sim.GetLineSettings(tio));
  EXPECT_EQ(cfgetospeed(&tio), B19200);
  // Eight data bits, no parity, one stop bit, and neither line editing nor flow control: records
  // are binary, and a terminal that acted on certain byte values would alter them.
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

  const CZQDataLayout layout = Layout(47);
  EXPECT_EQ(layout.cfgId, 47);
  EXPECT_EQ(layout.entrySize, 10);
  EXPECT_EQ(layout.maxEntries, 100);
  EXPECT_GT(handler.GetStatistics().msgsSent, 4u);

  handler.Stop(true);
  EXPECT_FALSE(handler.IsRunning());
  EXPECT_EQ(handler.GetStatus(), LINK_OFFLINE);
  EXPECT_EQ(handler.GetStatistics().lastOfflineCode, OFFLINE_PORT_CLOSED);
  // A stop that was asked for is not reported as a drop.
  EXPECT_TRUE(drops.Codes().empty());
  EXPECT_EQ(ErrorCode([&] { Layout(47); }), 100);
}

TEST_F(HandlerTest, StartsAgainAfterStop) {
  Connect();
  handler.Stop(true);
  sim.SetSilent(true);  // the panel notices the program has gone ...
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return !s.online; }, 15000));
  sim.SetSilent(false);  // ... and searches again
  handler.StartUp(sim.SlavePath());
  EXPECT_EQ(handler.GetStatus(), LINK_ONLINE);
  EXPECT_EQ(Layout(47).entrySize, 10);
}

TEST_F(HandlerTest, TableRoundTripAndShortRead) {
  Connect();
  std::vector<uint8_t> out(200);
  // Steps of 3 modulo 256 give 200 different values, so a lost, doubled or shifted byte cannot go
  // unnoticed.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 3 + 0x1B);  // many ESC bytes
  const CZQDataLayout layout = Layout(47);
  // Writes 20 entries from entry 20 on and declares 40 in use. At 10 bytes an entry they fill
  // bytes 200 to 399 of the table.
  CZQMsgSetData set(0, 47, 20, 20, out.data(), 40, layout);
  EXPECT_TRUE(handler.SendCmd(LINKCMD_SEND_MSG, set));
  const auto table = sim.GetTable(0, 47);
  ASSERT_TRUE(table);
  EXPECT_EQ(std::vector<uint8_t>(table->bytes.begin() + 200, table->bytes.begin() + 400), out);
  EXPECT_EQ(table->active, 40);

  std::vector<uint8_t> in(200, 0xEE);
  uint16_t count = 0;
  CZQMsgGetData get(0, 47, 20, 20, &count, in.data(), layout);
  EXPECT_TRUE(handler.SendCmd(LINKCMD_SEND_MSG, get));
  EXPECT_EQ(count, 20);
  EXPECT_EQ(in, out);

  // Only 5 entries are in use past entry 35: the panel sends what it has.
  std::fill(in.begin(), in.end(), 0xEE);
  CZQMsgGetData tail(0, 47, 35, 20, &count, in.data(), layout);
  handler.SendCmd(LINKCMD_SEND_MSG, tail);
  EXPECT_EQ(count, 5);
  // Entries 35 to 39 take 50 bytes, so index 50 is the first that the short reply must leave
  // alone.
  EXPECT_EQ(in[50], 0xEE);

  // From past the end of the table: an empty reply.
  CZQMsgGetData past(0, 47, 150, 20, &count, in.data(), layout);
  EXPECT_TRUE(handler.SendCmd(LINKCMD_SEND_MSG, past));
  EXPECT_EQ(count, 0);
}

TEST_F(HandlerTest, SetTimeGoesOutWithTheNextQuery) {
  Connect();
  EXPECT_TRUE(handler.SendCmd(LINKCMD_SET_TIME, 0x2C000000));
  // Waits for the panel to see the change, as a successful SendCmd alone does not show that it
  // arrived.
  EXPECT_TRUE(sim.WaitFor([](const auto& s) { return s.lastTimeChange == 0x2C000000; }, 15000));
  EXPECT_EQ(handler.GetStatus(), LINK_ONLINE);
}

TEST_F(HandlerTest, ConfigurationModeEnterAndLeave) {
  Connect();
  handler.RequestConfig(CFGREQ_ENTER);
  EXPECT_EQ(handler.GetStatus(), LINK_CONFIG);
  EXPECT_EQ(sim.GetStats().mode, 2);
  handler.RequestConfig(CFGREQ_LEAVE_SAVE);
  EXPECT_EQ(handler.GetStatus(), LINK_ONLINE);
  EXPECT_EQ(handler.GetRxTimeout(), ShortTimeouts().normal.rx) << "the leave-saving time-outs end with it";
  handler.RequestConfig(CFGREQ_ENTER);
  handler.RequestConfig(CFGREQ_LEAVE_DISCARD);
  EXPECT_EQ(handler.GetStatus(), LINK_ONLINE);
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  // Enter, leave saving, enter again and leave discarding make four, so no request was sent twice.
  EXPECT_EQ(sim.GetStats().cfgRequests, 4);
}

TEST_F(HandlerTest, EnterRequestFailsWhenThePanelGoesToNormalMode) {
  Connect();
  handler.RequestConfig(CFGREQ_ENTER);
  sim.IgnoreCfgRequests(true);
  auto pending = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.RequestConfig(CFGREQ_ENTER); }); });
  // The first, answered request counts as 1; at 2 the pending one has reached the panel, and the
  // mode change cannot come too early.
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.cfgRequests == 2; }, 15000));
  sim.SetMode(1);
  EXPECT_EQ(pending.get(), 104);
}

TEST_F(HandlerTest, ConfigurationRequestFailsWhenThePanelGoesOffline) {
  Connect();
  sim.IgnoreCfgRequests(true);
  auto pending = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.RequestConfig(CFGREQ_ENTER); }); });
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.cfgRequests == 1; }, 15000));
  sim.Resync();  // SYNC: the panel is offline until its time stamp
  // The loss of the panel ends the request with 104. Running out of time would give 105, as in
  // SystemMessageWhileOneIsPendingFails.
  EXPECT_EQ(pending.get(), 104);
  sim.IgnoreCfgRequests(false);
  ASSERT_TRUE(WaitUntil([&] { return handler.GetStatus() == LINK_ONLINE; }));
  handler.RequestConfig(CFGREQ_ENTER);
  EXPECT_EQ(handler.GetStatus(), LINK_CONFIG);
}

TEST_F(HandlerTest, CancelledLeaveSavingRestoresTimeouts) {
  Connect();
  handler.RequestConfig(CFGREQ_ENTER);
  sim.IgnoreCfgRequests(true);
  EXPECT_EQ(ErrorText([&] { handler.RequestConfig(CFGREQ_LEAVE_SAVE); }),
            "Error communicating with panel: Command timeout\n\nCommand code = 4");
  // Leaving with saving switches to longer time-outs. They must be put back on failure too, or
  // later losses of the panel would be noticed late.
  EXPECT_EQ(handler.GetRxTimeout(), ShortTimeouts().normal.rx);
  EXPECT_EQ(handler.GetStatus(), LINK_CONFIG);
}

TEST_F(HandlerTest, SecondCallerGetsBusy) {
  Connect();
  sim.HoldBlocks(true);
  CZQMsgGetDataInfo info(0, 47);
  // The future is declared after info and waits for the call when destroyed, so info outlives the
  // command even if an ASSERT ends the test early.
  auto first = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_MSG, info); }); });
  ASSERT_TRUE(WaitUntil([&] { return handler.GetStatus() == LINK_BUSY; }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorCode([&] { handler.SendCmd(LINKCMD_SET_TIME, 1); }), 103);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms) << "at once, not after the command wait";
  EXPECT_EQ(ErrorText([&] { handler.Stop(true); }),
            "Error communicating with panel: Link is Busy.\n\nCommand code = 3");
  // Has to come before the first command's own wait of 1500 ms is over, or that command would end
  // with 105 instead of 0.
  sim.HoldBlocks(false);
  EXPECT_EQ(first.get(), 0);
  EXPECT_EQ(info.GetLayout().entrySize, 10);
}

TEST_F(HandlerTest, BlockFailureFailsTheCommandAndTheLinkRecovers) {
  Connect();
  sim.FailBlocks(1);
  EXPECT_EQ(ErrorCode([&] { Layout(47); }), 104);
  // The failure takes the link offline; the panel synchronises again.
  ASSERT_TRUE(WaitUntil([&] { return handler.GetStatus() == LINK_ONLINE && sim.GetStats().starts == 2; }));
  EXPECT_EQ(Layout(47).entrySize, 10);
  EXPECT_EQ(ErrorCode([&] { Layout(99); }), 104) << "a structure the panel does not have";
}

TEST_F(HandlerTest, LostAckAndBadChecksumAreRecovered) {
  Connect();
  sim.LoseAcks(1);
  EXPECT_EQ(Layout(47).entrySize, 10);
  EXPECT_GE(sim.GetStats().acksRecovered, 1);
  // Damaged commands are repaired by repetition within the running session, which the unchanged
  // start count below confirms.
  sim.CorruptCommands(2);
  EXPECT_EQ(Layout(47).maxEntries, 100);
  EXPECT_GE(handler.GetStatistics().checksumErrors, 1);
  EXPECT_EQ(sim.GetStats().starts, 1) << "recovered without a new start";
}

TEST_F(HandlerTest, SystemMessageWhileOneIsPendingFails) {
  Connect();
  sim.SetQueries(false);  // only polls: nothing pending goes out
  const int cycles = sim.GetStats().cycles;
  // Two further cycles make sure that a query already under way when queries were switched off has
  // passed.
  ASSERT_TRUE(sim.WaitFor([&](const auto& s) { return s.cycles >= cycles + 2; }, 15000));
  CZQMsgExec first(1, 0x1000, 0);
  // The caller gives up with 105, but the message keeps its place as the pending one. That is why
  // the second is turned down with 104 rather than timing out as well.
  EXPECT_EQ(ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_SYSMSG, first); }), 105);
  CZQMsgExec second(2, 0x1000, 0);
  EXPECT_EQ(ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_SYSMSG, second); }), 104);
  sim.SetQueries(true);
}

TEST_F(HandlerTest, SystemMessageCompletesWhenSent) {
  Connect();
  CZQMsgMemSet memset(0, 0x8000, 4, 0x5A);
  EXPECT_TRUE(handler.SendCmd(LINKCMD_SEND_SYSMSG, memset));
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return !s.systemRecords.empty(); }, 15000));
  // Four bytes from 0x8000 end at 0x8003, so this checks the last byte of the fill.
  EXPECT_EQ(sim.ReadMemory(0, 0x8003), 0x5A);
}

TEST_F(HandlerTest, LateReplyNeverReachesAnAbandonedMessage) {
  Connect();
  const CZQDataLayout layout = Layout(47);
  sim.HoldBlocks(true);
  std::vector<uint8_t> a(50, 0xEE);
  uint16_t countA = 0;
  {
    // The inner scope destroys the message while the panel still owes its reply. A late reply must
    // not be written through it into a or countA.
    CZQMsgGetData get(0, 47, 0, 5, &countA, a.data(), layout);
    EXPECT_EQ(ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_MSG, get); }), 105);
  }
  // The next request of the same kind; the panel answers the old one first.
  std::vector<uint8_t> b(50, 0xEE);
  uint16_t countB = 0;
  CZQMsgGetData get(0, 47, 10, 5, &countB, b.data(), layout);
  auto next = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_MSG, get); }); });
  // The layout query, the abandoned read and the new read make three; releasing the blocks earlier
  // would not put the old reply ahead of a waiting request.
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.blockRequests == 3; }, 15000));
  sim.HoldBlocks(false);
  EXPECT_EQ(next.get(), 0);
  const auto table = sim.GetTable(0, 47);
  // Entries 10 to 14 are bytes 100 to 149; the abandoned read would have brought bytes 0 to 49.
  EXPECT_EQ(b, std::vector<uint8_t>(table->bytes.begin() + 100, table->bytes.begin() + 150));
  EXPECT_EQ(countA, 0);
  EXPECT_EQ(a, std::vector<uint8_t>(50, 0xEE));
}

TEST_F(HandlerTest, PanelFallingSilentWhileIdleIsReported) {
  Connect();
  sim.SetSilent(true);
  // The worker reports the drop as it ends, after it has stopped running.
  ASSERT_TRUE(WaitUntil([&] { return !handler.IsRunning() && !drops.Codes().empty(); }));
  EXPECT_EQ(handler.GetStatus(), LINK_OFFLINE);
  // With no command waiting, there is no caller to throw to, so the error goes to the event sink,
  // once.
  EXPECT_EQ(drops.Codes(), std::vector<int>{110});
  EXPECT_EQ(handler.GetStatistics().lastOfflineCode, OFFLINE_PORT_CLOSED);
  handler.Stop(true);  // nothing left to stop
}

TEST_F(HandlerTest, PanelFallingSilentDuringACommandFailsIt) {
  Connect();
  sim.HoldBlocks(true);
  CZQMsgGetDataInfo info(0, 47);
  auto call = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.SendCmd(LINKCMD_SEND_MSG, info); }); });
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.blockRequests == 1; }, 15000));
  sim.SetSilent(true);
  EXPECT_EQ(call.get(), 110);
  EXPECT_TRUE(drops.Codes().empty()) << "the caller got the error";
}

// A comms log whose end holds the worker while it closes the port, so that
// a command can be handed over in that moment.
class HeldEndLog : public IZQCommsLog {
public:
  bool IsLogging() const override { return false; }
  bool IsOpen() const override { return false; }
  void AddRecord(uint16_t, const void*, size_t) override {}
  // Runs on the worker and waits without a limit, so a test that installs this log must call
  // Release or the worker cannot end.
  void EndLog() override {
    std::unique_lock<std::mutex> lock(m_lock);
    m_bEntered = true;
    m_wake.notify_all();
    m_wake.wait(lock, [&] { return m_bReleased; });
  }
  void ResumeLog() override {}
  // Limited to 5 seconds, so a worker that does not get to closing the port fails the test instead
  // of hanging it.
  bool WaitEntered() {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_wake.wait_for(lock, 5s, [&] { return m_bEntered; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bReleased = true;
    m_wake.notify_all();
  }

private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_bEntered = false;
  bool m_bReleased = false;
};

TEST_F(HandlerTest, ACommandHandedOverWhileTheFailedWorkerClosesThePortFails) {
  struct Row {
    const char* name;
    std::function<void(CZQProtoHandler&)> command;
  };
  const Row rows[] = {
      {"blocking request", [](CZQProtoHandler& h) {
         CZQMsgGetDataInfo info(0, 47);
         h.SendCmd(LINKCMD_SEND_MSG, info);
       }},
      {"clock", [](CZQProtoHandler& h) { h.SendCmd(LINKCMD_SET_TIME, 1); }},
  };
  sim.Start();
  // The panel is started once and serves both rows; the handler is started anew for each, after
  // the panel has been woken at the end of the row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeldEndLog log;
    handler.SetCommsLog(&log);
    handler.StartUp(sim.SlavePath());
    ASSERT_EQ(handler.GetStatus(), LINK_ONLINE);
    sim.SetSilent(true);
    // The worker has timed out and is closing the port.
    ASSERT_TRUE(log.WaitEntered());
    auto call = std::async(std::launch::async, [&] { return ErrorCode([&] { row.command(handler); }); });
    // Gives the other thread time to hand its command over while the worker is held. The result is
    // not checked, as the wait is meant to run out.
    call.wait_for(200ms);
    log.Release();
    EXPECT_EQ(call.get(), 110) << "a command that never ran is never a success";
    ASSERT_TRUE(WaitUntil([&] { return !handler.IsRunning(); }));
    handler.Stop(true);
    // The log lives for one pass of the loop, so the handler must let go of it before it is
    // destroyed.
    handler.SetCommsLog(nullptr);
    // A drop would be reported from the worker's thread, so a wrong report gets a moment to arrive
    // before the check.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(drops.Codes().empty()) << "the caller was told; the drop is not told again";
    sim.SetSilent(false);
  }
}

TEST_F(HandlerTest, StopOnASilentLineEndsQuietly) {
  Connect();
  sim.SetSilent(true);
  EXPECT_NO_THROW(handler.Stop(true));
  EXPECT_FALSE(handler.IsRunning());
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(drops.Codes().empty());
}

TEST_F(HandlerTest, StopAfterSilenceServesThePanelUntilItFallsSilent) {
  Connect();
  // With false, Stop blocks until the panel falls silent, so it runs on a thread of its own while
  // the test plays the panel's part.
  auto stop = std::async(std::launch::async, [&] { return ErrorCode([&] { handler.Stop(false); }); });
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(handler.IsRunning());
  const uint32_t sent = handler.GetStatistics().msgsSent;
  sim.Resync();  // the panel restarts: the worker goes on serving it
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.starts == 2; }, 15000));
  // The count grows across the restart, which shows that the worker still answers and does not
  // just wait for its end.
  EXPECT_GT(handler.GetStatistics().msgsSent, sent);
  sim.SetSilent(true);
  EXPECT_EQ(stop.get(), 0);
  EXPECT_FALSE(handler.IsRunning());
  EXPECT_TRUE(drops.Codes().empty());
}

TEST_F(HandlerTest, SilentPanelGives110) {
  sim.SetSilent(true);
  sim.Start();
  EXPECT_EQ(ErrorCode([&] { handler.StartUp(sim.SlavePath()); }), 110);
  EXPECT_FALSE(handler.IsRunning());
  EXPECT_TRUE(drops.Codes().empty()) << "StartUp reported it";
}

TEST_F(HandlerTest, MissingPortGives52) {
  EXPECT_EQ(ErrorCode([&] { handler.StartUp("/nonexistent/tty"); }), 52);
  EXPECT_FALSE(handler.IsRunning());
  // No worker is left after the failed start, so a command is refused with 100 at once.
  EXPECT_EQ(ErrorCode([&] { handler.SendCmd(LINKCMD_SET_TIME, 1); }), 100);
}

TEST_F(HandlerTest, StatisticsText) {
  Connect();
  const std::string text = handler.GetStatisticsText();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("Messages sent: \t", 0), 0u);
  EXPECT_NE(text.find("\nComms down cnt: \t1\nlast offline trb: \t5\n"), std::string::npos) << text;
}

TEST_F(HandlerTest, ModemHandleIsAdoptedAndLeftOpen) {
  const int fd = ::open(sim.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  handler.SetModemHandle(fd);
  sim.Start();
  // An empty port name goes with the handle set above: the link runs on that descriptor and uses
  // the modem time-outs.
  handler.StartUp("");
  EXPECT_EQ(handler.GetStatus(), LINK_ONLINE);
  EXPECT_EQ(handler.GetRxTimeout(), ShortTimeouts().modem.rx);
  handler.Stop(true);
  EXPECT_FALSE(handler.HasModemHandle()) << "the mark goes with the port";
  // On a closed descriptor fcntl would return -1, so getting the flag back proves that Stop left
  // it open.
  EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC) << "the modem's owner closes it";
  ::close(fd);
}

TEST_F(HandlerTest, BusyPanelAnswersLater) {
  Connect();
  sim.SetBusy(6);
  EXPECT_EQ(Layout(47).entrySize, 10);
  EXPECT_TRUE(sim.WaitFor([](const auto& s) { return s.blockReplies == 1; }, 15000));
}

// The serial layer alone, for baud-rate detection.
class DetectProto : public CZQProto4 {
  // Nothing to do, as no blocking command is sent here.
  void OnBlockingDone(bool) override {}
};

TEST(BaudDetection, FindsThePanelPollingOrGivesUp) {
  CZQPanelSim sim;
  DetectProto proto;
  proto.SetTimeoutSets(ShortTimeouts());
  sim.Start();
  proto.OpenPort(sim.SlavePath());
  EXPECT_EQ(proto.DetectBaudRate(), 19200);
  // Detection works with its own time-outs and must put the normal ones back when it is done.
  EXPECT_EQ(proto.GetRxTimeout(), ShortTimeouts().normal.rx);
  sim.SetSilent(true);
  EXPECT_EQ(proto.DetectBaudRate(), -1);
  // A failed search leaves the last good rate in place, in the object as well as on the line, and
  // not the last rate tried.
  EXPECT_EQ(proto.GetBaudRate(), 19200);
  termios tio{};
  ASSERT_TRUE(sim.GetLineSettings(tio));
  EXPECT_EQ(cfgetospeed(&tio), B19200);
  proto.ClosePort();
  sim.Stop();
}

class ConfigModeStart : public HandlerTest {
protected:
  // Static because it is called to build the base class argument, before any part of the fixture
  // exists.
  static ZQPanelSimOptions Options() {
    ZQPanelSimOptions o;
    o.startMode = 2;
    return o;
  }
  ConfigModeStart() : HandlerTest(Options()) {}
};

TEST_F(ConfigModeStart, PanelInConfigurationModeGives106) {
  sim.Start();
  EXPECT_EQ(ErrorCode([&] { handler.StartUp(sim.SlavePath()); }), 106);
  // This error does not end the worker: the link stays up in configuration mode, and the caller
  // has to stop it.
  EXPECT_TRUE(handler.IsRunning());
  EXPECT_EQ(handler.GetStatus(), LINK_CONFIG);
  handler.Stop(true);
  EXPECT_FALSE(handler.IsRunning());
}

class ShortChecksumPanel : public HandlerTest {
protected:
  static ZQPanelSimOptions Options() {
    ZQPanelSimOptions o;
    // With this version the link uses short checksums in both directions.
    o.cpuVersion = 0x00020001;
    return o;
  }
  ShortChecksumPanel() : HandlerTest(Options()) {}
};

TEST_F(ShortChecksumPanel, WorksWithShortChecksums) {
  Connect();
  EXPECT_FALSE(handler.IsTxLong());
  EXPECT_FALSE(handler.IsRxLong());
  EXPECT_EQ(Layout(47).entrySize, 10);
}

class ExternalBusPanel : public HandlerTest {
protected:
  static ZQPanelSimOptions Options() {
    ZQPanelSimOptions o;
    o.programNode = 63;
    return o;
  }
  ExternalBusPanel() : HandlerTest(Options()) {}
};

TEST_F(ExternalBusPanel, RunsAt9600AsNode63) {
  // Must come before Connect, because the setting decides the line speed and the node address and
  // is refused once the link is up.
  handler.SetExternalBus(true);
  Connect();
  termios tio{};
  ASSERT_TRUE(sim.GetLineSettings(tio));
  EXPECT_EQ(cfgetospeed(&tio), B9600);
  EXPECT_EQ(sim.GetStats().programInfo[1], 63);
  handler.SetExternalBus(false);  // refused while connected
  EXPECT_EQ(handler.GetNodeAddr(), 63);
}

}  // namespace
