// The S-record reader and the packets of an upload.
#include "link/ZQSRecordImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQError.h"
#include "tests/support/ZQSRecordLines.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// The S3 and S7 lines without their line feed.
std::string S3(uint32_t address, const std::vector<uint8_t>& data) {
  std::string line = ZQSRecordS3(address, data);
  // Each case adds its own ending, so a line can first be cut short, altered in its last digit or
  // closed with CR LF.
  line.pop_back();
  return line;
}

std::string S7(uint32_t address) {
  std::string line = ZQSRecordS7(address);
  line.pop_back();
  return line;
}

// Counts up from the seed, so Bytes(4) is 01 02 03 04; the cast wraps past 255 to 0.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed = 1) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i);
  return v;
}

// The code of the CZQError that Parse throws, or 0 when it returns normally. An exception of
// another type is not caught here and fails the test.
int ParseError(const std::string& text) {
  try {
    CZQSRecordImage image;
    image.Parse(text, "image.s");
  } catch (const CZQError& e) {
    return e.GetCode();
  }
  return 0;
}

struct BadCase {
  const char* name;
  std::string text;
  int error;
};

TEST(SRecordImage, RefusesMalformedRecordsWith11) {
  // The last character is the low digit of the checksum. A 0 becomes 1 and anything else becomes
  // 0, so the digit is sure to differ whatever the right sum was.
  std::string badSum = S3(0x100, Bytes(4));
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  std::string badS7 = S7(0x400);
  badS7.back() = badS7.back() == '0' ? '1' : '0';
  // The two literal records with a wrong count carry a checksum that fits their bytes: 04 + 10 is
  // 14, whose complement is EB, and 06 + 04 is 0A, whose complement is F5. Only the count can make
  // them fail. The cut line keeps 4 of the 8 data bytes its count promises. The last two cases
  // expect 0, meaning accepted.
  const BadCase cases[] = {
      {"checksum", badSum + "\n", 11},
      {"address above 0xFFFFF", S3(0x100000, Bytes(2)) + "\n", 11},
      {"blank line", S3(0x100, Bytes(2)) + "\n\n", 11},
      {"comment", "; a comment\n", 11},
      {"count below 5", "S30400001000EB\n", 11},
      {"missing data digits", S3(0x100, Bytes(8)).substr(0, 20) + "\n", 11},
      {"S7 of count 6", "S70600000400F5\n", 11},
      {"S7 checksum", badS7 + "\n", 11},
      {"too long", "S0" + std::string(600, '0') + "\n", 11},
      {"S1 is skipped", "S1130000285F245F2212226A000424290008237C2A\n" + S3(0x10, Bytes(3)) + "\n", 0},
      {"CR LF", S3(0x10, Bytes(3)) + "\r\n" + S7(0x10) + "\r\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.name;
}

TEST(SRecordImage, ErrorNamesTheFileAndTheLine) {
  try {
    CZQSRecordImage image;
    image.Parse("S3040000\n", "fw.s");
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetLocation(), "fw.s");
    EXPECT_EQ(e.GetInfo(), "S3040000");
  }
}

TEST(SRecordImage, StartAddressFromS7) {
  CZQSRecordImage image;
  image.Parse(S3(0x10, Bytes(3)) + "\n", "a.s");
  // -1 stands for a file without an S7 record, so address 0 stays usable as a real start.
  EXPECT_EQ(image.GetStartAddress(), -1);
  image.Parse(S3(0x10, Bytes(3)) + "\n" + S7(0x1234) + "\n", "a.s");
  EXPECT_EQ(image.GetStartAddress(), 0x1234);
}

// packets and flash run in parallel: the test reads flash[i] for each packet i, so both lists need
// the same length.
struct PlanCase {
  const char* name;
  std::string text;
  bool intoFlash;
  bool writeFlash;
  int memIndex;
  std::vector<std::pair<uint32_t, size_t>> packets;  // address, length
  std::vector<bool> flash;
};

TEST(SRecordImage, PacketsOfAnUpload) {
  std::string contiguous;
  // Nine adjoining records of 50 bytes, the last at 0x1190. They must merge across record borders
  // into packets of at most 200 bytes (0xC8), hence 0x1000, 0x10C8 and 0x1190.
  for (uint32_t a = 0x1000; a < 0x1000 + 450; a += 50) contiguous += S3(a, Bytes(50)) + "\n";
  // In the first two cases addresses stay as they are and writeFlash gives the flag. With
  // intoFlash set, memIndex chooses the base: for index 0 the bytes at 0x23FFE and 0x23FFF land at
  // 0x50000 plus their address, and the two from 0x24000 on go to 0xE3000, so one record is split
  // in two.
  const PlanCase cases[] = {
      {"gap makes two packets", S3(0x100, Bytes(16)) + "\n" + S3(0x200, Bytes(16)) + "\n", false, false, 0,
       {{0x100, 16}, {0x200, 16}}, {false, false}},
      {"450 bytes: 200/200/50", contiguous, false, true, 0, {{0x1000, 200}, {0x10C8, 200}, {0x1190, 50}},
       {true, true, true}},
      {"flash index 0, then working memory", S3(0x23FFE, Bytes(4)) + "\n", true, false, 0,
       {{0x50000 + 0x23FFE, 2}, {0xE3000, 2}}, {true, false}},
      {"flash index 1", S3(0x100, Bytes(8)) + "\n" + S3(0x3F800, Bytes(1)) + "\n", true, false, 1,
       {{0x90100, 8}, {0x90000 + 0x3F800, 1}}, {true, false}},
  };
  for (const auto& c : cases) {
    CZQSRecordImage image;
    image.Parse(c.text, "a.s");
    const auto packets = image.Plan(c.intoFlash, c.writeFlash, c.memIndex);
    // Must stop the test on a mismatch, since the loop indexes the expected lists by the number of
    // packets returned.
    ASSERT_EQ(packets.size(), c.packets.size()) << c.name;
    for (size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(packets[i].address, c.packets[i].first) << c.name << " " << i;
      EXPECT_EQ(packets[i].data.size(), c.packets[i].second) << c.name << " " << i;
      EXPECT_EQ(packets[i].flash, c.flash[i]) << c.name << " " << i;
    }
  }
}

TEST(SRecordImage, RecordsTheMapCannotPlaceAreRefused) {
  CZQSRecordImage image;
  // Above the fill end of row 1.
  image.Parse(S3(0x3F801, Bytes(1)) + "\n", "a.s");
  // The address one lower, 0x3F800, is still placed in the flash index 1 case above, so this pins
  // the exact limit.
  EXPECT_THROW(image.Plan(true, false, 1), CZQError);
  // Working memory in use, then past its end.
  image.Parse(S3(0x24000, Bytes(1)) + "\n" + S3(0x40000, Bytes(1)) + "\n", "a.s");
  EXPECT_THROW(image.Plan(true, false, 0), CZQError);
}

}  // namespace
