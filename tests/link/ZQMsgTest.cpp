/*
 * Builds link messages by hand, with no panel or port, and checks both directions of their coding.
 * For sending, a table of factories yields one message per row, and its record is compared with
 * literal bytes. For receiving, the tests write a reply straight into a message's receive buffer,
 * call OnReceived where the byte count matters, and then read the decoded values. Messages that
 * the panel sends by itself are built from a filled record instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/ZQMsgData.h"
#include "tests/support/ZQTestNames.h"
#include "link/ZQMsgLog.h"
#include "link/ZQMsgMemory.h"
#include "link/ZQMsgRecords.h"
#include "link/ZQMsgSystem.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Rec(const CZQMsg& m) { return Bytes(m.GetRecord().begin(), m.GetRecord().end()); }

// A record of 20 bytes: the given bytes from byte 4 on, zeros elsewhere.
Bytes Expect(const Bytes& from4) {
  // The copy starts at byte 4 and is not bounded, so from4 may hold at most 16 bytes.
  Bytes r(20, 0);
  std::copy(from4.begin(), from4.end(), r.begin() + 4);
  return r;
}

struct RecordCase {
  const char* name;
  // A factory rather than a finished message, so the message is built while its own test runs and
  // not during static initialisation.
  std::function<std::unique_ptr<CZQMsg>()> make;
  Bytes record;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

const uint8_t kData[8] = {1, 2, 3, 4, 5, 6, 7, 8};
uint8_t g_buffer[64];
uint16_t g_count;

CZQDataLayout Layout(uint16_t entrySize) {
  CZQDataLayout l;
  l.entrySize = entrySize;
  return l;
}

// Every record byte, including the bytes that carried bookkeeping in the
// past: they go out as zero.
const RecordCase kRecords[] = {
    {"CfgRequest", [] { return std::make_unique<CZQMsgCfgRequest>(1); }, Expect({0x13, 1})},
    {"MemSet", [] { return std::make_unique<CZQMsgMemSet>(2, 0x000E3000, 0x100, 0xFF); },
     Expect({0x21, 2, 0x00, 0x0E, 0x30, 0x00, 0, 0, 0x01, 0x00, 0xFF})},
    {"WipeFlash", [] { return std::make_unique<CZQMsgWipeFlash>(3, 0x00040000); },
     Expect({0x22, 3, 0x00, 0x04, 0x00, 0x00})},
    {"Exec", [] { return std::make_unique<CZQMsgExec>(4, 0x12345678, 0x000E); },
     Expect({0x23, 4, 0x12, 0x34, 0x56, 0x78, 0x00, 0x0E})},
    {"SetData", [] { return std::make_unique<CZQMsgSetData>(0, 47, 300, 4, kData, 1000, Layout(2)); },
     Expect({0x80, 0, 47, 0x01, 0x2C, 0x00, 0x04, 0, 0, 0, 0, 0x03, 0xE8})},
    {"GetData", [] { return std::make_unique<CZQMsgGetData>(5, 33, 2, 3, &g_count, g_buffer, Layout(10)); },
     Expect({0x81, 5, 33, 0x00, 0x02, 0x00, 0x03})},
    {"GetDataInfo", [] { return std::make_unique<CZQMsgGetDataInfo>(6, 214); }, Expect({0x82, 6, 214})},
    {"WriteMem", [] { return std::make_unique<CZQMsgWriteMem>(1, 0x00080000, kData, 8); },
     Expect({0x85, 1, 0x00, 0x08, 0x00, 0x00, 0, 0, 0, 0, 0x00, 0x08})},
    {"WriteFlash", [] { return std::make_unique<CZQMsgWriteFlash>(1, 0x00020001, kData, 7); },
     Expect({0x86, 1, 0x00, 0x02, 0x00, 0x01, 0, 0, 0, 0, 0x00, 0x07})},
    {"ReadMem", [] { return std::make_unique<CZQMsgReadMem>(1, 0x10, g_buffer, 16); },
     Expect({0x87, 1, 0, 0, 0, 0x10, 0, 0, 0, 0, 0x00, 0x10})},
    {"InitLog", [] { return std::make_unique<CZQMsgInitLog>(0, 2); }, Expect({0x88, 0, 2})},
    {"SeekLog", [] { return std::make_unique<CZQMsgSeekLog>(0, 1, 0x0102); }, Expect({0x8A, 0, 1, 0x01, 0x02})},
    {"GetLogTxt", [] { return std::make_unique<CZQMsgGetLogTxt>(0, 1, 1, 1); }, Expect({0x89, 0, 1, 1, 1})},
};

class RecordTest : public ::testing::TestWithParam<RecordCase> {};

// Numbers are expected high byte first. In the SetData row offset 300 becomes 0x01, 0x2C and the
// total of 1000 becomes 0x03, 0xE8.
TEST_P(RecordTest, GoldenBytes) { EXPECT_EQ(Rec(*GetParam().make()), GetParam().record); }

INSTANTIATE_TEST_SUITE_P(Messages, RecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return ZQTestName(info.param.name); });

TEST(BlockingMessages, SendAndReceiveBuffers) {
  CZQMsgSetData set(2, 47, 0, 4, kData, 4, Layout(2));
  EXPECT_EQ(set.GetNode(), 2);
  EXPECT_EQ(set.GetSendData(), kData);
  // Four entries of 2 bytes each; the length comes from the layout's entry size, not from the size
  // of kData.
  EXPECT_EQ(set.GetSendLen(), 8u);
  EXPECT_EQ(set.GetRecvLen(), 0u);
  EXPECT_EQ(set.GetCfgID(), 47);
  EXPECT_EQ(set.GetOffset(), 0);
  EXPECT_EQ(set.GetEntries(), 4);
  EXPECT_EQ(set.GetTotEntries(), 4);

  CZQMsgGetData get(0, 33, 0, 5, &g_count, g_buffer, Layout(12));
  EXPECT_EQ(get.GetRecvBuffer(), g_buffer);
  // Five entries of 12 bytes: the room the reply may fill, which g_buffer with its 64 bytes can
  // hold.
  EXPECT_EQ(get.GetRecvLen(), 60u);
  EXPECT_EQ(get.GetSendLen(), 0u);

  CZQMsgWriteFlash flash(3, 0x100, kData, 7);
  EXPECT_EQ(flash.GetSendLen(), 7u);
  EXPECT_EQ(flash.GetSendData(), kData);

  // The event-log requests always go to the main CPU.
  EXPECT_EQ(CZQMsgInitLog(5, 1).GetNode(), 0);
  EXPECT_EQ(CZQMsgGetLogTxt(5, 1, 1, 0).GetNode(), 0);
  // Six bytes ahead of the text plus a text field of 128 bytes.
  EXPECT_EQ(CZQMsgGetLogTxt(5, 1, 1, 0).GetRecvLen(), 134u);
}

// The entry count is the received length divided by the entry size, rounded down: 170 bytes at 50
// each give 3, and the 20 left over do not count.
TEST(BlockingMessages, GetDataCountsWholeEntries) {
  struct {
    size_t length, entrySize;
    uint16_t count;
  } cases[] = {{150, 50, 3}, {170, 50, 3}, {0, 50, 0}, {49, 50, 0}};
  for (const auto& c : cases) {
    // Starts at a value that no row expects, so the rows with 0 prove that the count was really
    // written.
    uint16_t count = 99;
    CZQMsgGetData get(0, 33, 0, 4, &count, g_buffer, Layout(static_cast<uint16_t>(c.entrySize)));
    get.OnReceived(c.length);
    EXPECT_EQ(count, c.count) << c.length << "/" << c.entrySize;
  }
}

TEST(BlockingMessages, DataLayoutFromReply) {
  CZQMsgGetDataInfo info(0, 33);
  uint8_t* r = info.GetRecvBuffer();
  // Byte 0 is the id, bytes 1 and 2 the extras, bytes 3 and 4 the entry size, and bytes 13 and 14
  // the maximum. The 0xAA filler between them and the 0xBB behind must not show up in the reserved
  // bytes of the layout.
  const Bytes reply{33, 7, 9, 0x01, 0x02, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x03, 0x04};
  std::copy(reply.begin(), reply.end(), r);
  std::fill(r + reply.size(), r + 31, 0xBB);
  const CZQDataLayout l = info.GetLayout();
  EXPECT_EQ(l.cfgId, 33);
  EXPECT_EQ(l.extra1, 7);
  EXPECT_EQ(l.extra2, 9);
  EXPECT_EQ(l.entrySize, 0x0102);
  EXPECT_EQ(l.maxEntries, 0x0304);
  for (uint8_t b : l.reserved) EXPECT_EQ(b, 0);
}

TEST(EventLogMessages, PresetStatusStaysWithoutReply) {
  CZQMsgInitLog init(0, 1);
  // The preset is not zero, so a request that got no reply cannot be taken for one the panel
  // answered with status 0.
  EXPECT_EQ(init.GetStatus(), 0xFFFF);
  EXPECT_EQ(CZQMsgSeekLog(0, 1, 4).GetStatus(), 0xFFFF);
  CZQMsgGetLogTxt text(0, 1, 1, 0);
  EXPECT_EQ(text.GetStatus(), 0xFFFF);
  EXPECT_EQ(text.GetEvents(), 0);
  EXPECT_EQ(text.GetText(), "");
}

TEST(EventLogMessages, TextIsBoundedByItsField) {
  CZQMsgGetLogTxt text(0, 1, 1, 0);
  uint8_t* r = text.GetRecvBuffer();
  std::fill(r, r + 134, 'x');  // no terminator anywhere
  // Bytes 4 and 5 are the status word, cleared here because the fill of 'x' would read as a
  // failure.
  r[4] = r[5] = 0;
  text.OnReceived(134);
  EXPECT_EQ(text.GetEvents(), 1);
  EXPECT_EQ(text.GetStatus(), 0);
  EXPECT_EQ(text.GetText(), std::string(128, 'x'));
  // The text begins at byte 6, so this puts a terminator at text index 5. GetText reads the buffer
  // anew, which is why the change shows without another OnReceived.
  r[6 + 5] = 0;
  EXPECT_EQ(text.GetText(), "xxxxx");
  // Three bytes end before the status word, so the event counted from the full reply is withdrawn.
  text.OnReceived(3);
  EXPECT_EQ(text.GetEvents(), 0);
}

TEST(ReceivedRecords, FieldsDecode) {
  // One record is read through three message types, which cut the same bytes differently: bytes 8
  // to 11 are a single 32-bit value for CZQMsgTrouble and two 16-bit values for the other two.
  CZQMsg::Record rec{};
  rec[4] = 8;
  rec[5] = 0x42;
  rec[6] = 1;
  rec[7] = 3;
  rec[8] = 0xDE;
  rec[9] = 0xAD;
  rec[10] = 0xBE;
  rec[11] = 0xEF;
  rec[12] = 9;
  CZQMsgTrouble t(rec);
  EXPECT_EQ(t.GetType(), 8);
  EXPECT_EQ(t.GetCode(), 0x42);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.GetSeverity(), 3);
  EXPECT_EQ(t.GetInfo(), 0xDEADBEEFu);
  EXPECT_EQ(t.GetNodeNo(), 9);

  CZQMsgStatChg s(rec);
  EXPECT_EQ(s.GetCktType(), 0x42);
  EXPECT_EQ(s.GetCktNo(), 0x0103);
  EXPECT_EQ(s.GetOldState(), 0xDEAD);
  EXPECT_EQ(s.GetNewState(), 0xBEEF);
  EXPECT_EQ(s.GetProcType(), 9);
  CZQMsgIPStat ip(rec);
  EXPECT_EQ(ip.GetStatus(), 0xDEAD);
  EXPECT_EQ(ip.GetMask(), 0xBEEF);
}

}  // namespace
