/*
 * Talks to a modem in text commands ending in CR and turns its answer lines into call states.
 * Initialize sets the candidate paths, EnumLines probes them through temporary ports, and OpenLine
 * keeps one port in m_pPort for MakeCall, WaitEvent, GetCommHandle and Close. Incoming bytes
 * gather in m_strPending, which all ports share, so it is emptied whenever the port or the
 * conversation changes. Nothing reads in the background: after MakeCall the state moves only while
 * WaitEvent is being called.
 */
#include "platform/modem/ZQTapiLine.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "platform/modem/ZQPhoneNumber.h"
#include "platform/serial/ZQSerialPort.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kModemBaud = 2400;
constexpr int kWriteMs = 1000;

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Result lines of the modem and the call state each gives.
struct ResultRow {
  const char* text;
  int state;
  // Stays 0 in rows whose state is not STATE_DISCONNECTED, so a mode from an earlier call does not
  // survive the next result.
  uint32_t mode;
};

constexpr ResultRow kResults[] = {
    {"CONNECT", CZQTapiLine::STATE_CONNECTED, 0},
    {"BUSY", CZQTapiLine::STATE_BUSY, 0},
    {"NO ANSWER", CZQTapiLine::STATE_DISCONNECTED, CZQTapiLine::DISC_NOANSWER},
    {"NO DIALTONE", CZQTapiLine::STATE_DIALTONE, 0},
    {"NO DIAL TONE", CZQTapiLine::STATE_DIALTONE, 0},
    {"NO CARRIER", CZQTapiLine::STATE_DISCONNECTED, CZQTapiLine::DISC_NORMAL},
    {"ERROR", CZQTapiLine::STATE_IDLE, 0},
};

}  // namespace

CZQTapiLine::CZQTapiLine() = default;

CZQTapiLine::~CZQTapiLine() { Close(); }

bool CZQTapiLine::Initialize(const std::string& devices) {
  Close();
  m_devices.clear();
  std::stringstream in(devices);
  std::string item;
  // Empty items are dropped after trimming: "/dev/ttyS0, ,/dev/ttyS1" gives two candidates.
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!item.empty()) m_devices.push_back(item);
  }
  return !m_devices.empty();
}

std::vector<CTAPILineInfo> CZQTapiLine::EnumLines() {
  std::vector<CTAPILineInfo> lines;
  for (size_t i = 0; i < m_devices.size(); ++i) {
    CZQSerialPort port;
    try {
      port.Open(m_devices[i]);
      port.SetBaudRate(kModemBaud);
    } catch (const CZQError&) {
      continue;  // absent or in use: not offered
    }
    // A late answer from the previous candidate must not count as this one's "OK".
    m_strPending.clear();
    if (!Command(port, "AT")) continue;
    std::string answer;
    CTAPILineInfo info;
    // The index counts skipped candidates too: when the first device is absent, the second still
    // gets 1.
    info.nDeviceId = static_cast<int>(i);
    info.strPath = m_devices[i];
    info.strName = Command(port, "ATI", &answer) && !answer.empty() ? answer + " (" + m_devices[i] + ")"
                                                                   : m_devices[i];
    lines.push_back(info);
  }
  m_strPending.clear();
  return lines;
}

bool CZQTapiLine::OpenLine(const CTAPILineInfo& line) {
  Close();
  auto port = std::make_unique<CZQSerialPort>();
  try {
    port->Open(line.strPath);
    port->SetBaudRate(kModemBaud);
  } catch (const CZQError&) {
    return false;
  }
  // Has to follow SetBaudRate, which by default drops both lines.
  port->SetModemLines(true, true);
  m_strPending.clear();
  // ApplyResult compares words, so the modem must send results (Q0) as text (V1); X4 adds the busy
  // and dial tone results, and E0 stops the echo. The port is still local here, so a refusal
  // closes it on return and m_pPort stays empty.
  if (!Command(*port, "AT&F") || !Command(*port, "ATE0V1Q0X4")) return false;
  m_pPort = std::move(port);
  m_nDeviceId = line.nDeviceId;
  m_nCallState = STATE_NONE;
  m_nDisconnectMode = 0;
  return true;
}

long CZQTapiLine::MakeCall(const std::string& number) {
  std::string dial;
  // Checked before the port, so a bad number gives ERR_NUMBER even with no line open.
  if (!ZQMakeDialString(number, dial)) return ERR_NUMBER;
  if (!m_pPort) return ERR_WRITE;
  // Results left over from an earlier command would otherwise be taken as the outcome of this
  // call.
  m_pPort->Purge();
  m_strPending.clear();
  if (!WriteText(*m_pPort, "ATDT" + dial + "\r")) return ERR_WRITE;
  m_bCall = true;
  m_bConnected = false;
  m_nCallState = STATE_NONE;
  return 0;
}

