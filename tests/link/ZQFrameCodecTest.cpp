/*
 * Checks the frame encoder and decoder against each other and against wire bytes worked out by
 * hand, then the search for known frames in a raw byte stream. A frame on the wire is a single ESC
 * (0x1B), three header bytes, the message and a checksum, low byte first; a 0x1B inside it is sent
 * twice. The third header byte is the message length. A decoder is told whether the checksum is
 * long (two bytes) or short (one), then fed byte by byte until it reports something other than
 * MORE.
 */
#include "link/ZQFrameCodec.h"
#include "tests/support/ZQTestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Header and message of a frame in a 260-byte buffer.
std::vector<uint8_t> Frame(const Bytes& headerAndMsg) {
  // The encoder gets no length, only a pointer, and works from the length byte in the header. The
  // input must fit in ZQ_FRAME_SIZE, as the copy does not check it.
  std::vector<uint8_t> f(ZQ_FRAME_SIZE, 0);
  std::copy(headerAndMsg.begin(), headerAndMsg.end(), f.begin());
  return f;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// For the header 7F 05 00 the sum is 0x84 and its two's complement 0xFF7C, so the wire ends in 7C
// FF when txLong is set and in 7C alone when it is not.
struct EncodeCase {
  const char* name;
  Bytes frame;  // header and message
  bool txLong;
  Bytes wire;
};

// gtest finds this overload by the argument's type and prints the case name in place of the raw
// bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

// Checksums worked out by hand: sum of header and message, two's complement.
const EncodeCase kEncodeCases[] = {
    {"empty ACK, Long", {0x7F, 0x05, 0x00}, true, {0x1B, 0x7F, 0x05, 0x00, 0x7C, 0xFF}},
    {"empty ACK, Short", {0x7F, 0x05, 0x00}, false, {0x1B, 0x7F, 0x05, 0x00, 0x7C}},
    {"ESC in the header", {0x7F, 0x1B, 0x00}, true, {0x1B, 0x7F, 0x1B, 0x1B, 0x00, 0x66, 0xFF}},
    {"ESC in the message", {0x7F, 0x01, 0x02, 0xE0, 0x1B}, true,
     {0x1B, 0x7F, 0x01, 0x02, 0xE0, 0x1B, 0x1B, 0x83, 0xFE}},
    {"ESC as checksum low byte, Long", {0x7F, 0x00, 0x01, 0x65}, true,
     {0x1B, 0x7F, 0x00, 0x01, 0x65, 0x1B, 0x1B, 0xFF}},
    {"ESC as checksum low byte, Short", {0x7F, 0x00, 0x01, 0x65}, false,
     {0x1B, 0x7F, 0x00, 0x01, 0x65, 0x1B, 0x1B}},
    // 228 bytes 0xFF: the sum 0xE47F gives the checksum 0x1B81.
    {"ESC as checksum high byte, Long", Cat({0x7F, 0x00, 0xE4}, Bytes(228, 0xFF)), true,
     Cat(Cat({0x1B, 0x7F, 0x00, 0xE4}, Bytes(228, 0xFF)), {0x81, 0x1B, 0x1B})},
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, WireBytesAndDecodeBack) {
  const auto& c = GetParam();
  auto frame = Frame(c.frame);
  EXPECT_EQ(ZQEncodeFrame(frame.data(), c.txLong), c.wire);

  CZQFrameDecoder dec;
  dec.SetLongChecksum(c.txLong);
  dec.Reset();
  CZQFrameDecoder::Result r = CZQFrameDecoder::MORE;
  size_t used = 0;
  for (uint8_t b : c.wire) {
    ++used;
    r = dec.Feed(b);
    // Stopping at the first result makes the count below meaningful: a frame that ended a byte
    // early would leave used short of the wire size.
    if (r != CZQFrameDecoder::MORE) break;
  }
  EXPECT_EQ(r, CZQFrameDecoder::FRAME_OK);
  EXPECT_EQ(used, c.wire.size()) << "the frame ends with its last checksum byte";
  EXPECT_EQ(Bytes(dec.Frame(), dec.Frame() + c.frame.size()), c.frame);
}

// gtest accepts no blanks or commas in a test's name, so the case names go through ZQTestName.
INSTANTIATE_TEST_SUITE_P(Frames, EncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return ZQTestName(info.param.name); });

