// The link and message layers driven frame by frame, as the panel would,
// over an in-memory line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "link/ZQCommsLog.h"
#include "link/ZQFrameCodec.h"
#include "link/ZQMsgData.h"
#include "tests/support/ZQTestNames.h"
#include "link/ZQMsgLog.h"
#include "link/ZQMsgSystem.h"
#include "link/ZQProto4.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The line: what the panel sent and what the program wrote.
class MemoryLine : public IZQByteChannel {
public:
  // Returns at once with whatever is queued, up to n bytes, and ignores the timeout. An empty
  // queue gives 0, so a test of a silent line doesn't have to wait for real time to pass.
  size_t Read(uint8_t* buf, size_t n, int) override {
    size_t k = 0;
    while (k < n && !in.empty()) {
      buf[k++] = in.front();
      in.pop_front();
    }
    return k;
  }
  size_t Write(const uint8_t* buf, size_t n, int) override {
    out.insert(out.end(), buf, buf + n);
    return n;
  }
  // Drops just the bytes still to be read. What the program wrote stays in `out`, so a purge can't
  // hide a sent frame from TakeSent.
  void Purge() override { in.clear(); }

  std::deque<uint8_t> in;
  Bytes out;
};

// A line on which some other device talks without pause, never an ESC.
class ChatterLine : public IZQByteChannel {
public:
  // Hands out at most 8 bytes per call after a sleep of 1 ms, so a waiting reader keeps getting
  // data without spinning and its own time limit has to end the wait.
  size_t Read(uint8_t* buf, size_t n, int) override {
    // Stops after a while so that a reader that never gives up ends anyway.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t k = std::min<size_t>(n, 8);
    std::fill(buf, buf + k, uint8_t{'A'});
    return k;
  }
  size_t Write(const uint8_t*, size_t n, int) override { return n; }
  void Purge() override {}
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// One frame the program sent, decoded by TakeSent. `msg` holds just the message bytes, its size
// taken from the third header byte; `wire` keeps the encoded bytes so that a retry can be compared
// byte for byte.
struct SentFrame {
  uint8_t h0, h1;
  Bytes msg;
  Bytes wire;  // as it went out
};

// The protocol layers with the completion hook recorded.
class ScriptProto : public CZQProto4 {
public:
  using CZQProto4::DetachPendingMsg;
  // Records the outcome instead of passing it on to the base class. The order in `done` is the
  // order of completion: true for a reply, false for a failure.
  void OnBlockingDone(bool success) override { done.push_back(success); }
  // An empty `info` falls back to the program's own text, so tests that don't set it see the real
  // one.
  std::string GetInfoText() const override { return info.empty() ? CZQProto4::GetInfoText() : info; }
  std::vector<bool> done;
  std::string info;  // in place of the program's information text
};

// Plays the panel's side of the link. A test calls Send with a header and a message; the frame
// goes through the real encoder, the protocol object handles it, and the frames written in answer
// come back decoded. Each test gets a new line and protocol object.
class LinkScript : public ::testing::Test {
protected:
  // The checksum size has to be set after OpenPort, because opening the port puts it back to long
  // for sending and short for receiving. Send encodes with the long checksum, so the receiver must
  // expect that too.
  void SetUp() override {
    proto.SetChannel(&line);
    proto.OpenPort("");
    proto.SetChkSumSize(true, true);
  }
  void TearDown() override { proto.ClosePort(); }

  // The panel sends one frame; the program handles it. Returns what it sent.
  std::vector<SentFrame> Send(uint8_t type, uint8_t addr, uint8_t h1, const Bytes& msg = {}) {
    // Layout: byte 0 is the frame type combined with the node address, byte 1 the sequence number
    // with the retry bit, byte 2 the message length, and the message starts at byte 3. The length
    // is a single byte, so a message can have at most 255 bytes.
    Bytes frame(ZQ_FRAME_SIZE, 0);
    frame[0] = static_cast<uint8_t>(type | addr);
    frame[1] = h1;
    frame[2] = static_cast<uint8_t>(msg.size());
    std::copy(msg.begin(), msg.end(), frame.begin() + 3);
    for (uint8_t b : ZQEncodeFrame(frame.data(), true)) line.in.push_back(b);
    // Send is for frames that arrive whole. Tests of bad or absent frames fill `line.in`
    // themselves and call ReceiveFrame directly.
    EXPECT_EQ(proto.ReceiveFrame(), 0);
    // ReceiveFrame takes the frame in; this second call acts on it and writes the answer, so the
    // output can be collected only after it.
    proto.ProcessResyncMsg();
    return TakeSent();
  }

  // Splits everything written since the last call into frames and empties the output, so each Send
  // returns its own answers and nothing from an earlier step. An empty result means the program
  // stayed silent.
  std::vector<SentFrame> TakeSent() {
    std::vector<SentFrame> out;
    CZQFrameDecoder dec;
    // Read after the frame has been handled, because a program information message can change the
    // checksum size and its answer already uses the new one.
    dec.SetLongChecksum(proto.IsTxLong());
    Bytes wire;
    for (uint8_t b : line.out) {
      wire.push_back(b);
      auto r = dec.Feed(b);
      if (r == CZQFrameDecoder::MORE) continue;
      EXPECT_EQ(r, CZQFrameDecoder::FRAME_OK);
      const uint8_t* f = dec.Frame();
      out.push_back({f[0], f[1], Bytes(f + 3, f + 3 + f[2]), wire});
      wire.clear();
    }
    line.out.clear();
    return out;
  }

