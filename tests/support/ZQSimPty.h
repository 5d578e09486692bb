// The simulator's side of a pseudo-terminal: the master end, not blocking,
// and the slave end kept open raw from this side too, so that the program's
// open and close never leave the master without a slave and nothing echoes.
// The program opens the slave by its path. Both ends close with the object.
#pragma once

#include <string>

class CZQSimPty {
public:
  // `who` names the simulator in the errors (std::runtime_error).
  explicit CZQSimPty(const char* who);
  ~CZQSimPty();
  CZQSimPty(const CZQSimPty&) = delete;
  CZQSimPty& operator=(const CZQSimPty&) = delete;

  int Master() const { return m_master; }
  int Slave() const { return m_slave; }
  const std::string& SlavePath() const { return m_strSlave; }

private:
  void Close();

  int m_master = -1;
  int m_slave = -1;
  std::string m_strSlave;
};

// Makes a terminal line raw: no echo, no line editing, bytes as they come.
void ZQMakeRaw(int fd);
