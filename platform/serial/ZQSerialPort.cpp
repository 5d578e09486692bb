/*
 * Gives a terminal descriptor the byte-stream interface with deadlines, whether the class opened
 * it or adopted it. Open saves the settings it finds, SetBaudRate builds raw mode from them, and
 * Close puts them back. The descriptor is made non-blocking, so Read and Write try the system call
 * first and use poll only for the time that remains. A negative m_fd means closed, and m_bAdopted
 * decides how much Close may undo.
 */
#include "platform/serial/ZQSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <type_traits>

#include "core/ZQError.h"

// The header declares speeds as unsigned to do without <termios.h>; this stops the build where the
// two types differ.
static_assert(std::is_same_v<speed_t, unsigned>, "speed_t is handed out as unsigned");

namespace {

struct SpeedRow {
  int baud;
  speed_t speed;
};

constexpr SpeedRow kSpeeds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

using Clock = std::chrono::steady_clock;

constexpr const char* kNotASerialPort = "This is not a serial port.";

// Never negative, because poll takes a negative time-out as waiting forever.
int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

CZQSerialPort::CZQSerialPort() = default;

CZQSerialPort::~CZQSerialPort() { Close(); }

unsigned CZQSerialPort::SpeedOf(int baud) {
  for (const auto& row : kSpeeds)
    if (row.baud == baud) return row.speed;
  // B0 is the termios code for hanging up, not a usable speed, so it can stand for "not in the
  // table".
  return B0;
}

int CZQSerialPort::BaudOf(unsigned speed) {
  for (const auto& row : kSpeeds)
    if (row.speed == speed) return row.baud;
  return 0;
}

void CZQSerialPort::Open(const std::string& path) {
  Close();
  // O_NONBLOCK keeps open from waiting for a carrier and is what the deadlines rely on. O_NOCTTY
  // keeps the device from becoming the controlling terminal, and O_CLOEXEC keeps it out of
  // programs started later.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw CZQErrWinAPI(ZQERR_SERIAL_PORT_OPEN, path);
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    // Kept now because close may overwrite errno.
    int err = errno;
    ::close(fd);
    // A plain file, /dev/null or another device that is no terminal.
    if (err == ENOTTY) throw CZQError(ZQERR_SERIAL_PORT_OPEN, path, kNotASerialPort);
    throw CZQErrWinAPI(ZQERR_SYSTEM, "GetCommState", err);
  }
  // Nobody else may open the line while we use it (ignored where unsupported).
  ::ioctl(fd, TIOCEXCL);
  m_fd = fd;
  m_bAdopted = false;
  m_pSaved = std::make_unique<termios>(tio);
  m_strPath = path;
}

void CZQSerialPort::Adopt(int fd) {
  Close();
  m_fd = fd;
  m_bAdopted = true;
  m_pSaved.reset();
  m_strPath.clear();
  // Deadlines need a non-blocking descriptor; the owner gets its flags back.
  m_nAdoptedFlags = fd >= 0 ? ::fcntl(fd, F_GETFL) : -1;
  if (m_nAdoptedFlags >= 0 && !(m_nAdoptedFlags & O_NONBLOCK))
    ::fcntl(fd, F_SETFL, m_nAdoptedFlags | O_NONBLOCK);
}

void CZQSerialPort::Close() {
  if (m_fd < 0) return;
  if (!m_bAdopted) {
    // Must come before the descriptor is closed. An adopted descriptor has no saved settings and
    // gets only its flags back.
    if (m_pSaved) ::tcsetattr(m_fd, TCSANOW, m_pSaved.get());
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
  } else if (m_nAdoptedFlags >= 0) {
    ::fcntl(m_fd, F_SETFL, m_nAdoptedFlags);
  }
  m_fd = -1;
  m_bAdopted = false;
  m_pSaved.reset();
}

void CZQSerialPort::SetBaudRate(int baud, bool xonXoff, EModemLines lines) {
  // Starting from the settings Open found keeps calls independent: XON/XOFF from an earlier call
  // does not carry over. An adopted descriptor starts from its current settings.
  termios tio = m_pSaved ? *m_pSaved : termios{};
  if (!m_pSaved && ::tcgetattr(m_fd, &tio) != 0) throw CZQErrWinAPI(ZQERR_SYSTEM, "SetCommState");
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (xonXoff) tio.c_iflag |= IXON | IXOFF;
  // With both at 0 a read returns at once even when nothing has arrived; Read does the waiting
  // itself.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  speed_t speed = SpeedOf(baud);
  // A speed outside the table, such as 300, throws here, before tcsetattr, so the device keeps its
  // settings.
  if (speed == B0 || ::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
    throw CZQErrWinAPI(ZQERR_SYSTEM, "SetCommState", EINVAL);
  if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) throw CZQErrWinAPI(ZQERR_SYSTEM, "SetCommState");
  if (lines == EModemLines::Drop) SetModemLines(false, false);
}