  // SYNC to this node and the time stamp that brings the panel online.
  void Online(uint8_t seq = 5, uint8_t mode = SYSMODE_NORMAL) {
    // Uses up two sequence numbers: with the default 5, the SYNC sets 5 and the time stamp is
    // command 6, so GetLastSeq() is 6 when a test goes on. The stamp's last byte carries the
    // system mode.
    Send(FRAME_SYNC, kMe, seq);
    Send(FRAME_CMD, kMe, Next(), {0xE2, 0x2B, 0x00, 0x00, 0x01, mode});
    ASSERT_EQ(proto.GetSystemMode(), mode);
  }
  // Sequence numbers have 7 bits and wrap from 127 to 0; the mask also keeps the result clear of
  // the retry bit.
  uint8_t Next() { return static_cast<uint8_t>((proto.GetLastSeq() + 1) & 0x7F); }
  std::vector<SentFrame> Query() { return Send(FRAME_CMD, kMe, Next(), {MSG_QUERYMSG}); }

  // As 0x1F it fills the low five bits of the first header byte: a SYNC to this node starts with
  // 0xDF, and the answers start with 0x7F.
  static constexpr uint8_t kMe = 31;
  MemoryLine line;
  ScriptProto proto;
};

// The SYNC sets the sequence to 5 and is answered with an empty message under that number. Command
// 6 is then next in line, and its answer carries its number.
TEST_F(LinkScript, SyncCommandAndRetryFromThePool) {
  auto sent = Send(FRAME_SYNC, kMe, 5);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].h0, 0x7F);
  EXPECT_EQ(sent[0].h1, 5);
  EXPECT_TRUE(sent[0].msg.empty());
  EXPECT_EQ(proto.GetLinkState(), LINKSTATE_SYNC);
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_DIRECTED_SYNC);

  auto reply = Send(FRAME_CMD, kMe, 6, {MSG_DEVTYPE});
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(reply[0].h0, 0x7F);
  EXPECT_EQ(reply[0].h1, 6);
  EXPECT_EQ(reply[0].msg, (Bytes{0xE0, 32}));

  // The same command again with the retry bit (d = 127): the identical frame.
  auto again = Send(FRAME_CMD, kMe, 6 | FRAME_RETRY, {MSG_DEVTYPE});
  ASSERT_EQ(again.size(), 1u);
  // Comparing the encoded bytes shows that the stored reply went out again unchanged. A retry
  // doesn't move the sequence on either.
  EXPECT_EQ(again[0].wire, reply[0].wire);
  EXPECT_EQ(proto.GetLastSeq(), 6);
}

// The distance d is (received - last - 1) modulo 128: 0 for the next command, 127 for a repeat of
// the last one. Here last is 7 and the frame carries 10, so d = 2, and the answer is the previous
// reply under number 7.
TEST_F(LinkScript, SkippedSequenceRepeatsLastMessageWithoutDispatch) {
  Online();
  auto dev = Send(FRAME_CMD, kMe, Next(), {MSG_DEVTYPE});
  const uint8_t last = proto.GetLastSeq();
  const uint32_t clock = proto.GetTimeStamp();
  // d = 2: a time change that must not be carried out.
  auto rep = Send(FRAME_CMD, kMe, static_cast<uint8_t>(last + 3), {MSG_TIMECHG, 0x11, 0x22, 0x33, 0x44});
  ASSERT_EQ(rep.size(), 1u);
  EXPECT_EQ(rep[0].h1, last);
  EXPECT_EQ(rep[0].msg, dev[0].msg);
  EXPECT_EQ(proto.GetTimeStamp(), clock);
  EXPECT_EQ(proto.GetLastSeq(), last);
}

// Last is 6 and the frame carries 26, so d = 19. Unlike the small gap in the test above, this
// brings no repeated message, and the sequence stays where it was.
TEST_F(LinkScript, FarSequenceIsIgnoredUnlessRetried) {
  Online();
  const uint8_t last = proto.GetLastSeq();
  EXPECT_TRUE(Send(FRAME_CMD, kMe, static_cast<uint8_t>(last + 20), {MSG_DEVTYPE}).empty());
  EXPECT_EQ(proto.GetLastSeq(), last);
}

// The nodes share one sequence, so this node must follow commands meant for others; otherwise the
// next command to itself would look skipped. It follows just the number that is next in line.
TEST_F(LinkScript, CommandToAnotherNodeAdvancesSequence) {
  Online();
  const uint8_t next = Next();
  EXPECT_TRUE(Send(FRAME_CMD, 7, next, {MSG_DEVTYPE}).empty());
  EXPECT_EQ(proto.GetLastSeq(), next);
  // ... and one that is not next leaves it.
  EXPECT_TRUE(Send(FRAME_CMD, 7, static_cast<uint8_t>(next + 2), {MSG_DEVTYPE}).empty());
  EXPECT_EQ(proto.GetLastSeq(), next);
}

// The command is number 7 and the eight queries bring the sequence to 15, so the retry asks for a
// reply 8 numbers old. With nothing left to repeat, the program drops the link instead of
// answering.
TEST_F(LinkScript, StaleRetryGoesOfflineWithCode2) {
  Online();
  const uint8_t old = Next();
  Send(FRAME_CMD, kMe, old, {MSG_DEVTYPE});
  for (int i = 0; i < 8; ++i) Query();
  EXPECT_TRUE(Send(FRAME_CMD, kMe, old | FRAME_RETRY, {MSG_DEVTYPE}).empty());
  EXPECT_EQ(proto.GetLinkState(), LINKSTATE_UNSYNC);
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_RETRY_LOST);
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_OFFLINE);
}

