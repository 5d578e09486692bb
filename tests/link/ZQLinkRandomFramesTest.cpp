// The protocol layers fed random frames, as a faulty or hostile panel might
// send them, while requests of every kind are queued, answered and given up
// on: nothing is read or written outside its buffer (the "asan" build of this
// test checks every access), and no reply goes past the buffer its request
// named.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "link/ZQFrameCodec.h"
#include "link/ZQMsgData.h"
#include "link/ZQMsgLog.h"
#include "link/ZQMsgMemory.h"
#include "link/ZQMsgSystem.h"
#include "link/ZQProto4.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MemoryLine : public IZQByteChannel {
public:
  size_t Read(uint8_t* buf, size_t n, int) override {
    size_t k = 0;
    while (k < n && !in.empty()) {
      buf[k++] = in.front();
      in.pop_front();
    }
    return k;
  }
  size_t Write(const uint8_t*, size_t n, int) override {
    written += n;
    return n;
  }
  void Purge() override { in.clear(); }

  std::deque<uint8_t> in;
  size_t written = 0;
};

class RandomProto : public CZQProto4 {
public:
  using CZQProto4::DetachPendingMsg;
  void OnBlockingDone(bool) override { ++done; }
  int done = 0;
};

// A receive buffer with guard bytes on both sides.
class Guarded {
public:
  static constexpr size_t kGuard = 64;
  explicit Guarded(size_t n) : m_n(n), m_bytes(n + 2 * kGuard, 0xA5) {}
  uint8_t* Data() { return m_bytes.data() + kGuard; }
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (m_bytes[i] != 0xA5 || m_bytes[kGuard + m_n + i] != 0xA5) return false;
    return true;
  }

private:
  size_t m_n;
  Bytes m_bytes;
};

// One request of a random kind with the buffers it names.
struct Request {
  std::unique_ptr<Guarded> buffer;
  Bytes data;
  std::unique_ptr<uint16_t> count = std::make_unique<uint16_t>(0);
  std::unique_ptr<CZQMsgBlocking> msg;
};

Request MakeRequest(std::mt19937& rng) {
  Request r;
  CZQDataLayout layout;
  layout.entrySize = static_cast<uint16_t>(1 + rng() % 60);
  const uint16_t entries = static_cast<uint16_t>(1 + rng() % 4);
  switch (rng() % 7) {
    case 0:
      r.buffer = std::make_unique<Guarded>(size_t{layout.entrySize} * entries);
      r.msg = std::make_unique<CZQMsgGetData>(0, 33, 0, entries, r.count.get(), r.buffer->Data(), layout);
      break;
    case 1:
      r.data.assign(size_t{layout.entrySize} * entries, 0x3C);
      r.msg = std::make_unique<CZQMsgSetData>(0, 47, 0, entries, r.data.data(), entries, layout);
      break;
    case 2:
      r.msg = std::make_unique<CZQMsgGetDataInfo>(0, 47);
      break;
    case 3:
      r.msg = std::make_unique<CZQMsgInitLog>(0, 1);
      break;
    case 4:
      r.msg = std::make_unique<CZQMsgGetLogTxt>(0, 1, 1, rng() % 2);
      break;
    case 5:
      r.msg = std::make_unique<CZQMsgSeekLog>(0, 1, static_cast<uint16_t>(rng()));
      break;
    default: {
      const uint16_t length = static_cast<uint16_t>(1 + rng() % 200);
      r.buffer = std::make_unique<Guarded>(length);
      r.msg = std::make_unique<CZQMsgReadMem>(0, 0x1000, r.buffer->Data(), length);
      break;
    }
  }
  return r;
}

// A message of random content, biased to the types the layers handle; block
// replies mostly carry the record type of the request `type`.
Bytes RandomMessage(std::mt19937& rng, uint8_t type) {
  static const uint8_t kTypes[] = {0x00, 0x01, 0x02, 0x03, 0x40, 0x44, 0x60, 0x61, 0x62, 0x62,
                                   0x62, 0x62, 0x63, 0x63, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xFF};
  size_t len = rng() % 4 == 0 ? rng() % 256 : rng() % 60;
  if (len == 0) return {};
  Bytes msg(len);
  for (auto& b : msg) b = static_cast<uint8_t>(rng());
  msg[0] = rng() % 8 == 0 ? static_cast<uint8_t>(rng()) : kTypes[rng() % std::size(kTypes)];
  if (msg[0] == MSG_BLKREPLY || msg[0] == MSG_BLKFAIL) {
    if (len > 1) msg[1] = static_cast<uint8_t>(rng() % 9);  // mostly a slot that exists
    if (len > 6 && rng() % 4 != 0) msg[6] = type;
    if (len > 23 && rng() % 2 == 0) {  // a length field near the real one
      const uint16_t n = static_cast<uint16_t>(len - 24 + static_cast<int>(rng() % 9) - 4);
      msg[22] = static_cast<uint8_t>(n >> 8);
      msg[23] = static_cast<uint8_t>(n);
    }
  }
  if (msg[0] == MSG_SENDMSG && len > 5 && rng() % 2 == 0) msg[5] = RECTYPE_CPUOFFLINE;
  return msg;
}