// Feeds bytes; returns the results of completed frames in order.
std::vector<CZQFrameDecoder::Result> FeedAll(CZQFrameDecoder& dec, const Bytes& wire) {
  // MORE is dropped, so bytes outside a frame and a frame that is cut off leave no entry in the
  // result.
  std::vector<CZQFrameDecoder::Result> out;
  for (uint8_t b : wire) {
    auto r = dec.Feed(b);
    if (r != CZQFrameDecoder::MORE) out.push_back(r);
  }
  return out;
}

TEST(FrameDecoder, LongestFrameWithEveryByteValueRoundTrips) {
  Bytes plain{0x5F, 0x33, 0xFF};
  // The cast wraps at i = 240: the values run from 0x10 to 0xFF, then from 0x00 to 0x0E. 255 is
  // the largest length the one-byte field can hold.
  for (int i = 0; i < 255; ++i) plain.push_back(static_cast<uint8_t>(i + 0x10));  // includes 0x1B
  auto frame = Frame(plain);
  for (bool isLong : {true, false}) {
    const Bytes wire = ZQEncodeFrame(frame.data(), isLong);
    size_t escapes = 0;
    // Counting starts after the opening ESC, and an escaped 0x1B is found twice, hence the
    // division by 2. Here one message byte is escaped, so the long wire has 1 + 3 + 255 + 2 + 1 =
    // 262 bytes.
    for (size_t i = 1; i < wire.size(); ++i) escapes += wire[i] == 0x1B;
    EXPECT_EQ(wire.size(), 1 + 3 + 255 + (isLong ? 2u : 1u) + escapes / 2);
    CZQFrameDecoder dec;
    dec.SetLongChecksum(isLong);
    EXPECT_EQ(FeedAll(dec, wire), std::vector{CZQFrameDecoder::FRAME_OK});
    EXPECT_EQ(Bytes(dec.Frame(), dec.Frame() + plain.size()), plain);
  }
}

TEST(FrameDecoder, ShortReceiverAcceptsLongFrameAndSkipsHighByte) {
  auto frame = Frame({0x5F, 0x06, 0x01, 0xE0});
  Bytes wire = ZQEncodeFrame(frame.data(), true);
  Bytes two = wire;
  // The second frame follows directly, so it proves that the high checksum byte left over from the
  // first does not disturb the next start.
  two.insert(two.end(), wire.begin(), wire.end());
  CZQFrameDecoder dec;
  dec.SetLongChecksum(false);
  EXPECT_EQ(FeedAll(dec, two), (std::vector{CZQFrameDecoder::FRAME_OK, CZQFrameDecoder::FRAME_OK}));
}

TEST(FrameDecoder, ShortChecksumComparesOnlyTheLowByte) {
  // Right low byte, wrong high byte: passes Short, fails Long.
  Bytes wire{0x1B, 0x7F, 0x05, 0x00, 0x7C, 0x00};
  CZQFrameDecoder shortDec;
  shortDec.SetLongChecksum(false);
  EXPECT_EQ(FeedAll(shortDec, wire), std::vector{CZQFrameDecoder::FRAME_OK});
  CZQFrameDecoder longDec;
  longDec.SetLongChecksum(true);
  EXPECT_EQ(FeedAll(longDec, wire), std::vector{CZQFrameDecoder::FRAME_BAD_CHECKSUM});
  // Both checksums stay readable after a bad frame. The received one is built low byte first, so
  // 7C 00 reads as 0x007C.
  EXPECT_EQ(longDec.ReceivedChecksum(), 0x007C);
  EXPECT_EQ(longDec.CalculatedChecksum(), 0xFF7C);
}