bool CZQTapiLine::WaitEvent(int ms) {
  // Returns at once, without waiting, when no call is under way; ApplyResult ends the call on
  // every result but CONNECT.
  if (!m_pPort || !m_bCall) return false;
  std::string line;
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    // With no time left this still takes a line that has already arrived, so WaitEvent(0) works as
    // a poll.
    if (!ReadLine(*m_pPort, line, left > 0 ? left : 0)) return false;
    if (ApplyResult(line)) return true;
    if (left <= 0) return false;
  }
}

bool CZQTapiLine::ApplyResult(const std::string& line) {
  ZQTrace("CZQTapiLine: modem result \"%s\"\n", line.c_str());
  for (const auto& row : kResults) {
    // Only the start has to match, so "CONNECT 2400" counts as CONNECT. No row's text begins
    // another's, so their order does not matter.
    if (!StartsWith(line, row.text)) continue;
    m_nCallState = row.state;
    m_nDisconnectMode = row.mode;
    m_bConnected = row.state == STATE_CONNECTED;
    // A call that failed or ended needs no hang-up, and Close then skips the escape sequence.
    // After CONNECT m_bCall stays set.
    if (!m_bConnected) m_bCall = false;
    return true;
  }
  // Anything else ("RINGING", "CARRIER 2400", an echo) leaves the state.
  return false;
}

long CZQTapiLine::GetCommHandle(int& fd) const {
  if (!m_bConnected || !m_pPort) return ERR_NOT_CONNECTED;
  // The port keeps ownership: the descriptor is good only until Close. On an error fd is left as
  // it was.
  fd = m_pPort->GetFd();
  return 0;
}

void CZQTapiLine::Close() {
  if (!m_pPort) return;
  if (m_bCall || m_bConnected) {
    // Drop DTR (refused on a pseudo-terminal, which is fine), then the
    // escape to command mode and the hang-up.
    if (m_pPort->SetModemLines(false, false))
      std::this_thread::sleep_for(std::chrono::milliseconds(m_timings.dtrDropMs));
    // The modem takes "+++" as an escape only with silence before and after it; without the pauses
    // it would pass as data.
    std::this_thread::sleep_for(std::chrono::milliseconds(m_timings.guardMs));
    WriteText(*m_pPort, "+++");
    std::this_thread::sleep_for(std::chrono::milliseconds(m_timings.guardMs));
    // Removes remaining call data and the answer to the escape, so the "OK" read next belongs to
    // ATH0. Its outcome is ignored, as the device is closed either way.
    m_pPort->Purge();
    m_strPending.clear();
    Command(*m_pPort, "ATH0");
  }
  m_pPort->Close();
  m_pPort.reset();
  m_strPending.clear();
  m_nDeviceId = -1;
  m_bCall = false;
  m_bConnected = false;
  m_nCallState = STATE_NONE;
  m_nDisconnectMode = 0;
}

std::string CZQTapiLine::ErrorText(long code) {
  // The cast keeps the low 32 bits, so ERR_NUMBER (-0x7FFFFFF0) shows as 0x80000010.
  return ZQFormat(ZQLoadString(3129).c_str(), static_cast<unsigned>(code));
}

bool CZQTapiLine::WriteText(CZQSerialPort& port, const std::string& text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  // A partly written command counts as a failure.
  return port.Write(p, text.size(), kWriteMs) == text.size();
}

bool CZQTapiLine::Command(CZQSerialPort& port, const std::string& cmd, std::string* answer) {
  if (!WriteText(port, cmd + "\r")) return false;
  // One deadline covers the whole answer, however many lines come before "OK".
  auto deadline = Clock::now() + std::chrono::milliseconds(m_timings.answerMs);
  std::string line;
  while (true) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0 || !ReadLine(port, line, left)) return false;
    if (line == "OK") return true;
    if (line == "ERROR") return false;
    if (line == cmd) continue;  // the modem's echo
    // Only the first line is kept; later ones are read and dropped until "OK". On a false return
    // the answer may already hold text.
    if (answer && answer->empty()) *answer = line;
  }
}

bool CZQTapiLine::ReadLine(CZQSerialPort& port, std::string& line, int ms) {
  // One byte at a time: after "CONNECT" the next bytes belong to the panel.
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    size_t eol = m_strPending.find_first_of("\r\n");
    while (eol != std::string::npos) {
      // "\r\nOK\r\n" gives empty lines for the first CR and LF, which are skipped, then "OK". The
      // last LF is dropped the same way by the next call.
      line = Trim(m_strPending.substr(0, eol));
      m_strPending.erase(0, eol + 1);
      if (!line.empty()) return true;
      eol = m_strPending.find_first_of("\r\n");
    }
    if (m_strPending.size() > 256) m_strPending.clear();  // no modem says that much in a line
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    uint8_t c = 0;
    // On a time-out the partial line stays in m_strPending, and the next call goes on from it.
    if (port.Read(&c, 1, left > 0 ? left : 0) != 1) return false;
    m_strPending += static_cast<char>(c);
  }
}
