// Serial layer of the panel protocol: the port, framing, checksums, baud-rate
// detection, error flags and statistics. Runs on the link worker thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "link/ZQCommsLog.h"
#include "link/ZQFrameCodec.h"
#include "link/ZQLinkDefs.h"
#include "link/ZQLinkTimeouts.h"
#include "platform/serial/ZQSerialPort.h"

// A snapshot of the link statistics.
struct ZQLinkStatistics {
  uint32_t msgsSent = 0;
  uint32_t msgsRcvd = 0;
  uint16_t txTimeouts = 0;
  uint16_t rxTimeouts = 0;
  uint16_t rxCharTimeouts = 0;
  uint16_t rxMsgTimeouts = 0;
  uint16_t checksumErrors = 0;
  uint16_t rxCharErrors = 0;
  uint32_t commsDownCount = 0;
  int lastOfflineCode = 0;
};

class CZQProto0 {
public:
  CZQProto0();
  virtual ~CZQProto0();
  CZQProto0(const CZQProto0&) = delete;
  CZQProto0& operator=(const CZQProto0&) = delete;

  virtual int GetNodeAddr() const;
  virtual void GoOffline(int code) = 0;

  // Opens the device (or takes the modem handle or the channel in use),
  // clears the statistics, sets TX Long and RX Short checksums, sets the
  // speeds 19200 (internal bus) and 9600 (external bus) and purges.
  void OpenPort(const std::string& portName);
  void ClosePort();
  bool IsPortOpen() const;
  void SetBaudRate(int internalRate, int externalRate);
  void SetChkSumSize(bool txLong, bool rxLong);
  void SetTimeOuts(int rxMs, int txCharMs, int rxLoggingMs);
  void SetTimeOuts(const ZQPortTimeouts& t) { SetTimeOuts(t.rx, t.txChar, t.rxLogging); }
  // The speed at which the panel was found, or -1.
  int DetectBaudRate();
  // Reads one frame into the receive buffer; returns its error flags: 0x02
  // after the receive time-out of silence, 0x08 when bytes keep coming for
  // that long without making a frame, 0x10 on a checksum mismatch.
  uint16_t ReceiveFrame();
  // Sends the transmit buffer, whose header and message the caller filled.
  void SendFrame();

  void SetModemHandle(int fd);
  void ClearModemHandle();
  bool HasModemHandle() const { return m_bModem; }
  // Runs the protocol over `channel` in place of a device (not owned; null
  // returns to the device). The serial layer then never touches a device.
  // A test seam: the program always runs on its serial port.
  void SetChannel(IZQByteChannel* channel) { m_pChannel = channel; }
  void SetCommsLog(IZQCommsLog* log) { m_pLog = log; }
  IZQCommsLog* GetCommsLog() const { return m_pLog; }
  bool IsCommsLogging() const { return m_pLog && m_pLog->IsLogging(); }

  // A test seam (short time-outs against the simulator): the program keeps
  // the default sets.
  void SetTimeoutSets(const ZQLinkTimeouts& t) { m_timeouts = t; }
  const ZQLinkTimeouts& GetTimeoutSets() const { return m_timeouts; }

  ZQLinkStatistics GetStatistics() const;
  bool IsExternalBus() const { return m_bExternalBus; }
  // The receive time-out now in force.
  int GetRxTimeout() const;
  int GetBaudRate() const { return m_nBaud; }

  const uint8_t* RxFrame() const { return m_rx.data(); }
  uint8_t* TxFrame() { return m_tx.data(); }
  const uint8_t* TxFrame() const { return m_tx.data(); }
  uint16_t GetFlags() const { return m_nFlags; }
  bool IsTxLong() const { return m_bTxLong; }
  bool IsRxLong() const { return m_decoder.IsLongChecksum(); }

protected:
  void SetExternalBusFlag(bool external) { m_bExternalBus = external; }
  void AddCommsDown(int code);

private:
  IZQByteChannel& Channel();
  bool ReadByte(uint8_t& c, int timeoutMs);
  void PurgeAll();

  CZQSerialPort m_port;
  IZQByteChannel* m_pChannel = nullptr;
  bool m_bModem = false;
  int m_nModemFd = -1;
  bool m_bOpen = false;
  std::atomic<bool> m_bExternalBus{false};
  bool m_bTxLong = true;
  int m_nBaud = 0;
  IZQCommsLog* m_pLog = nullptr;
  ZQLinkTimeouts m_timeouts;

  // Time-outs in force: may be set from the caller's thread (leaving
  // configuration mode) while the worker reads them.
  std::atomic<int> m_nRxTimeout{4000};
  std::atomic<int> m_nTxCharTimeout{100};
  std::atomic<int> m_nRxLogTimeout{8000};

  std::array<uint8_t, ZQ_FRAME_SIZE> m_rx{};
  std::array<uint8_t, ZQ_FRAME_SIZE> m_tx{};
  uint16_t m_nFlags = 0;
  CZQFrameDecoder m_decoder;
  // Bytes read from the line and not yet fed to the decoder.
  std::array<uint8_t, 256> m_in{};
  size_t m_nInPos = 0;
  size_t m_nInLen = 0;

  std::atomic<uint32_t> m_nMsgsSent{0};
  std::atomic<uint32_t> m_nMsgsRcvd{0};
  std::atomic<uint16_t> m_nTxTimeouts{0};
  std::atomic<uint16_t> m_nRxTimeouts{0};
  std::atomic<uint16_t> m_nRxCharTimeouts{0};
  std::atomic<uint16_t> m_nRxMsgTimeouts{0};
  std::atomic<uint16_t> m_nChecksumErrors{0};
  std::atomic<uint16_t> m_nRxCharErrors{0};
  std::atomic<uint32_t> m_nCommsDown{0};
  std::atomic<int> m_nLastOffline{0};
};
