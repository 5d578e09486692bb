/*
 * Moves single frames over a serial port, an adopted modem handle or a substitute channel.
 * OpenPort comes first, as reads and writes on a closed port transfer nothing and count as
 * time-outs. SendFrame encodes the transmit buffer; ReceiveFrame feeds line bytes to the decoder
 * until a frame, silence or a deadline ends the wait. Both leave error bits in m_nFlags, which
 * ReceiveFrame clears on entry, so a send error lasts until the next receive.
 */
#include "link/ZQProto0.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

CZQProto0::CZQProto0() = default;

CZQProto0::~CZQProto0() = default;

int CZQProto0::GetNodeAddr() const { return m_bExternalBus ? ZQ_NODE_EXTERNAL : ZQ_NODE_INTERNAL; }

IZQByteChannel& CZQProto0::Channel() {
  if (m_pChannel) return *m_pChannel;
  return m_port;
}

bool CZQProto0::IsPortOpen() const { return m_bOpen; }

void CZQProto0::OpenPort(const std::string& portName) {
  // The offline count and the last offline code are not reset here, so they run on across
  // connections.
  m_nMsgsSent = 0;
  m_nMsgsRcvd = 0;
  m_nTxTimeouts = 0;
  m_nRxTimeouts = 0;
  m_nRxCharTimeouts = 0;
  m_nRxMsgTimeouts = 0;
  m_nChecksumErrors = 0;
  m_nRxCharErrors = 0;
  SetChkSumSize(true, false);

  if (!m_pChannel) {
    if (m_bModem) {
      if (m_port.GetFd() != m_nModemFd) m_port.Adopt(m_nModemFd);
    } else {
      if (!m_port.IsOpen()) m_port.Open(portName);
    }
  }
  // Set before the speed and the purge: PurgeAll reaches the channel only while this is true, and
  // ClosePort, which SetBaudRate calls on failure, would otherwise return without closing
  // anything.
  m_bOpen = true;
  // Comms logging switched on records every connection's frames, not only
  // those of the connection it was switched on in.
  if (m_pLog) m_pLog->ResumeLog();
  if (!m_bModem) SetBaudRate(19200, 9600);
  PurgeAll();
}

void CZQProto0::ClosePort() {
  if (!m_bOpen) return;
  if (!m_pChannel) m_port.Close();  // an adopted modem handle is only released
  m_bModem = false;
  m_nModemFd = -1;
  // Cleared before GoOffline runs, so the override sees a closed port and a nested ClosePort
  // returns at once.
  m_bOpen = false;
  m_nInPos = m_nInLen = 0;
  GoOffline(OFFLINE_PORT_CLOSED);
  if (m_pLog) m_pLog->EndLog();
}

void CZQProto0::SetBaudRate(int internalRate, int externalRate) {
  const int rate = m_bExternalBus ? externalRate : internalRate;
  theApp.Trace("CZQProto0::SetBaudRate: %d baud\n", rate);
  m_nBaud = rate;
  // The speed of a modem or substitute channel is not touched; only m_nBaud notes the rate asked
  // for.
  if (m_pChannel || m_bModem) return;
  try {
    m_port.SetBaudRate(rate);
  } catch (const CZQError&) {
    // The port is closed before the error goes on, so a caller that catches it finds no
    // half-configured connection.
    ClosePort();
    throw;
  }
}

void CZQProto0::SetChkSumSize(bool txLong, bool rxLong) {
  m_bTxLong = txLong;
  m_decoder.SetLongChecksum(rxLong);
  theApp.Trace("CZQProto0::SetChkSumSize TX: %s, RX: %s\n", txLong ? "Long" : "Short",
               rxLong ? "Long" : "Short");
}

void CZQProto0::SetTimeOuts(int rxMs, int txCharMs, int rxLoggingMs) {
  m_nRxTimeout = rxMs;
  m_nTxCharTimeout = txCharMs;
  m_nRxLogTimeout = rxLoggingMs;
  theApp.Trace("CZQProto0::SetTimeOuts: %d ms(Rx) and %d ms(TxChar)\n", GetRxTimeout(), txCharMs);
}

