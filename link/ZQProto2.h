// Generic messages of the panel: device type, program information, time
// stamp, time change, minute signal, system busy. Keeps the panel clock and
// chooses the checksum size.
#pragma once

#include <atomic>
#include <string>

#include "link/ZQProto1.h"

class CZQProto2 : public CZQProto1 {
public:
  CZQProto2();

  // The panel clock (seconds, time-stamp form).
  uint32_t GetTimeStamp() const { return m_nClock; }

  virtual std::string GetInfoText() const;
  virtual std::string GetProgramName() const;
  virtual uint8_t GetDevType() const;
  virtual uint32_t GetVersion() const;
  virtual int GetNodeStatus() const;
  virtual void CPUOnline(bool commsUp, int systemMode) = 0;

  // Length of the program-information reply.
  static constexpr size_t kCPUInfoReplyLen = 181;

protected:
  bool HandleGenericMsg() override;
  void SetConnectOffline(int code) override;

private:
  bool HandleCPUInfoMsg();
  bool HandleTimeStampMsg();

  std::atomic<uint32_t> m_nClock{0};
};
