// CZQLink against the simulated panel on a pseudo-terminal: connection and
// its refusals, configuration mode, structure transfer.
#include "link/ZQLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/ZQTimeStamp.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQTestNames.h"

namespace {

using LinkTest = CZQLinkSimTest;

TEST_F(LinkTest, ConnectReadsTheIdentityAndDisconnects) {
  Connect();
  EXPECT_EQ(link.GetVersNo(), 0x0201000C);
  EXPECT_EQ(link.GetProductType(), 1);  // ZQ-640
  EXPECT_EQ(link.GetSystemType(), 1);
  EXPECT_EQ(link.GetAccessLevel(), CZQLink::ACCESS_NONE);
  EXPECT_EQ(link.GetPasswordState(), 2);
  // Firmware V2.1.12 is the first version that connects without the question 840.
  EXPECT_FALSE(ZQTestPrompt().WasShown(840));
  link.SetLinkActive(false);
  EXPECT_EQ(link.GetLinkStatus(), LINK_OFFLINE);
  // Disconnecting wipes the identity, so values of the last panel can't be taken for those of the
  // next.
  EXPECT_EQ(link.GetVersNo(), -1);
  EXPECT_EQ(link.GetProductType(), 255);
  EXPECT_EQ(ZQErrorCode([&] { link.CheckLinkState(1); }), 100);
}

// Firmware gates: below V2.1.7 refused; V2.1.7 to V2.1.11 asks; newer does not.
struct FirmwareCase {
  // Major and minor take one byte each and the build the lower 16 bits: 0x0201000B is V2.1.11.
  uint32_t firmware;
  int answer;
  // 0 means that the connection succeeds.
  int error;
  bool asks;
};

// The firmware and the user's answer: "V0201000B_Yes".
std::string CaseName(const FirmwareCase& c) {
  // Test names have to be unique, and V2.1.11 occurs with both answers, so the answer is part of
  // the name.
  return "V" + ZQTestHex8(c.firmware) + (c.answer == ZQ_IDYES ? "_Yes" : "_No");
}
// gtest finds this by argument lookup, so it must stay in the namespace of FirmwareCase; without
// it a failure would print raw bytes.
void PrintTo(const FirmwareCase& c, std::ostream* os) { *os << CaseName(c); }

class LinkFirmwareTest : public CZQLinkSimTest, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(LinkFirmwareTest, GatesTheConnection) {
  const FirmwareCase c = GetParam();
  ZQPanelIdentity id = NoPassword();
  id.firmware = c.firmware;
  ZQLoadPanelIdentity(sim, id);
  sim.Start();
  // The answer is queued in every case, even where no question is expected; the check on 840 tells
  // whether it was asked for.
  ZQTestPrompt().Answer(c.answer);
  EXPECT_EQ(ZQErrorCode([&] { link.SetLinkActive(true); }), c.error);
  EXPECT_EQ(ZQTestPrompt().WasShown(840), c.asks);
  EXPECT_EQ(link.IsRunning(), c.error == 0);
  // A refusal is reported to the host exactly once, and a connection not at all.
  EXPECT_EQ(host.failedConnects, c.error == 0 ? 0 : 1);
}

// V2.1.11 connects on Yes and gives error 3 on No. V2.1.12 connects although the waiting answer is
// No, and V2.1.6 is refused with 126 although it is Yes, as neither asks.
INSTANTIATE_TEST_SUITE_P(Versions, LinkFirmwareTest,
                         ::testing::Values(FirmwareCase{0x0201000B, ZQ_IDYES, 0, true},
                                           FirmwareCase{0x0201000B, ZQ_IDNO, 3, true},
                                           FirmwareCase{0x0201000C, ZQ_IDNO, 0, false},
                                           FirmwareCase{0x02010006, ZQ_IDYES, 126, false}),
                         [](const auto& info) { return CaseName(info.param); });

TEST_F(LinkTest, ProductNotEnabledOrWithoutModelIsRefused) {
  ZQLoadPanelIdentity(sim, NoPassword());
  sim.Start();
  host.enabled = false;
  EXPECT_EQ(ZQErrorCode([&] { link.SetLinkActive(true); }), 118);
  EXPECT_FALSE(link.IsRunning());
  // Enabled again, so that the second refusal can only come from the model.
  host.enabled = true;
  host.model = 255;
  EXPECT_EQ(ZQErrorCode([&] { link.SetLinkActive(true); }), 118);
  EXPECT_FALSE(link.IsRunning());
  EXPECT_EQ(host.failedConnects, 2);
}

class LinkOldClockTest : public CZQLinkSimTest {
protected:
  LinkOldClockTest() : CZQLinkSimTest(Options()) {}
  // Static because it is called to build the base class, before this object's own part exists.
  static ZQPanelSimOptions Options() {
    CZQTimeStamp stamp;
    // Noon on the last day of 1998, twelve hours short of the first date accepted.
    stamp.SetTime(1998, 12, 31, 12, 0, 0);
    ZQPanelSimOptions o;
    o.clock = static_cast<uint32_t>(stamp.GetValue());
    return o;
  }
};

TEST_F(LinkOldClockTest, APanelDatedBefore1999IsRefused) {
  ZQLoadPanelIdentity(sim, NoPassword());
  sim.Start();
  EXPECT_EQ(ZQErrorCode([&] { link.SetLinkActive(true); }), 113);
  EXPECT_FALSE(link.IsRunning());
  EXPECT_EQ(host.failedConnects, 1);
}

TEST_F(LinkTest, AThousandEntriesMoveByteIdenticalBothWays) {
  sim.AddTable(0, 47, 10, 1000, 0);
  Connect();
  std::vector<uint8_t> data(10000);
  // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each block, so byte 256 is 1 where
  // byte 0 is 0. A packet stored at the wrong offset is more likely to show up.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + i / 256);
  link.SetConfigMode();
  ASSERT_EQ(link.GetLinkStatus(), LINK_CONFIG);
  const int before = sim.GetStats().blockRequests;
  link.SendData(0, 47, data.data(), 1000, 10, 1000, 0, nullptr);
  // One layout query, then 50 packets of 200 bytes.
  EXPECT_EQ(sim.GetStats().blockRequests - before, 51);
  auto table = sim.GetTable(0, 47);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->active, 1000);
  EXPECT_EQ(table->bytes, data);