TEST(LinkRandomFrames, NothingOutsideItsBuffer) {
  std::mt19937 rng(20240611);
  MemoryLine line;
  RandomProto proto;
  proto.SetChannel(&line);
  proto.OpenPort("");

  // The panel sends one frame (now and then cut short or damaged); the
  // program reads and handles it.
  auto feed = [&](uint8_t h0, uint8_t h1, const Bytes& msg) {
    Bytes frame(ZQ_FRAME_SIZE, 0);
    frame[0] = h0;
    frame[1] = h1;
    frame[2] = static_cast<uint8_t>(msg.size());
    std::copy(msg.begin(), msg.end(), frame.begin() + 3);
    // The checksum size the program expects (it follows CPUInfo), now and
    // then the other one.
    const bool isLong = proto.IsRxLong();
    Bytes wire = ZQEncodeFrame(frame.data(), rng() % 50 == 0 ? !isLong : isLong);
    if (rng() % 50 == 0) wire.resize(rng() % (wire.size() + 1));
    if (rng() % 50 == 0 && wire.size() > 2) wire[1 + rng() % (wire.size() - 1)] ^= 0x5A;
    line.in.insert(line.in.end(), wire.begin(), wire.end());
    proto.ReceiveFrame();
    proto.ProcessResyncMsg();
  };
  auto next = [&] { return static_cast<uint8_t>((proto.GetLastSeq() + 1) & 0x7F); };

  std::deque<Request> given;  // requests handed over, newest last
  uint8_t lastType = RECTYPE_GETDATA;
  for (int i = 0; i < 40000; ++i) {
    const int pick = static_cast<int>(rng() % 100);
    if (pick < 2 || proto.GetLinkState() == LINKSTATE_UNSYNC) {
      // The panel synchronises and reports its mode.
      feed(FRAME_SYNC | 31, static_cast<uint8_t>(rng() & 0x7F), {});
      feed(FRAME_CMD | 31, next(), {MSG_TIMESTAMP, 0x2B, 0, 0, 0, static_cast<uint8_t>(1 + rng() % 2)});
    } else if (pick < 4) {
      proto.SetChkSumSize(rng() % 2 == 0, rng() % 2 == 0);
    } else if (pick < 15) {
      feed(FRAME_SPV | (rng() % 4 == 0 ? 0 : 31), static_cast<uint8_t>(rng() & 0x7F), {});
    } else if (pick < 35) {
      feed(FRAME_CMD | 31, next(), {MSG_QUERYMSG});
    } else {
      static const uint8_t kAddr[] = {31, 31, 31, 31, 0, 7};
      static const uint8_t kTypes[] = {FRAME_CMD, FRAME_CMD, FRAME_CMD, FRAME_CMD, FRAME_SPV, FRAME_ACK};
      const uint8_t h0 = static_cast<uint8_t>(kTypes[rng() % std::size(kTypes)] | kAddr[rng() % std::size(kAddr)]);
      // Mostly the next sequence, sometimes a retry or a jump.
      uint8_t seq = next();
      const int seqPick = static_cast<int>(rng() % 10);
      if (seqPick == 0) seq = static_cast<uint8_t>(proto.GetLastSeq() | FRAME_RETRY);
      if (seqPick == 1) seq = static_cast<uint8_t>(rng());
      feed(h0, seq, RandomMessage(rng, lastType));
    }

    // The program's side: requests, system records and time changes.
    if (rng() % 4 == 0) {
      given.push_back(MakeRequest(rng));
      if (proto.SendBlockingRequest(given.back().msg.get()))
        lastType = given.back().msg->GetType();
      else
        given.pop_back();
    }
    if (rng() % 7 == 0) {
      CZQMsgCfgRequest cfg(static_cast<uint8_t>(rng() % 3));
      proto.SetSystemMsg(&cfg.GetRecord());
    }
    if (rng() % 11 == 0) proto.SetTimeChange(static_cast<uint32_t>(rng()));

    for (const auto& r : given) {
      if (r.buffer) {
        ASSERT_TRUE(r.buffer->GuardsIntact()) << "frame " << i;
      }
    }
    if (given.size() > 3) {
      // Their callers stop waiting: the messages go away.
      proto.DetachPendingMsg();
      given.clear();
    }
  }
  proto.DetachPendingMsg();
  proto.ClosePort();
  EXPECT_GT(proto.done, 500) << "requests completed and failed";
  EXPECT_GT(line.written, 0u);
}

}  // namespace
