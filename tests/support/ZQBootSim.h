// A simulated ZQ-640 boot loader on a pseudo-terminal, for the tests of the
// boot-loader upgrade. The program under test opens SlavePath().
//
// The boot loader prints its menu, with "2. Read Application S-Record",
// every menu interval until a "2" arrives; then it answers
// "Waiting for Application S-Record" and takes S-record text up to a
// termination record (S7, S8 or S9), and answers "<n> Data words.".
// Scenarios: no menu, "2" ignored, no confirmation, and an XOFF/XON pause in
// the middle of the image.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <termios.h>

#include "tests/support/ZQSimPty.h"

struct ZQBootSimOptions {
  bool showMenu = true;
  bool answerTwo = true;
  bool confirm = true;
  int menuIntervalMs = 100;
  // After this many image bytes: XOFF, a pause, then XON (0: never).
  size_t pauseAfter = 0;
  int pauseMs = 150;
};

class CZQBootSim {
public:
  explicit CZQBootSim(const ZQBootSimOptions& options = ZQBootSimOptions());
  ~CZQBootSim();
  CZQBootSim(const CZQBootSim&) = delete;
  CZQBootSim& operator=(const CZQBootSim&) = delete;

  const std::string& SlavePath() const { return m_pty.SlavePath(); }
  void Start();
  void Stop();

  // What the boot loader saw.
  int TwosReceived() const { return m_nTwos.load(); }
  bool Confirmed() const { return m_bConfirmed.load(); }
  std::string Image() const;
  // The line settings the program left on the port (while it is open).
  bool GetLineSettings(termios& tio) const { return tcgetattr(m_pty.Slave(), &tio) == 0; }
  // Whether the program had XON/XOFF on while the image came.
  bool SawFlowControl() const { return m_bFlowControl.load(); }
  int SpeedSeen() const { return m_nSpeed.load(); }

private:
  void Run();
  void Send(const std::string& text);

  ZQBootSimOptions m_opt;
  CZQSimPty m_pty;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nTwos{0};
  std::atomic<bool> m_bConfirmed{false};
  std::atomic<bool> m_bFlowControl{false};
  std::atomic<int> m_nSpeed{0};
  mutable std::mutex m_lock;
  std::string m_image;
};