  // The filler differs from the expected data, so bytes that never arrive are noticed.
  std::vector<uint8_t> back(10000, 0xEE);
  int count = 0;
  link.GetData(0, 47, back.data(), 1000, 10, count, 0, nullptr);
  EXPECT_EQ(count, 1000);
  EXPECT_EQ(back, data);
  link.ExitConfigMode(true);
  EXPECT_EQ(link.GetLinkStatus(), LINK_ONLINE);
  // Leaving with true keeps what was sent.
  EXPECT_EQ(sim.GetTable(0, 47)->bytes, data);
}

TEST_F(LinkTest, LayoutMismatchGives102AndTheCodeVersionIsReadAtAnySize) {
  sim.AddTable(0, 47, 10, 100, 30);
  ZQPanelIdentity id = NoPassword();
  id.codeVersionSize = 60;
  Connect(id);
  std::vector<uint8_t> buffer(2000);
  int count = 0;
  // The caller's structure has 12 bytes per entry and the panel's has 10. The sizes are compared
  // before any data is accepted.
  EXPECT_EQ(ZQErrorCode([&] { link.GetData(0, 47, buffer.data(), 100, 12, count, 0, nullptr); }), 102);
  link.SetConfigMode();
  EXPECT_EQ(ZQErrorCode([&] { link.SendData(0, 47, buffer.data(), 10, 12, 10, 0, nullptr); }), 102);
  // More entries than the panel holds.
  EXPECT_EQ(ZQErrorCode([&] { link.SendData(0, 47, buffer.data(), 101, 10, 101, 0, nullptr); }), 102);
  // An entry of 201 bytes can never travel.
  sim.AddTable(0, 48, 201, 2, 1);
  // Both sides agree on 201 bytes here; it is the packet limit of 200 that refuses the transfer.
  EXPECT_EQ(ZQErrorCode([&] { link.SendData(0, 48, buffer.data(), 1, 201, 1, 0, nullptr); }), 102);
  // The 60-byte code version arrives into a buffer of 67.
  EXPECT_EQ(link.GetVersNo(), 0x0201000C);
  std::vector<uint8_t> code(67, 0xEE);
  // Structure 32 is exempt from the size check: 60 bytes against 67 would give 102 for any table
  // above.
  link.GetData(0, 32, code.data(), 1, 67, count, 0, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(code[60], 0xEE);  // nothing past what the panel sent
}

// A read asks the layout of the CPU it reads from: a table that only CPU 2
// holds is read from it, and CPU 2's layout decides, not CPU 0's.
TEST_F(LinkTest, AReadAsksTheLayoutOfItsOwnCPU) {
  sim.AddTable(2, 47, 10, 100, 3);
  sim.AddTable(0, 48, 12, 100, 1);
  sim.AddTable(2, 48, 10, 100, 2);
  Connect();
  std::vector<uint8_t> buffer(2000);
  int count = -1;
  link.GetData(2, 47, buffer.data(), 100, 10, count, 0, nullptr);
  EXPECT_EQ(count, 3);
  link.GetData(2, 48, buffer.data(), 100, 10, count, 0, nullptr);
  EXPECT_EQ(count, 2);
  // 12 bytes would fit CPU 0's table 48, so the error shows that CPU 2 was asked.
  EXPECT_EQ(ZQErrorCode([&] { link.GetData(2, 48, buffer.data(), 100, 12, count, 0, nullptr); }), 102);
}

TEST_F(LinkTest, ALongCodeVersionNeverOverrunsAShortBuffer) {
  Connect();
  // The vector is longer than the 60 bytes named in the call, so an overrun would hit filler that
  // can be checked.
  std::vector<uint8_t> code(70, 0xEE);
  int count = 0;
  link.GetData(0, 32, code.data(), 1, 60, count, 0, nullptr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(code[59], 0x0C);  // the last byte of the firmware version
  EXPECT_EQ(code[60], 0xEE);
}

TEST_F(LinkTest, EmptyTableIsOneSetDataAndShortReadsStopEarly) {
  sim.AddTable(0, 47, 10, 100, 30);
  sim.AddTable(0, 49, 4, 500, 120);
  Connect();
  std::vector<uint8_t> buffer(2000);
  int count = -1;
  link.GetData(0, 47, buffer.data(), 100, 10, count, 0, nullptr);
  EXPECT_EQ(count, 30);
  link.GetData(0, 49, buffer.data(), 500, 4, count, 0, nullptr);
  EXPECT_EQ(count, 120);
  // Sending is refused outside configuration mode, even with nothing to send.
  EXPECT_EQ(ZQErrorCode([&] { link.SendData(0, 47, buffer.data(), 0, 10, 0, 0, nullptr); }), 101);
  link.SetConfigMode();
  const int before = sim.GetStats().blockRequests;
  link.SendData(0, 47, buffer.data(), 0, 10, 0, 0, nullptr);
  // The layout query plus one block without entries; that block is needed, as it is what takes the
  // active count from 30 to 0.
  EXPECT_EQ(sim.GetStats().blockRequests - before, 2);
  EXPECT_EQ(sim.GetTable(0, 47)->active, 0);
}

// A packet carries as many whole entries as fit in 200 bytes: an entry of
// 200 bytes travels alone, one of 101 bytes too, 100 bytes two at a time.
TEST_F(LinkTest, PacketsCarryTheWholeEntriesThatFitIn200Bytes) {
  struct Case {
    uint8_t cfgId;
    int entrySize, entries, packets;
  };
  // Two entries of 101 bytes would need 202, so each travels alone. Five of 100 go as 2 + 2 + 1,
  // and 401 of one byte as 200 + 200 + 1.
  const Case cases[] = {{47, 200, 3, 3}, {48, 101, 3, 3}, {49, 100, 5, 3}, {50, 1, 401, 3}};
  for (const Case& c : cases) sim.AddTable(0, c.cfgId, static_cast<uint16_t>(c.entrySize), 500, 0);
  Connect();
  link.SetConfigMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entrySize);
    std::vector<uint8_t> data(static_cast<size_t>(c.entrySize * c.entries));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13 + i / 200);
    int before = sim.GetStats().blockRequests;
    link.SendData(0, c.cfgId, data.data(), c.entries, c.entrySize, c.entries, 0, nullptr);
    EXPECT_EQ(sim.GetStats().blockRequests - before, 1 + c.packets);  // the layout query, then the packets
    const auto table = sim.GetTable(0, c.cfgId);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->active, c.entries);
    // Compares only what was sent, since the table has room for 500 entries.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), table->bytes.begin()));

    // One byte longer than the data, as a guard against writing past the end.
    std::vector<uint8_t> back(data.size() + 1, 0xEE);
    int count = -1;
    before = sim.GetStats().blockRequests;
    link.GetData(0, c.cfgId, back.data(), c.entries, c.entrySize, count, 0, nullptr);
    EXPECT_EQ(count, c.entries);
    // A read costs the same as a write: having all the entries asked for, it sends no further
    // request to find the end.
    EXPECT_EQ(sim.GetStats().blockRequests - before, 1 + c.packets);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_EQ(back.back(), 0xEE);
  }
  link.ExitConfigMode(false);
}

