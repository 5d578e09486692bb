/*
 * Plays a modem on the master side of a pseudo-terminal, on a thread of its own. Run() collects
 * characters into lines and HandleCommand() records and answers them; a dial whose result starts
 * with CONNECT goes on into PassThrough(), which copies bytes to and from the panel device on that
 * same thread until the call ends. Other threads steer it through atomic flags and read the
 * command list under m_lock. The loops poll with short timeouts, so they notice Stop() soon.
 */
#include "tests/support/ZQModemSim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      // A full buffer on a non-blocking descriptor is waited out and retried; any other error
      // drops the rest of the data.
      if (errno == EAGAIN || errno == EINTR) {
        pollfd pfd{fd, POLLOUT, 0};
        ::poll(&pfd, 1, 50);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

CZQModemSim::CZQModemSim(const ZQModemSimOptions& options) : m_opt(options), m_pty("modem simulator") {}

CZQModemSim::~CZQModemSim() {
  // The thread is joined first, as it may still be using the panel descriptor.
  Stop();
  if (m_panel >= 0) ::close(m_panel);
}

void CZQModemSim::Start() {
  if (m_thread.joinable()) return;
  // Cleared before the thread starts, else a restart after Stop() would end at once.
  m_bStop = false;
  m_thread = std::thread([this] { Run(); });
}

void CZQModemSim::Stop() {
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
}

std::vector<std::string> CZQModemSim::GetCommands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_commands;
}

void CZQModemSim::Reply(const std::string& text) {
  const std::string line = "\r\n" + text + "\r\n";
  WriteAll(m_pty.Master(), line.data(), line.size());
}

void CZQModemSim::HandleCommand(const std::string& line) {
  // As a modem does, a command starts at "AT": what came before it (bytes
  // the program sent into a call that was lost, a "+++") is dropped.
  const size_t at = line.find("AT");
  const std::string cmd = at == std::string::npos ? line : line.substr(at);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.push_back(cmd);
  }
  if (!m_opt.answerCommands) return;
  if (cmd.rfind("ATD", 0) == 0) {
    // Wait out the delay; a byte from the program aborts the dial.
    auto end = Clock::now() + std::chrono::milliseconds(m_opt.dialDelayMs);
    while (Clock::now() < end && !m_bStop) {
      pollfd pfd{m_pty.Master(), POLLIN, 0};
      // The byte is only noticed, not read, so it becomes the start of the next command line.
      if (::poll(&pfd, 1, 10) > 0) {
        Reply("NO CARRIER");
        return;
      }
    }
    if (m_opt.dialResult.empty()) return;
    Reply(m_opt.dialResult);
    if (m_opt.dialResult.rfind("CONNECT", 0) == 0) PassThrough();
    return;
  }
  if (cmd == "ATI") {
    Reply("ZQ Test Modem 2400");
    Reply("OK");
    return;
  }
  Reply(cmd.rfind("AT", 0) == 0 ? "OK" : "ERROR");
}

void CZQModemSim::PassThrough() {
  if (m_panel < 0) {
    m_panel = ::open(m_opt.panelPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_panel < 0) {
      Reply("NO CARRIER");
      return;
    }
    ZQMakeRaw(m_panel);
  }
  m_bConnected = true;
  // Counting from the connect makes the guard time hold at the start of a call too: a "+++" after
  // 50 ms goes to the panel as data.
  auto lastFromProgram = Clock::now();
  char buf[512];
  m_bDrop = false;
  while (!m_bStop) {
    if (m_bDrop) {
      m_bDrop = false;
      m_bConnected = false;
      Reply("NO CARRIER");
      return;
    }
    pollfd pfds[2] = {{m_pty.Master(), POLLIN, 0}, {m_panel, POLLIN, 0}};
    if (::poll(pfds, 2, 20) < 0) break;
    if (pfds[0].revents & POLLIN) {
      ssize_t n = ::read(m_pty.Master(), buf, sizeof buf);
      if (n > 0) {
        const auto now = Clock::now();
        // "+++" after a guard time of silence: back to command mode.
        if (n == 3 && std::string(buf, 3) == "+++" && now - lastFromProgram >= std::chrono::milliseconds(200)) {
          m_bConnected = false;
          Reply("OK");
          return;
        }
        lastFromProgram = now;
        WriteAll(m_panel, buf, static_cast<size_t>(n));
        m_nPassed += static_cast<size_t>(n);
      }
    }
    if (pfds[1].revents & POLLIN) {
      ssize_t n = ::read(m_panel, buf, sizeof buf);
      if (n > 0) WriteAll(m_pty.Master(), buf, static_cast<size_t>(n));
    }
  }
  m_bConnected = false;
}

void CZQModemSim::Run() {
  std::string line;
  char c = 0;
  while (!m_bStop) {
    pollfd pfd{m_pty.Master(), POLLIN, 0};
    if (::poll(&pfd, 1, 20) <= 0) continue;
    if (::read(m_pty.Master(), &c, 1) != 1) continue;
    if (c == '\r' || c == '\n') {
      // Empty lines are skipped, so a CR LF pair ends one command, not two.
      if (!line.empty()) HandleCommand(line);
      line.clear();
    } else if (line.size() < 256) {
      line += c;
    }
  }
}
