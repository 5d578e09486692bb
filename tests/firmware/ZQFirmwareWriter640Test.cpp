// The ZQ-640 boot-loader upgrade against the simulated boot loader on a
// pseudo-terminal: success, a boot loader without menu, one that ignores
// "2", one that never confirms, an XOFF pause in the image, the block sizes,
// and what the writer posts; on a real serial line, the modem lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "core/ZQStrings.h"
#include "firmware/ZQFirmwareWriter640.h"
#include "tests/support/ZQBootSim.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Collects the writer's records.
class Records : public IZQWriterTarget {
public:
  void PostProgress(std::unique_ptr<ZQWriterProgress> record) override {
    std::lock_guard lock(m_lock);
    m_records.push_back(*record);
    m_cv.notify_all();
  }
  // Waits for the record of state 7.
  bool WaitFinished(int seconds = 20) {
    std::unique_lock lock(m_lock);
    return m_cv.wait_for(lock, std::chrono::seconds(seconds),
                         [this] { return !m_records.empty() && m_records.back().state == 7; });
  }
  std::vector<ZQWriterProgress> Get() {
    std::lock_guard lock(m_lock);
    return m_records;
  }

private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::vector<ZQWriterProgress> m_records;
};

// S1 records of 16 data bytes (43 characters with the line feed each), then
// an S9 record (11 characters): 23 records make 1,000 bytes.
std::string Image(int records) {
  std::string text;
  for (int r = 0; r < records; ++r) {
    const unsigned address = 0x1000 + 16 * static_cast<unsigned>(r);
    unsigned sum = 0x13 + (address >> 8) + (address & 0xFF);
    std::string line = ZQFormat("S113%04X", address);
    for (int i = 0; i < 16; ++i) {
      const unsigned b = (static_cast<unsigned>(r) * 31 + static_cast<unsigned>(i) * 7) & 0xFF;
      sum += b;
      line += ZQFormat("%02X", b);
    }
    text += line + ZQFormat("%02X\n", ~sum & 0xFF);
  }
  return text + "S9030000FC\n";
}

ZQWriterTimings FastTimings() {
  ZQWriterTimings t;
  t.readMs = 40;
  t.openRetryMs = 10;
  return t;
}