// Separates age from the number of replies stored. Number 7 is followed by seven commands to
// another node (8 to 14) and one query (15), so few replies were added, yet the distance of 8
// alone makes the old one stale.
TEST_F(LinkScript, ReplyEightSequencesBehindIsStaleThoughStillInThePool) {
  Online();
  const uint8_t old = Next();
  Send(FRAME_CMD, kMe, old, {MSG_DEVTYPE});
  // Commands to another node move the sequence on without adding replies.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Send(FRAME_CMD, 7, Next(), {MSG_DEVTYPE}).empty());
  Query();  // 8 behind: the reply to `old` is marked stale
  EXPECT_TRUE(Send(FRAME_CMD, kMe, old | FRAME_RETRY, {MSG_DEVTYPE}).empty());
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_RETRY_LOST);
}

// The counterpart to the two tests above: six queries bring the sequence from 7 to 13, and a reply
// 6 numbers old is still sent again byte for byte.
TEST_F(LinkScript, RetryWithinEightRepliesIsServed) {
  Online();
  const uint8_t old = Next();
  auto first = Send(FRAME_CMD, kMe, old, {MSG_DEVTYPE});
  for (int i = 0; i < 6; ++i) Query();
  auto again = Send(FRAME_CMD, kMe, old | FRAME_RETRY, {MSG_DEVTYPE});
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].wire, first[0].wire);
}

// Before SYNC there is no sequence to report, so a poll is answered with its own number plus one.
// After SYNC the answer carries the program's last number, whatever number the poll had.
TEST_F(LinkScript, PollsBeforeAndAfterSync) {
  auto before = Send(FRAME_SPV, kMe, 9);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].h1, 10) << "unsynchronised: s + 1";
  EXPECT_TRUE(Send(FRAME_CMD, kMe, 10, {MSG_DEVTYPE}).empty()) << "commands need SYNC";
  EXPECT_TRUE(Send(FRAME_SPV, 0, 9).empty()) << "broadcast poll before SYNC";

  EXPECT_TRUE(Send(FRAME_SYNC, 0, 40).empty()) << "broadcast SYNC: no answer";
  EXPECT_EQ(proto.GetLinkState(), LINKSTATE_SYNC);
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_BROADCAST_SYNC);

  // The poll carries 77 but the answer says 40: polls don't change the sequence, which the later
  // checks for 40 also depend on.
  auto mine = Send(FRAME_SPV, kMe, 77);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].h1, 40);
  EXPECT_TRUE(Send(FRAME_SPV, 0, 40).empty()) << "broadcast poll with the last sequence";
  // A broadcast poll is answered when its number differs from the program's own: 41 against 40
  // brings an answer that shows the last number seen, while the poll with 40 above brought none.
  auto other = Send(FRAME_SPV, 0, 41);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].h1, 40);
  EXPECT_TRUE(Send(FRAME_SPV, 9, 41).empty()) << "poll to another node";
  EXPECT_TRUE(Send(FRAME_ACK, kMe, 41).empty());
  EXPECT_TRUE(Send(FRAME_NACK, kMe, 41).empty());
}

// Broadcasts that are next in line are carried out silently. The minute signal adds 60 to the
// clock, which counts seconds.
TEST_F(LinkScript, BroadcastTimeChangeAndMinuteSignalSendNothing) {
  Online();
  EXPECT_TRUE(Send(FRAME_CMD, 0, Next(), {MSG_TIMECHG, 0x30, 0x00, 0x00, 0x00}).empty());
  EXPECT_EQ(proto.GetTimeStamp(), 0x30000000u);
  EXPECT_TRUE(Send(FRAME_CMD, 0, Next(), {MSG_MINSIG}).empty());
  EXPECT_EQ(proto.GetTimeStamp(), 0x30000000u + 60);
  // A broadcast out of sequence gets an empty ACK, unless it is a retry.
  auto ack = Send(FRAME_CMD, 0, static_cast<uint8_t>(Next() + 1), {MSG_MINSIG});
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_TRUE(ack[0].msg.empty());
  EXPECT_TRUE(Send(FRAME_CMD, 0, static_cast<uint8_t>((Next() + 1) | FRAME_RETRY), {MSG_MINSIG}).empty());
}

TEST_F(LinkScript, GenericMessagesWithoutReply) {
  Online();
  // These types, the two bare numbers and an empty message included, all get silence. Each is sent
  // as the next command, so the silence doesn't come from a sequence gap.
  for (Bytes msg : {Bytes{MSG_MINSIG}, Bytes{MSG_SYSBUSY, 1}, Bytes{MSG_DUMMY}, Bytes{0xE7}, Bytes{MSG_RACHGLED, 1},
                    Bytes{0x20}, Bytes{}})
    EXPECT_TRUE(Send(FRAME_CMD, kMe, Next(), msg).empty()) << "type " << (msg.empty() ? -1 : msg[0]);
  // A time change sent to this node is answered with an empty message, unlike the broadcast one.
  // Its four bytes are big-endian: 0, 0, 1, 0 gives 256.
  auto tc = Send(FRAME_CMD, kMe, Next(), {MSG_TIMECHG, 0, 0, 1, 0});
  ASSERT_EQ(tc.size(), 1u);
  EXPECT_TRUE(tc[0].msg.empty());
  EXPECT_EQ(proto.GetTimeStamp(), 256u);
}

