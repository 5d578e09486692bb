/*
 * Opens a pseudo-terminal pair for a simulator and puts the slave end in raw mode. The constructor
 * either ends with both descriptors open or closes what it had opened and throws; Close serves
 * that path and the destructor alike.
 */
#include "tests/support/ZQSimPty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

void ZQMakeRaw(int fd) {
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
}

CZQSimPty::CZQSimPty(const char* who) {
  const std::string name = who;
  try {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
      throw std::runtime_error(name + ": no pseudo-terminal");
    char path[128];
    if (ptsname_r(m_master, path, sizeof path) != 0) throw std::runtime_error(name + ": ptsname");
    m_strSlave = path;
    m_slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) throw std::runtime_error(name + ": cannot open " + m_strSlave);
    ZQMakeRaw(m_slave);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the descriptors are closed here.
    Close();
    throw;
  }
}

CZQSimPty::~CZQSimPty() { Close(); }

void CZQSimPty::Close() {
  if (m_slave >= 0) ::close(m_slave);
  if (m_master >= 0) ::close(m_master);
  m_slave = m_master = -1;
}
