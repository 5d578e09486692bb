// The serial port on real pseudo-terminals.
#include "platform/serial/ZQSerialPort.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "core/ZQError.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// The read system calls this thread has made, as the kernel counts them
// (those that found nothing too); -1 where the kernel keeps no count.
long ThreadReadCalls() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

// A pseudo-terminal pair: the test plays the far end on the master.
class Pty {
public:
  Pty() {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(m_master, 0);
    grantpt(m_master);
    unlockpt(m_master);
    char name[128];
    ptsname_r(m_master, name, sizeof name);
    m_path = name;
    // Held open so that the line keeps its settings between opens.
    m_keep = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Pty() {
    ::close(m_keep);
    ::close(m_master);
  }
  const std::string& Path() const { return m_path; }
  int Master() const { return m_master; }
  termios Settings() const {
    termios tio{};
    tcgetattr(m_keep, &tio);
    return tio;
  }
  void SetSettings(const termios& tio) { tcsetattr(m_keep, TCSANOW, &tio); }

private:
  int m_master = -1;
  int m_keep = -1;
  std::string m_path;
};

TEST(SerialPort, MissingDeviceGives52WithThePath) {
  CZQSerialPort port;
  try {
    port.Open("/nonexistent/ttyZQ");
    FAIL() << "opened";
  } catch (const CZQErrWinAPI& e) {
    EXPECT_EQ(e.GetCode(), 52);
    EXPECT_EQ(e.GetLocation(), "/nonexistent/ttyZQ");
    EXPECT_EQ(e.GetSystemError(), ENOENT);
  }
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, FileThatIsNoTerminalIsRefused) {
  CZQTempDir dir;
  const std::string file = dir.File("plain");
  close(open(file.c_str(), O_CREAT | O_WRONLY, 0600));
  CZQSerialPort port;
  try {
    port.Open(file);
    FAIL() << "opened";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 52);
    EXPECT_EQ(e.GetLocation(), file);
    EXPECT_EQ(e.GetErrorMessage(), "Error opening serial port " + file + "\n\nThis is not a serial port.");
  }
  EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, RawEightNoneOneAndSettingsRestoredOnClose) {
  Pty pty;
  termios before = pty.Settings();
  cfsetispeed(&before, B2400);
  cfsetospeed(&before, B2400);
  before.c_lflag |= ICANON | ECHO;
  before.c_iflag |= IXON;
  pty.SetSettings(before);
  {
    CZQSerialPort port;
    port.Open(pty.Path());
    port.SetBaudRate(9600);
    const termios now = pty.Settings();
    EXPECT_EQ(cfgetospeed(&now), B9600);
    EXPECT_EQ(port.GetBaudRate(), 9600);
    EXPECT_EQ(now.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(now.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(now.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(now.c_iflag & (IXON | IXOFF), 0u);
    port.SetBaudRate(115200, true);
    EXPECT_NE(pty.Settings().c_iflag & IXON, 0u) << "XON/XOFF when asked";
    EXPECT_TRUE(port.SetModemLines(true, true)) << "a pty has no modem lines: accepted";
    EXPECT_THROW(port.SetBaudRate(12345), CZQError);
  }  // closed by the destructor
  const termios after = pty.Settings();
  EXPECT_EQ(cfgetospeed(&after), B2400);
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_iflag & IXON, 0u);
}

TEST(SerialPort, ReadWaitsForItsDeadline) {
  Pty pty;
  CZQSerialPort port;
  port.Open(pty.Path());
  port.SetBaudRate(19200);
  uint8_t buf[16];
  auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf, 80), 0u);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(75));

  ASSERT_EQ(write(pty.Master(), "\x1b\x01\x02", 3), 3);
  start = Clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf, 2000), 3u);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(buf[0], 0x1B);
}

TEST(SerialPort, SilentLineIsWaitedForInPoll) {
  // Raw mode without a minimum count reads 0 bytes on a silent line: the
  // wait then lies in poll, which wakes with the first byte, not in sleeps
  // between reads (each sleep a delay the next frame waits out).
  Pty pty;
  CZQSerialPort port;
  port.Open(pty.Path());
  port.SetBaudRate(19200);
  uint8_t buf[16];
  const long readsBefore = ThreadReadCalls();
  ASSERT_GE(readsBefore, 0) << "the kernel keeps no count of this thread's reads";
  EXPECT_EQ(port.Read(buf, sizeof buf, 200), 0u);
  EXPECT_LE(ThreadReadCalls() - readsBefore, 3);
}

TEST(SerialPort, WriteGoesOutWholeAndPurgeDropsInput) {
  Pty pty;
  CZQSerialPort port;
  port.Open(pty.Path());
  port.SetBaudRate(19200);
  const uint8_t frame[] = {0x1B, 0x7F, 0x1B, 0x1B, 0x00, 0x66, 0xFF};
  EXPECT_EQ(port.Write(frame, sizeof frame, 1000), sizeof frame);
  uint8_t got[16] = {};
  EXPECT_EQ(read(pty.Master(), got, sizeof got), static_cast<ssize_t>(sizeof frame));
  EXPECT_EQ(0, memcmp(got, frame, sizeof frame));

  ASSERT_EQ(write(pty.Master(), "abc", 3), 3);
  usleep(20000);
  port.Purge();
  EXPECT_EQ(port.Read(got, sizeof got, 30), 0u);
}

TEST(SerialPort, FarEndGoneReadsAsSilence) {
  auto pty = std::make_unique<Pty>();
  CZQSerialPort port;
  port.Open(pty->Path());
  pty.reset();  // master and the held slave closed: the line hangs up
  uint8_t buf[4];
  const long readsBefore = ThreadReadCalls();
  ASSERT_GE(readsBefore, 0) << "the kernel keeps no count of this thread's reads";
  const auto start = Clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf, 300), 0u);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(295));
  // The hung-up line reads as end of file and polls as readable: the wait
  // must sleep between its reads, not spin on them. Reading every 10 ms makes
  // some 30 reads in 300 ms (fewer on a loaded machine, never more); a loop
  // that spins makes thousands even when it gets little of a processor.
  const long reads = ThreadReadCalls() - readsBefore;
  EXPECT_LE(reads, 40);
  EXPECT_GE(reads, 1);
}

TEST(SerialPort, AdoptedDescriptorIsLeftAsItWas) {
  Pty pty;
  const int fd = ::open(pty.Path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  termios before = pty.Settings();
  cfsetospeed(&before, B2400);
  pty.SetSettings(before);
  {
    CZQSerialPort port;
    port.Adopt(fd);
    EXPECT_TRUE(port.IsAdopted());
    const uint8_t b = 0x42;
    EXPECT_EQ(port.Write(&b, 1, 100), 1u);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), FD_CLOEXEC) << "still open";
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "its flags as they were";
  const termios after = pty.Settings();
  EXPECT_EQ(cfgetospeed(&after), B2400);
  ::close(fd);
}

}  // namespace
