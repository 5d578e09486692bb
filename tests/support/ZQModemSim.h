// A simulated Hayes modem on a pseudo-terminal, for tests of the modem
// connection. It answers AT commands with "OK" (and "ATI" with its name),
// answers a dial command with a scripted result after a delay and, after
// "CONNECT", passes every byte between the program and a serial device (the
// simulated panel's line) in both directions until "+++" after a quiet
// guard time brings it back to command mode.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ZQSimPty.h"

struct ZQModemSimOptions {
  // The result of a dial: "CONNECT 2400", "BUSY", "NO ANSWER", "NO DIALTONE",
  // "NO CARRIER", "ERROR"; empty: the modem never answers the dial.
  std::string dialResult = "CONNECT 2400";
  int dialDelayMs = 100;
  std::string panelPath;  // the line the call reaches (after CONNECT)
  bool answerCommands = true;  // false: a modem that ignores everything
};

class CZQModemSim {
public:
  explicit CZQModemSim(const ZQModemSimOptions& options);
  ~CZQModemSim();
  CZQModemSim(const CZQModemSim&) = delete;
  CZQModemSim& operator=(const CZQModemSim&) = delete;

  const std::string& SlavePath() const { return m_pty.SlavePath(); }
  void Start();
  void Stop();

  // Every command line the modem received, in order.
  std::vector<std::string> GetCommands() const;
  // Bytes passed from the program to the panel while connected.
  size_t GetBytesPassed() const { return m_nPassed; }
  bool IsConnected() const { return m_bConnected; }
  // The far end hangs up a connected call: the modem says "NO CARRIER" and
  // goes back to command mode.
  void DropCall() { m_bDrop = true; }

private:
  void Run();
  void Reply(const std::string& text);
  void HandleCommand(const std::string& line);
  void PassThrough();

  ZQModemSimOptions m_opt;
  CZQSimPty m_pty;
  int m_panel = -1;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bDrop{false};
  std::atomic<size_t> m_nPassed{0};
  mutable std::mutex m_lock;
  std::vector<std::string> m_commands;
};
