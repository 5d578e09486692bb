// Uploads, erasing, starting a program and the event-log requests against
// the simulated panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQHostileFiles.h"
#include "tests/support/ZQSRecordLines.h"
#include "core/ZQFirmwareUtil.h"

namespace {

using UploadTest = CZQLinkSimTest;

std::string S3(uint32_t address, const std::vector<uint8_t>& data) { return ZQSRecordS3(address, data); }

std::string S7(uint32_t address) { return ZQSRecordS7(address); }

struct Image {
  std::string text;
  std::vector<std::pair<uint32_t, uint8_t>> bytes;  // image address, value
};

// 600 bytes of flash image in two runs, and 40 bytes above the flash limit.
Image MakeImage() {
  Image img;
  auto run = [&](uint32_t at, size_t n, uint8_t seed) {
    for (size_t off = 0; off < n; off += 32) {
      std::vector<uint8_t> data;
      for (size_t i = off; i < std::min(n, off + 32); ++i) {
        data.push_back(static_cast<uint8_t>(seed + i * 3));
        img.bytes.emplace_back(at + static_cast<uint32_t>(i), data.back());
      }
      img.text += S3(at + static_cast<uint32_t>(off), data);
    }
  };
  img.text += "S00600004844521B\n";
  run(0x1000, 400, 7);
  run(0x8000, 200, 90);
  run(0x24000, 40, 200);
  img.text += S7(0x1000);
  return img;
}

TEST_F(UploadTest, FlashUploadLeavesTheImageInThePanel) {
  Connect();
  CZQTempDir dir;
  const Image img = MakeImage();
  std::ofstream(dir.File("fw.s")) << img.text;
  const long start = link.SendFile(dir.File("fw.s"), 0, true, false, nullptr, 0);
  EXPECT_EQ(start, 0x1000);
  EXPECT_EQ(sim.State().GetWipedSectors(), (std::vector<uint32_t>{0x50000, 0x60000, 0x70000}));
  EXPECT_EQ(sim.ReadMemory(0, 0xBF000 + 0x3FFFF), 0xFF);  // the fill reached the end
  for (const auto& [address, value] : img.bytes) {
    if (address <= 0x23FFF)
      ASSERT_EQ(sim.State().ReadFlash(0, 0x50000 + address), value) << std::hex << address;
    else
      ASSERT_EQ(sim.ReadMemory(0, 0xBF000 + address), value) << std::hex << address;
  }
  // Around the image the flash stays erased.
  EXPECT_EQ(sim.State().ReadFlash(0, 0x50000 + 0x1000 + 400), 0xFF);
}

TEST_F(UploadTest, MemoryIndexOneWipesFourSectorsAndFillsNothing) {
  Connect();
  link.EraseMemory(0, 1);
  ASSERT_TRUE(sim.WaitFor([](const auto& s) { return s.systemRecords.size() >= 4; }, 8000));
  EXPECT_EQ(sim.State().GetWipedSectors(), (std::vector<uint32_t>{0x90000, 0xA0000, 0xB0000, 0xC0000}));
  EXPECT_EQ(sim.GetStats().systemRecords.size(), 4u + 0u);
}

TEST_F(UploadTest, ABadImageTouchesNothing) {
  Connect();
  CZQTempDir dir;
  std::ofstream(dir.File("bad.s")) << S3(0x1000, {1, 2, 3}) << "\n";  // a blank line
  EXPECT_EQ(ZQErrorCode([&] { link.SendFile(dir.File("bad.s"), 0, true, false, nullptr, 0); }), 11);
  EXPECT_TRUE(sim.State().GetWipedSectors().empty());
  EXPECT_EQ(ZQErrorCode([&] { link.SendFile(dir.File("none.s"), 0, true, false, nullptr, 0); }), 10);
  // What is no file (a FIFO would block the upload for ever) or is past the
  // bound of a record file is refused at once, and nothing is touched.
  CZQHostileFiles hostile;
  std::vector<std::string> paths;
  for (const SZQHostileFile& f : hostile.NotRegular()) paths.push_back(f.path);
  paths.push_back(hostile.Sparse("huge.s", kZQSRecordMaxFileSize + 1));
  for (const std::string& path : paths)
    EXPECT_EQ(ZQErrorCode([&] { link.SendFile(path, 0, true, false, nullptr, 0); }), ZQERR_FILE_ACCESS) << path;
  EXPECT_TRUE(sim.State().GetWipedSectors().empty());
}

TEST_F(UploadTest, ExecStartsTheImageAndNeedsAStartAddress) {
  Connect();
  CZQTempDir dir;
  std::ofstream(dir.File("run.s")) << S3(0x80000, {1, 2, 3, 4}) << S7(0x80000);
  link.ExecFile(dir.File("run.s"), 3, false, 0x0E, false, nullptr);
  // The command completes as the record leaves; the panel takes it up a moment later.
  ASSERT_TRUE(sim.WaitFor(
      [](const auto& s) { return !s.systemRecords.empty() && s.systemRecords.back()[4] == 0x23; }, 8000));
  const auto execs = sim.State().GetExecs();
  ASSERT_EQ(execs.size(), 1u);
  EXPECT_EQ(execs[0].node, 3);
  EXPECT_EQ(execs[0].address, 0x80000u);
  EXPECT_EQ(execs[0].flags, 0x0E);
  EXPECT_EQ(sim.ReadMemory(3, 0x80002), 3);
  std::ofstream(dir.File("nostart.s")) << S3(0x80000, {1, 2, 3, 4});
  EXPECT_EQ(ZQErrorCode([&] { link.ExecFile(dir.File("nostart.s"), 3, false, 0, false, nullptr); }), 12);
}

TEST_F(UploadTest, EventLogRequests) {
  sim.State().SetEvents(1, {"01/02/26 10:00%%Fire%%Zone 1", "01/02/26 10:05%%Trouble%%Loop 2"});
  Connect();
  EXPECT_EQ(link.InitEventLog(0, 1), 2);
  char text[128];
  EXPECT_EQ(link.GetEvent(0, 1, 1, 1, text), 1);
  EXPECT_STREQ(text, "01/02/26 10:05%%Trouble%%Loop 2");
  EXPECT_EQ(link.SeekEvent(0, 1, 0), 2);
  sim.State().AddEvent(1, "01/02/26 11:00%%Reset%%");
  EXPECT_EQ(link.GetEvent(0, 1, 1, 0, text), 1);
  EXPECT_STREQ(text, "01/02/26 10:05%%Trouble%%Loop 2");
  EXPECT_EQ(link.InitEventLog(0, 0), 0);

  sim.State().SetLogStatus(1, 7);
  EXPECT_EQ(link.InitEventLog(0, 1), -1);
  EXPECT_EQ(link.GetEvent(0, 1, 1, 1, text), -1);
  sim.State().SetLogStatus(1, 0);
  // A reply that stops before its status word is a failure.
  sim.State().TruncateLogReplies(true);
  EXPECT_EQ(link.InitEventLog(0, 1), -1);
  EXPECT_EQ(link.SeekEvent(0, 1, 0), -1);
  EXPECT_EQ(link.GetEvent(0, 1, 1, 0, text), -1);
}

}  // namespace
