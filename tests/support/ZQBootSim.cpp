/*
 * Plays the loader's side of the dialogue on the master end of the pseudo-terminal, in a thread
 * that runs from Start to Stop. That thread passes from the menu through the image to a final
 * phase and never goes back. What it sees is shared with the test's thread through atomics and,
 * for the image, a mutex, so it can be queried while the simulation runs.
 */
#include "tests/support/ZQBootSim.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMenu =
    "\r\nZQ-640 Boot Loader\r\n1. Display Version\r\n2. Read Application S-Record\r\n3. Run Application\r\n> ";

}  // namespace

CZQBootSim::CZQBootSim(const ZQBootSimOptions& options) : m_opt(options), m_pty("boot-loader simulator") {}

CZQBootSim::~CZQBootSim() {
  Stop();
}

void CZQBootSim::Start() {
  if (m_thread.joinable()) return;
  m_bStop = false;
  m_thread = std::thread(&CZQBootSim::Run, this);
}

void CZQBootSim::Stop() {
  // Set before the join: both the main loop and a Send waiting for room in the terminal watch this
  // flag.
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
}

std::string CZQBootSim::Image() const {
  std::lock_guard lock(m_lock);
  return m_image;
}

void CZQBootSim::Send(const std::string& text) {
  size_t done = 0;
  while (done < text.size() && !m_bStop) {
    const ssize_t n = ::write(m_pty.Master(), text.data() + done, text.size() - done);
    if (n > 0) done += static_cast<size_t>(n);
    else ::usleep(1000);
  }
}

void CZQBootSim::Run() {
  enum { kMenuPhase, kImagePhase, kDone } phase = kMenuPhase;
  auto nextMenu = Clock::now();
  std::string line;
  size_t imageBytes = 0;
  size_t dataBytes = 0;
  bool paused = false;
  auto resumeAt = Clock::now();
  while (!m_bStop) {
    const auto now = Clock::now();
    if (phase == kMenuPhase && m_opt.showMenu && now >= nextMenu) {
      Send(kMenu);
      nextMenu = now + std::chrono::milliseconds(m_opt.menuIntervalMs);
    }
    if (paused && now >= resumeAt) {
      Send("\x11");
      paused = false;
    }
    pollfd pfd{m_pty.Master(), POLLIN, 0};
    // The 5 ms limit keeps the loop turning on a silent line, so the menu, the due XON and a stop
    // are still handled.
    if (::poll(&pfd, 1, 5) <= 0 || !(pfd.revents & POLLIN)) continue;
    char buf[4096];
    const ssize_t n = ::read(m_pty.Master(), buf, sizeof buf);
    if (n <= 0) continue;
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buf[i];
      if (phase == kMenuPhase) {
        if (c != '2') continue;
        ++m_nTwos;
        // An unanswered "2" is counted, but the phase stays, so the menu goes on repeating.
        if (!m_opt.answerTwo) continue;
        Send("2\r\nWaiting for Application S-Record\r\n");
        phase = kImagePhase;
        termios tio{};
        // Read through the slave end, which shows the settings the program has made by the time
        // its "2" arrives. The speed kept is a termios code such as B9600.
        if (tcgetattr(m_pty.Slave(), &tio) == 0) {
          m_bFlowControl = (tio.c_iflag & IXON) && (tio.c_iflag & IXOFF);
          m_nSpeed = static_cast<int>(cfgetospeed(&tio));
        }
        continue;
      }
      if (phase != kImagePhase) continue;
      {
        std::lock_guard lock(m_lock);
        m_image += c;
      }
      ++imageBytes;
      if (m_opt.pauseAfter && imageBytes == m_opt.pauseAfter) {
        Send("\x13");
        paused = true;
        resumeAt = Clock::now() + std::chrono::milliseconds(m_opt.pauseMs);
      }
      if (c != '\n') {
        if (c != '\r') line += c;
        continue;
      }
      // A record: its data bytes count; a termination record ends the image.
      if (line.size() >= 4 && line[0] == 'S' && line[1] >= '1' && line[1] <= '3') {
        const int count = static_cast<int>(std::strtol(line.substr(2, 2).c_str(), nullptr, 16));
        // The count covers address, data and checksum. S1 has a two-byte address, so "S113" gives
        // 19 - 2 - 1 = 16 data bytes, reported as 8 words.
        dataBytes += static_cast<size_t>(count - (line[1] - '0' + 1) - 1);
      }
      if (line.size() >= 2 && line[0] == 'S' && line[1] >= '7' && line[1] <= '9') {
        phase = kDone;
        if (m_opt.confirm) {
          Send("\r\n" + std::to_string(dataBytes / 2) + " Data words.\r\n");
          m_bConfirmed = true;
        }
      }
      line.clear();
    }
  }
}