TEST_F(LinkScript, ReceiveTimeoutAndChecksumError) {
  Online();
  // Nothing is queued, so the first read already comes back empty and the receiver reports a
  // silent line. That takes the link offline, while the counter for checksum errors stays
  // untouched.
  EXPECT_EQ(proto.ReceiveFrame(), FRAMEERR_RX_TMOUT);
  proto.ProcessResyncMsg();
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_RX_TIMEOUT);
  EXPECT_EQ(proto.GetLinkState(), LINKSTATE_UNSYNC);

  // A frame with an empty message whose last two bytes don't match its contents. It gets no answer
  // and adds to its own counter, leaving the timeout count at 1.
  for (uint8_t b : Bytes{0x1B, 0x7F, 0x05, 0x00, 0x7D, 0xFF}) line.in.push_back(b);
  EXPECT_EQ(proto.ReceiveFrame(), FRAMEERR_CHECKSUM);
  proto.ProcessResyncMsg();
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(proto.GetStatistics().checksumErrors, 1);
  EXPECT_EQ(proto.GetStatistics().rxTimeouts, 1);
}

// Bytes keep arriving, so the wait for a first byte never runs out; the limit on a whole frame has
// to end it. The 1 second bound lies well under the 3 seconds after which ChatterLine falls
// silent, so the line can't be what ended the wait.
TEST(SerialLayer, BytesThatNeverMakeAFrameEndTheWaitWithMsgTimeout) {
  ChatterLine line;
  ScriptProto proto;
  proto.SetChannel(&line);
  proto.OpenPort("");
  proto.SetTimeOuts(100, 100, 100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(proto.ReceiveFrame(), FRAMEERR_MSG_TMOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  proto.ProcessResyncMsg();
  EXPECT_EQ(proto.GetStatistics().rxMsgTimeouts, 1);
  EXPECT_EQ(proto.GetStatistics().commsDownCount, 0u) << "dropped, not a silent line";
  proto.ClosePort();
}

TEST_F(LinkScript, TimeStampAnswersAndSetsMode) {
  Send(FRAME_SYNC, kMe, 5);
  auto ts = Send(FRAME_CMD, kMe, 6, {0xE2, 0x12, 0x34, 0x56, 0x78, 2});
  ASSERT_EQ(ts.size(), 1u);
  // The answer repeats the four clock bytes, but its last byte is 3 and not an echo of the 2 that
  // was sent.
  EXPECT_EQ(ts[0].msg, (Bytes{0xE2, 0x12, 0x34, 0x56, 0x78, 3}));
  EXPECT_EQ(proto.GetTimeStamp(), 0x12345678u);
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_CONFIG);
}

// A version as the panel reports it, and the checksum size the program must use from then on in
// both directions.
struct ChecksumCase {
  uint32_t version;
  bool isLong;
};

// GoogleTest finds this by argument type and uses it in failure messages; without it, the case
// would be shown as raw bytes.
void PrintTo(const ChecksumCase& c, std::ostream* os) {
  *os << "version " << ZQTestHex8(c.version) << (c.isLong ? ", long checksum" : ", short checksum");
}

class CPUInfoTest : public LinkScript, public ::testing::WithParamInterface<ChecksumCase> {};

TEST_P(CPUInfoTest, ProgramInformationAndChecksumSize) {
  Send(FRAME_SYNC, kMe, 5);
  Bytes info(181, 0);
  info[0] = MSG_CPUINFO;
  // The panel's version sits big-endian at bytes 58 to 61, the same place where the answer carries
  // the program's version.
  ZQPutBE32(&info[58], GetParam().version);
  auto sent = Send(FRAME_CMD, kMe, 6, info);
  // TakeSent decodes with the size now in force, so a short-checksum case also shows that this
  // very answer already went out with the short one.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(proto.IsTxLong(), GetParam().isLong);
  EXPECT_EQ(proto.IsRxLong(), GetParam().isLong);
  const Bytes& r = sent[0].msg;
  ASSERT_EQ(r.size(), 181u);
  EXPECT_EQ(r[0], 0xE1);
  EXPECT_EQ(r[1], 31);
  EXPECT_EQ(r[2], 32);
  // The name takes bytes 3 to 10 with a zero after it at 11. The information text runs from 18 to
  // 56, and byte 57 must stay zero to end it.
  EXPECT_EQ(std::string(r.begin() + 3, r.begin() + 11), "ZQConfig");
  EXPECT_EQ(r[11], 0);
  EXPECT_NE(r[18], 0) << "an information text";
  EXPECT_EQ(r[57], 0);
  EXPECT_EQ(ZQGetBE32(&r[58]), 0x02010005u);
  EXPECT_EQ(Bytes(r.begin() + 69, r.begin() + 73), (Bytes{0xFF, 0xFF, 0, 0}));
  EXPECT_EQ(Bytes(r.begin() + 74, r.begin() + 78), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// Short is expected for a zero top byte followed by a non-zero one, as in 0x00020000 and
// 0x00FF1234. The case 0x00000005, where both are zero, expects long, as do versions from
// 0x01020000 up.
INSTANTIATE_TEST_SUITE_P(Versions, CPUInfoTest,
                         ::testing::Values(ChecksumCase{0x00020000, false}, ChecksumCase{0x00FF1234, false},
                                           ChecksumCase{0x01020000, true}, ChecksumCase{0x00000005, true},
                                           ChecksumCase{0x02010007, true}),
                         [](const auto& info) {
                           // GoogleTest requires unique names without spaces or punctuation, so
                           // this can't reuse the text from PrintTo.
                           return "V" + ZQTestHex8(info.param.version) + (info.param.isLong ? "_Long" : "_Short");
                         });

TEST_F(LinkScript, InformationTextGoesOutInWindows1252CutTo39Characters) {
  // 54 characters, six of them outside ASCII (43 UTF-8 bytes in the first 39).
  proto.info = "Zentrale f\u00FCr Brandmelder \u2013 Pr\u00FCfung und \u00DCbertragung \u00E9t\u00E9";
  Send(FRAME_SYNC, kMe, 5);
  Bytes query(181, 0);
  query[0] = MSG_CPUINFO;
  auto sent = Send(FRAME_CMD, kMe, 6, query);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& r = sent[0].msg;
  ASSERT_EQ(r.size(), 181u);
  // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
  // and the "f" of "fung" is one. The field of 39 is filled by characters after conversion;
  // cutting the UTF-8 text at 39 bytes would have lost some.
  const std::string expected = "Zentrale f\xFCr Brandmelder \x96 Pr\xFC" "fung und ";
  ASSERT_EQ(expected.size(), 39u);
  EXPECT_EQ(std::string(r.begin() + 18, r.begin() + 57), expected);
  EXPECT_EQ(r[57], 0);
  EXPECT_EQ(std::string(r.begin() + 3, r.begin() + 11), "ZQConfig");
}

// Three things are queued in the order request, time change, record, but go out as time change,
// record, request. Each query fetches one of them, and an idle program answers with a single zero
// byte.
TEST_F(LinkScript, QueryPriorities) {
  Online();
  auto idle = Query();
  ASSERT_EQ(idle.size(), 1u);
  EXPECT_EQ(idle[0].msg, Bytes{0x00});

  CZQMsgGetDataInfo info(0, 47);
  ASSERT_TRUE(proto.SendBlockingRequest(&info));
  proto.SetTimeChange(0x01020304);
  CZQMsgExec exec(3, 0x00012345, 0x000E);
  ASSERT_TRUE(proto.SetSystemMsg(&exec.GetRecord()));
  EXPECT_FALSE(proto.SetSystemMsg(&exec.GetRecord())) << "only one record may be pending";

  auto q1 = Query();
  EXPECT_EQ(q1[0].msg, (Bytes{0xE3, 0x01, 0x02, 0x03, 0x04}));
  auto q2 = Query();
  // One type byte and the 20-byte record.
  ASSERT_EQ(q2[0].msg.size(), 21u);
  EXPECT_EQ(q2[0].msg[0], 0x00);
  EXPECT_EQ(Bytes(q2[0].msg.begin() + 1, q2[0].msg.begin() + 7), (Bytes{0, 0, 0xFF, 31, 0x23, 3}));
  auto q3 = Send(FRAME_CMD, kMe, Next(), {MSG_BUSYQUERY});
  // The type, the slot, the 20-byte record and two more bytes. The slot number comes before the
  // record, so the record starts at byte 2 here and at byte 1 in a system message.
  ASSERT_EQ(q3[0].msg.size(), 24u);
  EXPECT_EQ(q3[0].msg[0], MSG_BLKREQ);
  EXPECT_EQ(q3[0].msg[1], 0) << "slot";
  EXPECT_EQ(Bytes(q3[0].msg.begin() + 2, q3[0].msg.begin() + 9), (Bytes{0, 0, 0xFF, 31, 0x82, 0, 47}));
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_SENT);
  // The request has been handed over and its slot waits for the reply, so a further query must not
  // send it again.
  EXPECT_EQ(Query()[0].msg, Bytes{0x00});
}

// The panel's reply to slot `slot` with `data`, the length field `length`.
Bytes BlkReply(uint8_t slot, const CZQMsg& msg, const Bytes& data, int length = -1) {
  // The reply carries the request's own record back between the slot and the big-endian length. A
  // negative `length` stands for the true data size; tests pass another value to make the field
  // disagree with the data.
  Bytes m{MSG_BLKREPLY, slot};
  m.insert(m.end(), msg.GetRecord().begin(), msg.GetRecord().end());
  const uint16_t n = static_cast<uint16_t>(length < 0 ? data.size() : length);
  m.push_back(static_cast<uint8_t>(n >> 8));
  m.push_back(static_cast<uint8_t>(n));
  m.insert(m.end(), data.begin(), data.end());
  return m;
}

TEST_F(LinkScript, BlockReplyCompletesRequest) {
  Online();
  CZQMsgGetDataInfo info(0, 47);
  ASSERT_TRUE(proto.SendBlockingRequest(&info));
  // The query carries the request to the panel and moves its slot to SLOT_SENT, the state in which
  // a reply is expected.
  Query();
  Bytes reply(31, 0);
  reply[0] = 47;
  reply[3] = 0;
  reply[4] = 10;
  // Both layout values are big-endian: bytes 3 and 4 give an entry size of 10, and 0x01, 0x2C at
  // bytes 13 and 14 give 0x012C = 300 entries.
  reply[13] = 0x01;
  reply[14] = 0x2C;
  auto ack = Send(FRAME_CMD, kMe, Next(), BlkReply(0, info, reply));
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_TRUE(ack[0].msg.empty());
  EXPECT_EQ(proto.done, std::vector<bool>{true});
  EXPECT_EQ(info.GetLayout().entrySize, 10);
  EXPECT_EQ(info.GetLayout().maxEntries, 300);
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_FREE);

  // A reply for a slot that waits for nothing changes nothing.
  Send(FRAME_CMD, kMe, Next(), BlkReply(0, info, reply));
  // Slot 0 was freed by the first reply and slot 9 was never given to a request, so neither may
  // complete anything a second time.
  Send(FRAME_CMD, kMe, Next(), BlkReply(9, info, reply));
  EXPECT_EQ(proto.done.size(), 1u);
}

// The panel's refusal ends the request as a reply would: the hook runs once, with false, and the
// slot becomes free for the next request.
TEST_F(LinkScript, BlockFailFailsRequest) {
  Online();
  CZQMsgGetDataInfo info(0, 47);
  ASSERT_TRUE(proto.SendBlockingRequest(&info));
  Query();
  auto ack = Send(FRAME_CMD, kMe, Next(), {MSG_BLKFAIL, 0});
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_TRUE(ack[0].msg.empty());
  EXPECT_EQ(proto.done, std::vector<bool>{false});
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_FREE);
}

