// The modem line of a telephone connection, driven with Hayes AT commands on
// a serial device: the list of usable modems, opening one at 2400 8N1 with
// DTR and RTS raised, dialling, reading the modem's result lines as call
// states, and handing the connected line's descriptor to the panel link.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZQSerialPort;

// One usable modem: its device path and the name it gives itself.
struct CTAPILineInfo {
  int nDeviceId = -1;   // position in the configured list
  std::string strName;  // "<ATI answer> (<path>)", or the path alone
  std::string strPath;
};

class CZQTapiLine {
public:
  // Call states (the values of the classic telephony interface).
  enum : int {
    STATE_NONE = 0,
    STATE_IDLE = 0x1,
    STATE_DIALTONE = 0x8,
    STATE_BUSY = 0x40,
    STATE_CONNECTED = 0x100,
    STATE_DISCONNECTED = 0x4000,
  };
  // Disconnect modes of STATE_DISCONNECTED.
  enum : uint32_t {
    DISC_NORMAL = 0x1,
    DISC_BUSY = 0x20,
    DISC_NOANSWER = 0x40,
    DISC_NODIALTONE = 0x1000,
  };
  // Results of MakeCall and GetCommHandle below 0 / the code without a call.
  static constexpr long ERR_NUMBER = -0x7FFFFFF0L;  // a number that may not be dialled
  static constexpr long ERR_WRITE = -0x7FFFFFEFL;   // the modem did not take the command
  static constexpr long ERR_NOT_CONNECTED = 1167;

  // Time limits; tests shorten them.
  struct Timings {
    int answerMs = 1000;  // an "OK" to a command
    int guardMs = 1000;   // silence around "+++"
    int dtrDropMs = 1000;
  };

  CZQTapiLine();
  virtual ~CZQTapiLine();
  CZQTapiLine(const CZQTapiLine&) = delete;
  CZQTapiLine& operator=(const CZQTapiLine&) = delete;

  void SetTimings(const Timings& t) { m_timings = t; }

  // The candidate modem devices (profile value Link/ModemPorts, paths kept
  // apart by ','); the open line becomes none. False when none is configured.
  bool Initialize(const std::string& devices);
  // Every candidate that answers "AT" with "OK", named from "ATI".
  std::vector<CTAPILineInfo> EnumLines();
  // Opens the device exclusively at 2400 8N1 raw, DTR and RTS raised, and
  // resets it ("AT&F", "ATE0V1Q0X4", each answered "OK"). False on failure,
  // with the line closed.
  bool OpenLine(const CTAPILineInfo& line);
  // Dials the number ("ATDT<number>\r" after ZQMakeDialString). 0 when the
  // command went out; ERR_NUMBER for a number that may not be dialled;
  // ERR_WRITE when the modem did not take it.
  long MakeCall(const std::string& number);
  // Waits up to `ms` for a result line of the modem. True when the call
  // state changed (GetCallState, GetDisconnectMode tell how).
  bool WaitEvent(int ms);
  int GetCallState() const { return m_nCallState; }
  uint32_t GetDisconnectMode() const { return m_nDisconnectMode; }
  bool IsConnected() const { return m_bConnected; }
  // The descriptor of the connected line (the link adopts it); ERR_NOT_CONNECTED without a call.
  long GetCommHandle(int& fd) const;
  // Ends a call (DTR low, "+++", "ATH0") and closes the device. Nothing when closed.
  void Close();

  // Text 3129 "TAPI error 0x%08X" with the code.
  static std::string ErrorText(long code);

private:
  // Sends a command and waits for "OK"; false on "ERROR", another answer or none.
  bool Command(CZQSerialPort& port, const std::string& cmd, std::string* answer = nullptr);
  bool WriteText(CZQSerialPort& port, const std::string& text);
  // The next complete result line, waiting at most `ms`; false when none came.
  bool ReadLine(CZQSerialPort& port, std::string& line, int ms);
  // True when the line is a result that sets the call state.
  bool ApplyResult(const std::string& line);

  Timings m_timings;
  std::vector<std::string> m_devices;
  std::unique_ptr<CZQSerialPort> m_pPort;
  std::string m_strPending;  // bytes read and not yet a whole line
  int m_nDeviceId = -1;
  bool m_bCall = false;
  bool m_bConnected = false;
  int m_nCallState = STATE_NONE;
  uint32_t m_nDisconnectMode = 0;
};