TEST_F(LinkTest, DisconnectingInConfigurationModeDiscards) {
  sim.AddTable(0, 47, 10, 100, 30);
  Connect();
  // A copy taken before the change, to compare with after the disconnect.
  const auto old = sim.GetTable(0, 47)->bytes;
  link.SetConfigMode();
  std::vector<uint8_t> data(1000, 0x42);
  link.SendData(0, 47, data.data(), 100, 10, 100, 0, nullptr);
  link.SetLinkActive(false);
  // Request 2 discards the configuration, so bytes and active count return to their state before
  // SetConfigMode.
  EXPECT_EQ(sim.GetStats().lastCfgRequest, 2);
  EXPECT_EQ(sim.GetTable(0, 47)->bytes, old);
  EXPECT_EQ(sim.GetTable(0, 47)->active, 30);
}

TEST_F(LinkTest, PanelClockGoesOutInTheNextQueryReply) {
  Connect();
  CZQTimeStamp t;
  t.SetTime(2026, 5, 4, 3, 2, 1);
  link.SetPanelTime(t);
  // The new time waits for the panel's next query, so the test has to wait as well instead of
  // checking at once.
  EXPECT_TRUE(sim.WaitFor([&](const auto& s) { return s.lastTimeChange == t.GetValue(); }, 8000));
}