// Block requests go from the program to the panel. One in the other direction is refused under the
// panel's own slot number, so that it can tell which request failed.
TEST_F(LinkScript, PanelRequestIsRefusedAndBlkAckIgnored) {
  Online();
  auto r = Send(FRAME_CMD, kMe, Next(), {MSG_BLKREQ, 4, 0, 0});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].msg, (Bytes{MSG_BLKFAIL, 4}));
  EXPECT_TRUE(Send(FRAME_CMD, kMe, Next(), {MSG_BLKACK, 4}).empty());
}

TEST_F(LinkScript, LongReplyIsCutToTheBuffer) {
  Online();
  uint8_t buffer[30];
  std::fill(std::begin(buffer), std::end(buffer), 0xEE);
  uint16_t count = 0;
  CZQDataLayout layout;
  layout.entrySize = 10;
  // Two entries of 10 bytes are asked for, so 20 bytes may be written. The last 10 of the buffer
  // are a guard whose 0xEE fill shows an overrun by the 30-byte reply.
  CZQMsgGetData get(0, 47, 0, 2, &count, buffer, layout);
  ASSERT_TRUE(proto.SendBlockingRequest(&get));
  Query();
  Bytes data(30, 0x11);
  Send(FRAME_CMD, kMe, Next(), BlkReply(0, get, data));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(buffer[19], 0x11);
  EXPECT_EQ(buffer[20], 0xEE) << "nothing past the buffer the request named";
}