class Writer640 : public ::testing::Test {
protected:
  std::string WriteImage(const std::string& text) {
    const std::string path = m_dir.File("Temp.s");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs a writer to its end against the simulator.
  void RunWriter(CZQBootSim& sim, const std::string& image, bool blockMode, bool usb = false) {
    sim.Start();
    CZQFirmwareWriter640 writer(sim.SlavePath(), image, &m_records, blockMode, usb, FastTimings());
    writer.StartThread();
    writer.Start();
    ASSERT_TRUE(m_records.WaitFinished());
    EXPECT_EQ(writer.GetState(), CZQFirmwareWriter640::kFinished);
    m_steps = writer.GetStepSizes();
    writer.Stop();
    sim.Stop();
  }
  ZQWriterProgress Last() { return m_records.Get().back(); }
  void ExpectNoRepeats() {
    const auto records = m_records.Get();
    for (size_t i = 1; i < records.size(); ++i) EXPECT_FALSE(records[i] == records[i - 1]) << i;
  }

  CZQTempDir m_dir;
  Records m_records;
  std::vector<size_t> m_steps;
};

TEST_F(Writer640, SendsImageInBlocksAndGetsConfirmation) {
  const std::string text = Image(23);
  ASSERT_EQ(text.size(), 1000u);
  CZQBootSim sim;
  RunWriter(sim, WriteImage(text), true);
  EXPECT_EQ(Last(), (ZQWriterProgress{7, ZQLoadString(328), 100}));
  EXPECT_EQ(sim.Image(), text);
  EXPECT_EQ(sim.TwosReceived(), 1);
  EXPECT_TRUE(sim.SawFlowControl());
  EXPECT_EQ(sim.SpeedSeen(), static_cast<int>(B115200));
  // Three 256-byte blocks in one step, the remaining 232 in the next.
  EXPECT_EQ(m_steps, (std::vector<size_t>{768, 232}));
  ExpectNoRepeats();
  // The port got its settings back.
  termios tio{};
  ASSERT_TRUE(sim.GetLineSettings(tio));
  EXPECT_FALSE(tio.c_iflag & IXON);
}

// The image lies in the Build folder under a fixed name that a second
// program's upgrade writes and deletes as well. What the boot loader gets is
// the image the writer checked, whatever becomes of the file while the
// writer waits for the boot loader.
TEST_F(Writer640, TheImageSentIsTheOneCheckedWhateverASecondProgramDoesToTheFile) {
  const std::string first = Image(23);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> secondProgram;
  };
  const Case cases[] = {
      {"writes its own image", [](const std::string& path) {
         std::ofstream(path, std::ios::binary | std::ios::trunc) << Image(5);
       }},
      {"empties the file", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); }},
      {"deletes the file", [](const std::string& path) { ::unlink(path.c_str()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WriteImage(first);
    CZQBootSim sim;
    Records records;
    CZQFirmwareWriter640 writer(sim.SlavePath(), path, &records, true, false, FastTimings());
    writer.StartThread();
    writer.Start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (writer.GetState() <= CZQFirmwareWriter640::kOpenPort && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(writer.GetState(), CZQFirmwareWriter640::kWaitMenu);
    c.secondProgram(path);
    sim.Start();
    ASSERT_TRUE(records.WaitFinished());
    EXPECT_EQ(records.Get().back(), (ZQWriterProgress{7, ZQLoadString(328), 100}));
    EXPECT_EQ(sim.Image(), first);
    EXPECT_TRUE(sim.Confirmed());
    writer.Stop();
    sim.Stop();
  }
}

TEST_F(Writer640, BlockSizes) {
  struct Row {
    bool blockMode, usb;
    int size;
  };
  for (const Row& row : {Row{true, false, 256}, Row{true, true, 512}, Row{false, false, 512}, Row{false, true, 512}}) {
    CZQFirmwareWriter640 writer("ttyS0", "Temp.s", nullptr, row.blockMode, row.usb);
    EXPECT_EQ(writer.GetBlockSize(), row.size);
  }
  EXPECT_TRUE(ZQIsUsbLink("/dev/ttyUSB0", ""));
  EXPECT_TRUE(ZQIsUsbLink("/dev/ttyACM1", ""));
  EXPECT_TRUE(ZQIsUsbLink("/dev/ttyS0", "USB Serial Port (COM3)"));
  EXPECT_TRUE(ZQIsUsbLink("ttyS4", "TUSB3410 Device"));
  EXPECT_FALSE(ZQIsUsbLink("/dev/ttyS0", "Communications Port (COM1)"));
}

TEST_F(Writer640, BootLoaderWithoutMenuGetsTwoAfterElevenWaits) {
  ZQBootSimOptions options;
  options.showMenu = false;
  CZQBootSim sim(options);
  const auto begin = std::chrono::steady_clock::now();
  RunWriter(sim, WriteImage(Image(40)), false);
  EXPECT_EQ(Last().percent, 100);
  EXPECT_EQ(sim.TwosReceived(), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(11 * 40));
}

TEST_F(Writer640, TwoSentFourTimesThenNoConnection) {
  ZQBootSimOptions options;
  options.answerTwo = false;
  CZQBootSim sim(options);
  RunWriter(sim, WriteImage(Image(23)), true);
  EXPECT_EQ(Last(), (ZQWriterProgress{7, ZQLoadString(308), 0}));
  EXPECT_EQ(sim.TwosReceived(), 4);
  ExpectNoRepeats();
}

TEST_F(Writer640, NoConfirmationFails) {
  ZQBootSimOptions options;
  options.confirm = false;
  CZQBootSim sim(options);
  const std::string text = Image(23);
  RunWriter(sim, WriteImage(text), true);
  EXPECT_EQ(Last(), (ZQWriterProgress{7, ZQLoadString(327), 0}));
  EXPECT_EQ(sim.Image(), text);
}

TEST_F(Writer640, XoffPauseAndProgressInStepsOfFive) {
  ZQBootSimOptions options;
  options.pauseAfter = 3000;
  CZQBootSim sim(options);
  const std::string text = Image(600);  // 25,811 bytes: 51 blocks of 512
  RunWriter(sim, WriteImage(text), false);
  EXPECT_EQ(Last().percent, 100);
  EXPECT_EQ(sim.Image(), text);
  EXPECT_EQ(m_steps.size(), 51u);
  std::vector<int> percents;
  for (const ZQWriterProgress& r : m_records.Get())
    if (r.text == ZQLoadString(329)) percents.push_back(r.percent);
  ASSERT_FALSE(percents.empty());
  for (int p : percents) EXPECT_EQ(p % 5, 0) << p;
  EXPECT_EQ(percents.front(), 0);
  EXPECT_GE(percents.size(), 8u);
  for (size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
  ExpectNoRepeats();
}

TEST_F(Writer640, FailuresBeforeTheBootLoader) {
  // A port that cannot be opened.
  {
    CZQFirmwareWriter640 writer("/nonexistent/ttyZQ", WriteImage(Image(3)), &m_records, true, false, FastTimings());
    writer.StartThread();
    writer.Start();
    ASSERT_TRUE(m_records.WaitFinished());
    EXPECT_EQ(Last(), (ZQWriterProgress{7, ZQFormatMessage(ZQLoadString(304), "/nonexistent/ttyZQ"), 0}));
  }
  // An image that is not a whole S-record file never reaches the boot loader.
  CZQBootSim sim;
  std::string text = Image(5);
  text[20] = 'G';
  Records records;
  sim.Start();
  CZQFirmwareWriter640 writer(sim.SlavePath(), WriteImage(text), &records, true, false, FastTimings());
  writer.StartThread();
  writer.Start();
  ASSERT_TRUE(records.WaitFinished());
  EXPECT_EQ(records.Get().back(), (ZQWriterProgress{7, ZQLoadString(2031), 0}));
  EXPECT_EQ(sim.TwosReceived(), 0);
}

// An image that holds no data byte for the flash (no data record, or data
// records of an address alone) is refused before the boot loader is asked to
// take it: it would erase the application and get nothing to write back.
TEST_F(Writer640, AnImageWithoutDataBytesNeverReachesTheBootLoader) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no data record", "S00600004844521B\nS9030000FC\n"},
      {"S1, S2 and S3 records of an address alone", "S1031000EC\nS204010000FA\nS30500001000EA\nS9030000FC\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CZQBootSim sim;
    Records records;
    sim.Start();
    CZQFirmwareWriter640 writer(sim.SlavePath(), WriteImage(c.text), &records, true, false, FastTimings());
    writer.StartThread();
    writer.Start();
    ASSERT_TRUE(records.WaitFinished());
    EXPECT_EQ(records.Get().back(), (ZQWriterProgress{7, ZQLoadString(2031), 0}));
    EXPECT_EQ(sim.TwosReceived(), 0);
  }
}

// An image file that cannot be opened (missing, a folder, unreadable) is
// named as such (309), never as a file of the wrong format, and the boot
// loader is never asked to take it.
TEST_F(Writer640, AnImageThatCannotBeOpenedIsNamedSo) {
  CZQTempDir dir;
  std::vector<std::string> images = {dir.File("Temp.s"), dir.Path()};
  const std::string locked = WriteImage(Image(3));
  ::chmod(locked.c_str(), 0);
  if (::access(locked.c_str(), R_OK) != 0) images.push_back(locked);  // not for a user who reads every file
  for (const std::string& image : images) {
    SCOPED_TRACE(image);
    CZQBootSim sim;
    Records records;
    sim.Start();
    CZQFirmwareWriter640 writer(sim.SlavePath(), image, &records, true, false, FastTimings());
    writer.StartThread();
    writer.Start();
    ASSERT_TRUE(records.WaitFinished());
    EXPECT_EQ(records.Get().back(), (ZQWriterProgress{7, "Can not open firmware file", 0}));
    EXPECT_EQ(sim.TwosReceived(), 0);
  }
}

TEST_F(Writer640, AbortEndsTheRunAndStartRunsAgain) {
  ZQBootSimOptions options;
  options.showMenu = false;
  options.answerTwo = false;
  CZQBootSim sim(options);
  sim.Start();
  CZQFirmwareWriter640 writer(sim.SlavePath(), WriteImage(Image(3)), &m_records, true, false, FastTimings());
  writer.StartThread();
  writer.Abort();  // idle: finishes at once
  EXPECT_EQ(writer.GetState(), CZQFirmwareWriter640::kFinished);
  writer.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(writer.GetState(), CZQFirmwareWriter640::kWaitMenu);
  writer.Abort();
  EXPECT_EQ(writer.GetState(), CZQFirmwareWriter640::kFinished);
  writer.Stop();
  writer.Stop();
}

// A real serial line with modem lines (a pseudo-terminal has none): the
// machine's first UART, held open by the test so that its lines can be read
// while the writer has it.
class ModemLines {
public:
  explicit ModemLines(const char* device) {
    m_fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int bits = TIOCM_DTR | TIOCM_RTS;
    if (m_fd >= 0 && ::ioctl(m_fd, TIOCMBIS, &bits) != 0) Close();
  }
  ~ModemLines() { Close(); }
  ModemLines(const ModemLines&) = delete;
  ModemLines& operator=(const ModemLines&) = delete;
  bool Usable() { return m_fd >= 0 && Get() == (TIOCM_DTR | TIOCM_RTS); }
  // DTR and RTS as the line has them now.
  int Get() {
    int bits = 0;
    if (::ioctl(m_fd, TIOCMGET, &bits) != 0) return -1;
    return bits & (TIOCM_DTR | TIOCM_RTS);
  }

private:
  void Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  int m_fd = -1;
};

// The boot-loader port changes the speed, framing and flow control, nothing
// else: DTR and RTS stay up (a USB serial link may need DTR).
TEST_F(Writer640, PortKeepsDtrAndRts) {
  const char* device = "/dev/ttyS0";
  ModemLines lines(device);
  if (!lines.Usable()) GTEST_SKIP() << device << " has no modem lines here";
  // No boot loader answers: the writer holds the port from state 2 until it
  // gives up in state 7.
  CZQFirmwareWriter640 writer(device, WriteImage(Image(3)), &m_records, false, false, FastTimings());
  writer.StartThread();
  writer.Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (writer.GetState() < CZQFirmwareWriter640::kWaitMenu && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int state = writer.GetState();
  const int held = lines.Get();
  ASSERT_GE(state, CZQFirmwareWriter640::kWaitMenu);
  ASSERT_LT(state, CZQFirmwareWriter640::kFinished) << "the port was closed before it could be looked at";
  EXPECT_EQ(held, TIOCM_DTR | TIOCM_RTS);
  writer.Stop();
}

}  // namespace