// A command that fails takes the link off line; connecting again brings it
// back at once, whether the worker is still waiting for the panel or has
// ended, and the next read succeeds.
TEST_F(LinkTest, ConnectingAfterAFailedCommandBringsTheLinkBack) {
  sim.AddTable(0, 47, 10, 100, 30);
  const struct {
    const char* what;
    // Each case breaks the panel and then repairs it. The refusal needs no repair, as it is set
    // for one block only.
    std::function<void(CZQPanelSim&)> damage, mend;
  } cases[] = {
      {"the panel refuses a block", [](CZQPanelSim& s) { s.FailBlocks(1); }, [](CZQPanelSim&) {}},
      {"the panel falls silent", [](CZQPanelSim& s) { s.SetSilent(true); },
       [](CZQPanelSim& s) { s.SetSilent(false); }},
  };
  Connect();
  std::vector<uint8_t> back(1000);
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage(sim);
    // Only a failure is required, as the two kinds of damage need not give the same code.
    EXPECT_NE(ZQErrorCode([&] { link.GetData(0, 47, back.data(), 100, 10, count, 0, nullptr); }), 0);
    EXPECT_FALSE(link.IsConnected());
    c.mend(sim);
    // Called without disconnecting first: activating alone must recover a link that has failed.
    link.SetLinkActive(true);
    ASSERT_EQ(link.GetLinkStatus(), LINK_ONLINE);
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(link.GetVersNo(), 0x0201000C);
    link.GetData(0, 47, back.data(), 100, 10, count, 0, nullptr);
    EXPECT_EQ(count, 30);
    // 30 entries of 10 bytes make 300; the rest of the buffer was not filled by this read.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 300, sim.GetTable(0, 47)->bytes.begin()));
  }
}

}  // namespace