TEST_F(LinkScript, LengthFieldBeyondTheFrameCopiesOnlyWhatCame) {
  Online();
  uint8_t buffer[40];
  std::fill(std::begin(buffer), std::end(buffer), 0xEE);
  uint16_t count = 0;
  CZQDataLayout layout;
  layout.entrySize = 10;
  CZQMsgGetData get(0, 47, 0, 4, &count, buffer, layout);
  ASSERT_TRUE(proto.SendBlockingRequest(&get));
  Query();
  // The length field claims 40 bytes; the frame carries 10: one entry came,
  // and nothing past it is written.
  Send(FRAME_CMD, kMe, Next(), BlkReply(0, get, Bytes(10, 0x22), 40));
  EXPECT_EQ(proto.done, std::vector<bool>{true});
  // The count comes from the bytes that arrived, 10 / 10 = 1, not from the claimed 40 or the 4
  // entries asked for.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(buffer[9], 0x22);
  for (int i = 10; i < 40; ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
}

TEST_F(LinkScript, EventLogReplyTakesTheWholeBuffer) {
  Online();
  CZQMsgInitLog init(0, 1);
  ASSERT_TRUE(proto.SendBlockingRequest(&init));
  Query();
  // Only the first two bytes come; the rest is zero, not stale frame bytes.
  Send(FRAME_CMD, kMe, Next(), BlkReply(0, init, {0x12, 0x34}));
  EXPECT_EQ(proto.done, std::vector<bool>{true});
  EXPECT_EQ(init.GetWord0(), 0x1234);
  EXPECT_EQ(init.GetLogCount(), 0);
  EXPECT_EQ(init.GetStatus(), 0);

  CZQMsgGetLogTxt text(0, 1, 1, 0);
  ASSERT_TRUE(proto.SendBlockingRequest(&text));
  Query();
  // Slot 0 is used again because the reply above freed it. The length field says 3 although six
  // bytes follow, and for event-log requests the field doesn't decide how much is taken.
  Send(FRAME_CMD, kMe, Next(), BlkReply(0, text, Bytes(6, 0), 3));
  EXPECT_EQ(text.GetEvents(), 1) << "the event-log length is the buffer's";
}

TEST_F(LinkScript, SystemRecordsFromThePanel) {
  Online();
  Bytes msg{MSG_SENDMSG};
  Bytes own(20, 0);
  // 31 is this node's own address. The record type would switch the mode if it were handled, so an
  // unchanged mode shows that the record was skipped because of its source.
  own[REC_SOURCE] = 31;
  own[REC_TYPE] = RECTYPE_CFGACTIVE;
  msg.insert(msg.end(), own.begin(), own.end());
  auto ack = Send(FRAME_CMD, kMe, Next(), msg);
  ASSERT_EQ(ack.size(), 1u);
  EXPECT_TRUE(ack[0].msg.empty());
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_NORMAL) << "our own records are skipped";

  Bytes other(20, 0);
  other[REC_SOURCE] = 0;
  other[REC_TYPE] = RECTYPE_CFGACTIVE;
  // The second message type that carries records is handled like MSG_SENDMSG; the source is now
  // another node, so the same record type takes effect.
  Bytes msg2{MSG_BUSYSEND};
  msg2.insert(msg2.end(), other.begin(), other.end());
  Send(FRAME_CMD, kMe, Next(), msg2);
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_CONFIG);

  other[REC_TYPE] = RECTYPE_SYSUPDATE;
  Bytes msg3{MSG_SENDMSG};
  msg3.insert(msg3.end(), other.begin(), other.end());
  Send(FRAME_CMD, kMe, Next(), msg3);
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_NORMAL);
}