// Worked out on each call, so switching logging on or off changes the wait from the next byte on.
int CZQProto0::GetRxTimeout() const { return IsCommsLogging() ? m_nRxLogTimeout.load() : m_nRxTimeout.load(); }

void CZQProto0::PurgeAll() {
  m_nInPos = m_nInLen = 0;
  if (m_bOpen) Channel().Purge();
}

int CZQProto0::DetectBaudRate() {
  theApp.Trace("CZQProto0::DetectBaudRate: Detecting Baud rate...\n");
  SetTimeOuts(m_timeouts.detect);
  for (int candidate : {19200, 9600, 2400}) {
    SetBaudRate(candidate, 9600);
    // Drops bytes taken in at the previous speed, which could otherwise spoil the pattern search.
    PurgeAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(m_timeouts.detectSettle));
    // One read of up to 256 bytes: whatever arrives until the buffer is full
    // or the line pauses for the receive time-out.
    uint8_t data[256];
    size_t n = 0;
    while (n < sizeof data) {
      size_t got = Channel().Read(data + n, sizeof data - n, GetRxTimeout());
      if (got == 0) break;
      n += got;
    }
    theApp.Trace("CZQProto0::DetectBaudRate: Received %d chars\n", static_cast<int>(n));
    const int found = ZQFindBaudPattern(data, n);
    if (found != 0) {
      if (found == 1)
        theApp.Trace("CZQProto0::DetectBaudRate: SPV Pattern detected at %d baud\n", candidate);
      else
        theApp.Trace("CZQProto0::DetectBaudRate: CMD_QRY Pattern detectedat %d baud\n", candidate);
      SetTimeOuts(m_timeouts.normal);
      return candidate;
    }
  }
  // Nothing matched at any speed, so the normal time-outs and the speeds OpenPort sets are put
  // back.
  SetTimeOuts(m_timeouts.normal);
  SetBaudRate(19200, 9600);
  return -1;
}

// Waits on the line only when the read-ahead buffer is empty. One read may bring the end of a
// frame and the start of the next; the remainder stays in m_in for later calls. False means that
// nothing came in time or the port is closed.
bool CZQProto0::ReadByte(uint8_t& c, int timeoutMs) {
  if (m_nInPos >= m_nInLen) {
    m_nInPos = 0;
    m_nInLen = m_bOpen ? Channel().Read(m_in.data(), m_in.size(), timeoutMs) : 0;
    if (m_nInLen == 0) return false;
  }
  c = m_in[m_nInPos++];
  return true;
}