int CZQSerialPort::GetBaudRate() const {
  termios tio{};
  // A speed set by someone else that is not in the table also reads as 0.
  if (m_fd < 0 || ::tcgetattr(m_fd, &tio) != 0) return 0;
  return BaudOf(::cfgetospeed(&tio));
}

bool CZQSerialPort::SetModemLines(bool dtr, bool rts) {
  if (m_fd < 0) return false;
  int set = 0, clear = 0;
  (dtr ? set : clear) |= TIOCM_DTR;
  (rts ? set : clear) |= TIOCM_RTS;
  bool ok = true;
  // TIOCMBIS and TIOCMBIC change only the bits passed, so other modem lines stay as they are. For
  // (true, false) DTR is set and RTS cleared in two calls; for (true, true) the clear mask is 0
  // and is skipped.
  for (auto [request, bits] : {std::pair{TIOCMBIS, set}, std::pair{TIOCMBIC, clear}}) {
    if (bits == 0) continue;
    if (::ioctl(m_fd, request, &bits) != 0 && errno != ENOTTY && errno != EINVAL) ok = false;
  }
  return ok;
}

size_t CZQSerialPort::Read(uint8_t* buf, size_t n, int timeoutMs) {
  if (m_fd < 0 || n == 0) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Raw mode without a minimum count (VMIN 0, VTIME 0) reads 0 bytes when
  // nothing is there: that is silence, and poll waits for the next byte. A
  // line that was hung up (the far end of a pseudo-terminal gone, EIO) also
  // reads as 0 bytes but polls as readable at once: it is silent until the
  // deadline, with a short sleep between reads rather than a spin.
  bool readableButEmpty = false;
  for (;;) {
    // Reading before looking at the clock lets a time-out of 0 still return bytes that have
    // arrived.
    const ssize_t got = ::read(m_fd, buf, n);
    if (got > 0) return static_cast<size_t>(got);
    const int err = got < 0 ? errno : 0;
    if (got < 0 && err != EIO && err != EAGAIN && err != EINTR) throw CZQErrWinAPI(ZQERR_SYSTEM, "ReadFile");
    const int left = RemainingMs(deadline);
    if (left <= 0) return 0;
    // Poll reported data but the read gave none, the sign of a hang-up. With 25 ms left on such a
    // line the loop sleeps about 10, 10 and 5 ms, then returns 0.
    if (err == EIO || readableButEmpty) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10)));
      readableButEmpty = false;
      continue;
    }
    pollfd pfd{m_fd, POLLIN, 0};
    const int r = ::poll(&pfd, 1, left);
    if (r < 0 && errno != EINTR) throw CZQErrWinAPI(ZQERR_SYSTEM, "ReadFile");
    // The loop reads again after the pause, so bytes that came in before the hang-up are still
    // delivered.
    if (r > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(RemainingMs(deadline), 10)));
      continue;
    }
    readableButEmpty = r > 0;
  }
}

size_t CZQSerialPort::Write(const uint8_t* buf, size_t n, int timeoutMs) {
  if (m_fd < 0) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t done = 0;
  while (done < n) {
    // May take only part of the data. If 6 of 10 bytes are out at the deadline the result is 6, so
    // callers must compare it with n.
    ssize_t put = ::write(m_fd, buf + done, n - done);
    if (put > 0) {
      done += static_cast<size_t>(put);
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EINTR) {
      if (errno == EIO) return done;  // hung-up pseudo-terminal: nothing goes out
      throw CZQErrWinAPI(ZQERR_SYSTEM, "WriteFile");
    }
    int left = RemainingMs(deadline);
    if (left <= 0) break;
    pollfd pfd{m_fd, POLLOUT, 0};
    if (::poll(&pfd, 1, left) < 0 && errno != EINTR) throw CZQErrWinAPI(ZQERR_SYSTEM, "WriteFile");
  }
  return done;
}

void CZQSerialPort::Purge() {
  // Drops both queues, so output that is still waiting is lost as well.
  if (m_fd >= 0) ::tcflush(m_fd, TCIOFLUSH);
}