TEST_F(LinkScript, RecordCutByTheMessageEndIsNotHandled) {
  Online();
  // 12 whole records of no interest, then 14 bytes of a 13th whose type byte
  // would say configuration mode: 255 message bytes in all.
  Bytes msg{MSG_SENDMSG};
  for (int i = 0; i < 12; ++i) {
    Bytes rec(20, 0);
    rec[REC_TYPE] = 9;
    msg.insert(msg.end(), rec.begin(), rec.end());
  }
  Bytes part(14, 0);
  // The 14 bytes reach far enough to include the type byte. A handler that looked at it before
  // checking that all 20 bytes are there would switch the mode.
  part[REC_TYPE] = RECTYPE_CFGACTIVE;
  msg.insert(msg.end(), part.begin(), part.end());
  ASSERT_EQ(msg.size(), 255u);
  Send(FRAME_CMD, kMe, Next(), msg);
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_NORMAL);
}

TEST_F(LinkScript, CPUOfflineFailsRequestsOfThatNode) {
  Online();
  CZQMsgGetDataInfo info(4, 47);
  ASSERT_TRUE(proto.SendBlockingRequest(&info));
  Query();
  Bytes rec(20, 0);
  rec[REC_TYPE] = RECTYPE_CPUOFFLINE;
  rec[REC_NODE] = 3;
  rec[6] = 1;
  Bytes msg{MSG_SENDMSG};
  msg.insert(msg.end(), rec.begin(), rec.end());
  Send(FRAME_CMD, kMe, Next(), msg);
  EXPECT_TRUE(proto.done.empty()) << "another node";
  // The record starts after the type byte, hence the 1. With node 4, the one the request was
  // addressed to, the same record now fails the request and frees its slot.
  msg[1 + REC_NODE] = 4;
  Send(FRAME_CMD, kMe, Next(), msg);
  EXPECT_EQ(proto.done, std::vector<bool>{false});
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_FREE);
}

TEST_F(LinkScript, ReturningOnlineFailsThePendingRequest) {
  Online();
  CZQMsgGetDataInfo info(0, 47);
  ASSERT_TRUE(proto.SendBlockingRequest(&info));
  Query();
  // A SYNC on a working link counts as going down, which makes two with the one from the first
  // Online. The reply expected before it can't be matched any more, so the caller is told of the
  // failure instead of waiting on.
  Online(60);  // SYNC (offline) and a new time stamp
  EXPECT_EQ(proto.done, std::vector<bool>{false});
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_FREE);
  EXPECT_EQ(proto.GetStatistics().commsDownCount, 2u);
}

TEST_F(LinkScript, RequestsAreRefusedOfflineOrWhenTooLong) {
  CZQMsgGetDataInfo info(0, 47);
  EXPECT_FALSE(proto.SendBlockingRequest(&info)) << "panel offline";
  EXPECT_FALSE(proto.SendCfgRequest(0));
  Online();
  Bytes data(201, 0);
  CZQDataLayout layout;
  layout.entrySize = 201;
  CZQMsgSetData set(0, 47, 0, 1, data.data(), 1, layout);
  EXPECT_FALSE(proto.SendBlockingRequest(&set));
  // The same object can be queued again and again, each time in a slot of its own. That every slot
  // can still be filled also shows that the refused request above didn't keep one.
  for (int i = 0; i < ZQ_BLOCKING_SLOTS; ++i) ASSERT_TRUE(proto.SendBlockingRequest(&info));
  EXPECT_FALSE(proto.SendBlockingRequest(&info)) << "no slot free";
}

TEST_F(LinkScript, LateReplyToAnAbandonedRequestIsDropped) {
  Online();
  uint8_t bufA[50], bufB[50];
  std::fill(std::begin(bufA), std::end(bufA), 0xEE);
  std::fill(std::begin(bufB), std::end(bufB), 0xEE);
  uint16_t countA = 0, countB = 0;
  CZQDataLayout layout;
  layout.entrySize = 10;
  CZQMsgGetData a(0, 47, 0, 5, &countA, bufA, layout);
  ASSERT_TRUE(proto.SendBlockingRequest(&a));
  Query();
  // Giving up detaches the request but doesn't free its slot, since the panel may still answer. If
  // slot 0 were reused now, the late reply would land in the next request's buffer.
  proto.DetachPendingMsg();  // its caller gave up

  CZQMsgGetData b(0, 47, 10, 5, &countB, bufB, layout);
  ASSERT_TRUE(proto.SendBlockingRequest(&b));
  EXPECT_EQ(Query()[0].msg[1], 1) << "slot 0 still waits for its reply";

  Send(FRAME_CMD, kMe, Next(), BlkReply(0, a, Bytes(50, 0xAA)));
  EXPECT_TRUE(proto.done.empty());
  EXPECT_EQ(bufA[0], 0xEE);
  EXPECT_EQ(bufB[0], 0xEE) << "the old reply must not reach the new request";
  // The late reply is thrown away, but it does release the slot, as nothing more is due for it.
  EXPECT_EQ(proto.GetSlotState(0), CZQProto3::SLOT_FREE);

  Send(FRAME_CMD, kMe, Next(), BlkReply(1, b, Bytes(50, 0xBB)));
  EXPECT_EQ(proto.done, std::vector<bool>{true});
  EXPECT_EQ(bufB[0], 0xBB);
  EXPECT_EQ(countB, 5);
}