TEST(FrameDecoder, EscapeFollowedByOtherByteAbandonsFrame) {
  // A frame cut off after two message bytes, then a whole empty ACK: the
  // second ESC starts a new frame with the byte after it as header byte 0.
  Bytes wire{0x1B, 0x5F, 0x01, 0x05, 0xAA, 0xBB, 0x1B, 0x7F, 0x05, 0x00, 0x7C, 0xFF};
  CZQFrameDecoder dec;
  dec.SetLongChecksum(true);
  // The abandoned frame announced 5 message bytes and got 2; it yields no result of its own, not
  // even a bad checksum.
  EXPECT_EQ(FeedAll(dec, wire), std::vector{CZQFrameDecoder::FRAME_OK});
  EXPECT_EQ(Bytes(dec.Frame(), dec.Frame() + 3), (Bytes{0x7F, 0x05, 0x00}));
}

TEST(FrameDecoder, BytesOutsideFramesAreIgnored) {
  Bytes wire{0x00, 0x55, 0xFF, 0x1B, 0x7F, 0x05, 0x00, 0x7C, 0xFF, 0x42};
  CZQFrameDecoder dec;
  dec.SetLongChecksum(true);
  EXPECT_EQ(FeedAll(dec, wire), std::vector{CZQFrameDecoder::FRAME_OK});
}

TEST(FrameDecoder, CorruptedMessageByteFailsChecksum) {
  auto frame = Frame({0x5F, 0x06, 0x02, 0xE0, 0x01});
  Bytes wire = ZQEncodeFrame(frame.data(), true);
  // Index 0 is ESC, 1 to 3 the header and 4 the first message byte, so this turns the second one
  // from 0x01 into 0x11. The sum grows by 0x10 and no longer fits the checksum sent.
  wire[5] ^= 0x10;
  CZQFrameDecoder dec;
  dec.SetLongChecksum(true);
  EXPECT_EQ(FeedAll(dec, wire), std::vector{CZQFrameDecoder::FRAME_BAD_CHECKSUM});
}

// The expected value is 1 for a poll, 2 for a query command and 0 when neither is found whole with
// a right checksum.
struct PatternCase {
  const char* name;
  Bytes data;
  int expected;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

// SPV 3F 00 00: sum 0x3F, checksum 0xFFC1. CMD query 5F 06 01 01: sum 0x67,
// checksum 0xFF99.
const PatternCase kPatternCases[] = {
    {"poll alone", {0x1B, 0x3F, 0x00, 0x00, 0xC1, 0xFF}, 1},
    {"poll after part of a command", {0x1B, 0x5F, 0x07, 0x02, 0xE0, 0x01, 0x1B, 0x3F, 0x00, 0x00, 0xC1, 0xFF}, 1},
    {"poll with a wrong checksum", {0x1B, 0x3F, 0x00, 0x00, 0xC2, 0xFF}, 0},
    {"poll without its checksum", {0x1B, 0x3F, 0x00, 0x00, 0xC1}, 0},
    {"query command", {0x1B, 0x5F, 0x06, 0x01, 0x01, 0x99, 0xFF}, 2},
    {"poll preferred over an earlier query",
     {0x1B, 0x5F, 0x06, 0x01, 0x01, 0x99, 0xFF, 0x1B, 0x3F, 0x00, 0x00, 0xC1, 0xFF}, 1},
    {"noise", {0x00, 0x1B, 0x1C, 0x55, 0xAA, 0x1B, 0x00, 0x01}, 0},
    {"nothing", {}, 0},
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, Finds) {
  const auto& c = GetParam();
  // For the empty case the length is 0 and data() may be null, so the search must not read through
  // the pointer.
  EXPECT_EQ(ZQFindBaudPattern(c.data.data(), c.data.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Detection, PatternTest, ::testing::ValuesIn(kPatternCases),
                         [](const auto& info) { return ZQTestName(info.param.name); });

}  // namespace