uint16_t CZQProto0::ReceiveFrame() {
  // Without a complete frame the buffer keeps the bytes of an earlier one; the NACK type prevents
  // those from passing for a new command.
  m_rx[0] = FRAME_NACK;
  m_nFlags = 0;
  m_decoder.Reset();
  // A line that keeps sending without completing a frame (another device, or
  // noise) ends the wait with flag 0x08 once the receive time-out has passed
  // since its first byte, so that the worker still gets to its commands.
  bool started = false;
  std::chrono::steady_clock::time_point msgDeadline;
  for (;;) {
    uint8_t c;
    const int rxTimeout = GetRxTimeout();
    if (!ReadByte(c, rxTimeout)) {
      m_nFlags |= FRAMEERR_RX_TMOUT;
      break;
    }
    const auto result = m_decoder.Feed(c);
    if (result == CZQFrameDecoder::MORE) {
      const auto now = std::chrono::steady_clock::now();
      if (!started) {
        started = true;
        // Set once, at the first byte, and not moved afterwards, whereas silence is timed anew for
        // each read. With a time-out of 4000 ms, bytes that arrive every second end the wait at
        // the first one later than 4000 ms after the start.
        msgDeadline = now + std::chrono::milliseconds(rxTimeout);
      } else if (now > msgDeadline) {
        m_nFlags |= FRAMEERR_MSG_TMOUT;
        break;
      }
      continue;
    }
    // A frame with a wrong checksum is copied too, so the comms log shows what arrived.
    std::copy_n(m_decoder.Frame(), ZQ_FRAME_SIZE, m_rx.begin());
    if (result == CZQFrameDecoder::FRAME_BAD_CHECKSUM) m_nFlags |= FRAMEERR_CHECKSUM;
    break;
  }
  if (m_pLog && m_pLog->IsOpen()) {
    m_pLog->AddRecord(COMMSLOG_RECEIVE, m_rx.data(), m_rx.size());
    if (m_nFlags != 0) m_pLog->AddRecord(COMMSLOG_ERROR, &m_nFlags, sizeof m_nFlags);
  }
  // Counts every wait, including those that ended without a frame.
  ++m_nMsgsRcvd;
  if (m_nFlags & FRAMEERR_RX_TMOUT) ++m_nRxTimeouts;
  if (m_nFlags & FRAMEERR_CHAR_TMOUT) ++m_nRxCharTimeouts;
  if (m_nFlags & FRAMEERR_MSG_TMOUT) ++m_nRxMsgTimeouts;
  if (m_nFlags & FRAMEERR_CHECKSUM) ++m_nChecksumErrors;
  if (m_nFlags & FRAMEERR_CHAR_ERROR) ++m_nRxCharErrors;
  return m_nFlags;
}

void CZQProto0::SendFrame() {
  // The two checksum bytes follow the message, whose length is in byte 2, so that length must
  // leave room for them in the buffer. They are still zero when the frame is logged.
  const size_t chk = ZQ_FRAME_HEADER + m_tx[2];
  m_tx[chk] = 0;
  m_tx[chk + 1] = 0;
  if (m_pLog && m_pLog->IsOpen()) m_pLog->AddRecord(COMMSLOG_SEND, m_tx.data(), m_tx.size());

  const std::vector<uint8_t> line = ZQEncodeFrame(m_tx.data(), m_bTxLong);
  const uint16_t sum = ZQFrameChecksum(m_tx.data());
  m_tx[chk] = static_cast<uint8_t>(sum & 0xFF);
  m_tx[chk + 1] = static_cast<uint8_t>(sum >> 8);

  const int perChar = m_nTxCharTimeout.load();
  // The time allowed grows with the encoded length: 20 bytes at 100 ms each give 2000 ms. A result
  // of zero or less becomes 1 ms in the write.
  const int total = perChar * static_cast<int>(line.size());
  const size_t written = m_bOpen ? Channel().Write(line.data(), line.size(), total > 0 ? total : 1) : 0;
  if (written < line.size()) {
    m_nFlags |= FRAMEERR_TX_TMOUT;
    ++m_nTxTimeouts;
  }
  ++m_nMsgsSent;
}

// Only notes the handle; the next OpenPort adopts it.
void CZQProto0::SetModemHandle(int fd) {
  m_nModemFd = fd;
  m_bModem = true;
}

void CZQProto0::ClearModemHandle() { m_bModem = false; }

void CZQProto0::AddCommsDown(int code) {
  ++m_nCommsDown;
  m_nLastOffline = code;
}

// Each counter is atomic but is read on its own, so a snapshot taken while the worker runs may mix
// values from before and after a frame.
ZQLinkStatistics CZQProto0::GetStatistics() const {
  ZQLinkStatistics s;
  s.msgsSent = m_nMsgsSent;
  s.msgsRcvd = m_nMsgsRcvd;
  s.txTimeouts = m_nTxTimeouts;
  s.rxTimeouts = m_nRxTimeouts;
  s.rxCharTimeouts = m_nRxCharTimeouts;
  s.rxMsgTimeouts = m_nRxMsgTimeouts;
  s.checksumErrors = m_nChecksumErrors;
  s.rxCharErrors = m_nRxCharErrors;
  s.commsDownCount = m_nCommsDown;
  s.lastOfflineCode = m_nLastOffline;
  return s;
}