// Records what the serial layer logs.
class RecordingLog : public IZQCommsLog {
public:
  bool IsLogging() const override { return logging; }
  bool IsOpen() const override { return open; }
  // Copies the bytes, so a record stays as it was logged even if the caller's frame buffer is
  // reused.
  void AddRecord(uint16_t kind, const void* data, size_t length) override {
    const auto* p = static_cast<const uint8_t*>(data);
    records.push_back({kind, Bytes(p, p + length)});
  }
  void EndLog() override {
    open = false;
    ++ends;
  }
  void ResumeLog() override {
    if (logging) open = true;
  }
  struct Record {
    uint16_t kind;
    Bytes data;
  };
  // Two separate states: `logging` picks the longer receive timeout, `open` decides whether
  // records are taken. The test below logs with `logging` false and `open` true.
  bool logging = true;
  bool open = true;
  int ends = 0;
  std::vector<Record> records;
};

TEST_F(LinkScript, EveryFrameGoesToTheCommsLog) {
  RecordingLog log;
  proto.SetCommsLog(&log);
  // However the test ends (a failed assertion returns early), the protocol
  // object lets go of the log before the log goes: TearDown closes the port,
  // which ends the log it holds.
  struct Detach {
    ScriptProto& p;
    // `detach` is declared after `log`, and locals are destroyed in reverse order, so this runs
    // while the log still exists.
    ~Detach() { p.SetCommsLog(nullptr); }
  } detach{proto};
  proto.SetTimeOuts(4000, 100, 8000);
  EXPECT_EQ(proto.GetRxTimeout(), 8000) << "longer while logging";
  log.logging = false;
  EXPECT_EQ(proto.GetRxTimeout(), 4000);

  Send(FRAME_SYNC, kMe, 5);
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].kind, COMMSLOG_RECEIVE);
  ASSERT_EQ(log.records[0].data.size(), ZQ_FRAME_SIZE);
  EXPECT_EQ(Bytes(log.records[0].data.begin(), log.records[0].data.begin() + 3), (Bytes{0xDF, 5, 0}));
  EXPECT_EQ(log.records[1].kind, COMMSLOG_SEND);
  ASSERT_EQ(log.records[1].data.size(), ZQ_FRAME_SIZE);
  // With an empty message, the checksum's place starts right after the three header bytes, so
  // zeros there show the state before encoding.
  EXPECT_EQ(Bytes(log.records[1].data.begin(), log.records[1].data.begin() + 5), (Bytes{0x7F, 5, 0, 0, 0}))
      << "logged before the checksum is worked out";

  log.records.clear();
  for (uint8_t b : Bytes{0x1B, 0x7F, 0x05, 0x00, 0x7D, 0xFF}) line.in.push_back(b);
  // ReceiveFrame alone is enough: the error is logged on reception, as a second record after the
  // first, with the error code in its low byte first.
  proto.ReceiveFrame();
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[1].kind, COMMSLOG_ERROR);
  EXPECT_EQ(log.records[1].data, (Bytes{FRAMEERR_CHECKSUM, 0}));

  log.open = false;
  log.records.clear();
  Send(FRAME_SPV, kMe, 5);
  EXPECT_TRUE(log.records.empty()) << "nothing while the log is closed";
  log.open = true;
  proto.ClosePort();
  EXPECT_EQ(log.ends, 1) << "closing the port ends the log";
  proto.SetCommsLog(nullptr);
  // Opened again without the log, so TearDown has an open port to close and `log` isn't touched
  // any more.
  proto.OpenPort("");
}

TEST_F(LinkScript, StatisticsCountFramesAndAreClearedOnOpen) {
  Online();
  Query();
  auto s = proto.GetStatistics();
  // The SYNC, the time stamp and the query, each with one answer.
  EXPECT_EQ(s.msgsRcvd, 3u);
  EXPECT_EQ(s.msgsSent, 3u);
  EXPECT_EQ(s.commsDownCount, 1u);
  proto.ClosePort();
  proto.OpenPort("");
  s = proto.GetStatistics();
  EXPECT_EQ(s.msgsRcvd, 0u);
  EXPECT_EQ(s.msgsSent, 0u);
  // Closing the port adds one to the count from Online. Opening clears the frame counters but not
  // this one or the last offline code.
  EXPECT_EQ(s.commsDownCount, 2u) << "kept: counted since the link was made";
  EXPECT_EQ(s.lastOfflineCode, OFFLINE_PORT_CLOSED);
  EXPECT_TRUE(proto.IsTxLong());
  EXPECT_FALSE(proto.IsRxLong()) << "TX Long, RX Short after opening";
}

TEST_F(LinkScript, ClosingThePortGoesOffline) {
  Online();
  proto.ClosePort();
  EXPECT_EQ(proto.GetStatistics().lastOfflineCode, OFFLINE_PORT_CLOSED);
  // Closing while online must not leave the old mode standing, or callers would go on treating the
  // panel as reachable.
  EXPECT_EQ(proto.GetSystemMode(), SYSMODE_OFFLINE);
  proto.OpenPort("");
}

}  // namespace
