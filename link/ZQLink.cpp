#include "link/ZQLink.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "link/ZQMsgData.h"

namespace {

constexpr int16_t kPanelJob = static_cast<int16_t>(0x8000);
// A firmware value that makes the code version expect its longest record:
// the first read of a connection does not know the panel's firmware yet.
constexpr int32_t kLongestForm = 0;
constexpr CFG_ID kCodeVersionId = CZQSCUCodeVersion::SCU_ROM_VERSION;

void Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

CZQLink::CZQLink() {
  for (CZQStruct* s : {static_cast<CZQStruct*>(&m_codeVersion), static_cast<CZQStruct*>(&m_configInfo),
                       static_cast<CZQStruct*>(&m_hwInfo), static_cast<CZQStruct*>(&m_passwordInfo)})
    s->SetJob(kPanelJob, kPanelJob);
  m_codeVersion.SetByteSwap(true);
  m_configInfo.SetByteSwap(true);
  m_passwordInfo.SetByteSwap(true);
  m_configInfo.SetLinkState(this);
  m_handler.SetCommsLog(&m_log);
}

CZQLink::~CZQLink() {
  if (m_handler.IsRunning()) {
    try {
      Disconnect();
    } catch (const CZQError&) {
    }
  }
}

bool CZQLink::IsPortConfigured() { return !theApp.GetProfile().GetString("Link", "Port").empty(); }

// ---- connection ----------------------------------------------------------------

void CZQLink::SetLinkActive(bool on, bool viaModem) {
  if (on) {
    if (IsConnected()) return;
    // A worker that lost the panel (a failed command, a silent line) may
    // still be winding down or waiting for the panel to synchronise again:
    // it is ended first (bounded by the command wait), then the link
    // connects afresh and reads the panel's identity again.
    if (m_handler.IsRunning()) {
      theApp.Trace("CZQLink: restarting a link that went offline\n");
      Disconnect();
    } else if (m_bModemCall) {
      // The link of this call ended (the far end hung up, the line fell
      // silent): the call is dead, and the connection dials afresh.
      theApp.Trace("CZQLink: hanging up the call of a link that went offline\n");
      if (m_pHost) m_pHost->HangUp();
      m_handler.ClearModemHandle();
      m_bModemCall = false;
    }
    Connect(viaModem);
  } else if (m_handler.IsRunning()) {
    Disconnect();
  }
}

void CZQLink::Connect(bool viaModem) {
  if (viaModem) {
    int fd = -1;
    if (!m_pHost || m_pHost->Dial(fd) != 1) return;  // cancelled or failed: already reported
    // Direct serial chosen: no call, the configured port is opened.
    if (fd >= 0) {
      m_handler.SetModemHandle(fd);
      m_bModemCall = true;
    }
  }
  theApp.Trace("CZQLink: Starting up Link...\n");
  // A password (and a master-password reset) kept from an earlier
  // connection belongs to that panel: this one is asked for its own.
  if (m_pHost) {
    m_pHost->SetCfgPassword(std::string());
    m_pHost->SetMasterReset(false);
  }
  m_bStarting = true;
  try {
    CZQDlgAbort progress(true, true, m_pHost ? m_pHost->GetMainWindow() : nullptr);
    progress.Start(3134, 0, 3, 1);
    if (m_strPort.empty())
      m_handler.StartUp();
    else
      m_handler.StartUp(m_strPort);
    progress.Step();

    m_codeVersion.SetProduct(CZQStruct::NO_PRODUCT, kLongestForm, CZQStruct::NO_SYSTEM);
    m_codeVersion.ReceiveData(*this);
    CheckFirmwareVersion();
    progress.Step();

    const uint16_t product = static_cast<uint16_t>(GetProductType());
    const int32_t firmware = GetVersNo();
    const uint8_t system = static_cast<uint8_t>(GetSystemType());
    // From now on the record has the panel's own size.
    m_codeVersion.SetProduct(product, firmware, system);
    m_configInfo.SetProduct(product, firmware, system);
    m_configInfo.ReceiveData(*this);
    if (!m_pHost || !m_pHost->IsProductTypeEnabled(product)) throw CZQError(118, "", "");

    m_hwInfo.SetProduct(product, firmware, system);
    m_hwInfo.ReceiveData(*this);
    m_passwordInfo.ReceiveData(*this);
    progress.Step();
    Sleep(m_nIdentityPauseMs);

    if (m_pHost->IsModifyModeChosen()) m_pHost->RunModifyMode();
    if (m_pHost->GetModel(product, system, m_hwInfo) == 255) throw CZQError(118, "", "");

    std::tm first{};
    first.tm_year = 1999 - 1900;
    first.tm_mon = 0;
    first.tm_mday = 1;
    first.tm_isdst = -1;
    const CZQTimeStamp clock = GetPanelTime();
    if (!clock.IsValid() || clock.GetTime() < std::mktime(&first)) throw CZQError(113, "", "");

    theApp.Trace("CZQLink: Connected to product VersNo %#08x\n", static_cast<unsigned>(firmware));
    m_bStarting = false;
    m_nAccessLevel = ACCESS_NONE;
  } catch (const CZQError&) {
    try {
      m_handler.Stop(true);
    } catch (const CZQError&) {
    }
    if (m_bModemCall) {
      if (m_pHost) m_pHost->HangUp();
      m_handler.ClearModemHandle();
      m_bModemCall = false;
    }
    if (m_pHost) m_pHost->OnConnectFailed();
    m_bStarting = false;
    throw;
  }
}

void CZQLink::Disconnect() {
  theApp.Trace("CZQLink: Shutting down link...\n");
  try {
    if (m_handler.GetStatus() == LINK_CONFIG) ExitConfigMode(false);
  } catch (const CZQError& e) {
    // The link goes down whatever the panel made of the request.
    theApp.Trace("CZQLink: leaving configuration mode failed: %s\n", e.GetErrorMessage().c_str());
  }
  m_handler.Stop(true);
  if (m_bModemCall) {
    if (m_pHost) m_pHost->HangUp();
    m_handler.ClearModemHandle();
    m_bModemCall = false;
  }
}

void CZQLink::CheckLinkState(int need) const {
  const int status = m_handler.GetStatus();
  if (need == 1) {
    if (status == LINK_OFFLINE) throw CZQError(100, "", "");
  } else if (need == 2) {
    if (status == LINK_OFFLINE) throw CZQError(100, "", "");
    if (status != LINK_CONFIG) throw CZQError(101, "", "");
  } else {
    ZQVERIFY_FAILED();
  }
}

void CZQLink::CheckFirmwareVersion() {
  const uint32_t version = static_cast<uint32_t>(GetVersNo());
  if (version < FIRMWARE_MIN) throw CZQError(126, "", "");
  if (version <= FIRMWARE_OLD_LAST &&
      theApp.MessageBoxId(840, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
    throw CZQError(3, "", "");
}

int CZQLink::GetSystemType() const {
  if (!m_handler.IsRunning() || !m_codeVersion.IsValid()) return 255;
  return m_codeVersion.GetMasterRev();
}

int CZQLink::GetProductType() const {
  if (!m_handler.IsRunning() || !m_codeVersion.IsValid()) return 255;
  return m_codeVersion.GetProductType();
}

int32_t CZQLink::GetVersNo() const {
  if (!m_handler.IsRunning() || !m_codeVersion.IsValid()) return -1;
  return m_codeVersion.GetRawVersion();
}

// ---- configuration mode -----------------------------------------------------------

void CZQLink::SetConfigMode() {
  theApp.Trace("CZQLink::SetConfigMode\n");
  switch (m_handler.GetStatus()) {
    case LINK_OFFLINE:
      throw CZQError(100, "", "");
    case LINK_CONFIG:
      return;
    default:
      m_handler.RequestConfig(CFGREQ_ENTER);
  }
}

void CZQLink::ExitConfigMode(bool save) {
  theApp.Trace("CZQLink::ExitConfigMode %s\n", save ? "saving to flash" : "discarding data");
  const int status = m_handler.GetStatus();
  if (status == LINK_OFFLINE) throw CZQError(100, "", "");
  if (status != LINK_CONFIG) throw CZQError(101, "", "");
  m_handler.RequestConfig(save ? CFGREQ_LEAVE_SAVE : CFGREQ_LEAVE_DISCARD);
  ReadConfigAndPassword();
}

void CZQLink::ReadConfigAndPassword() {
  m_configInfo.SetProduct(static_cast<uint16_t>(GetProductType()), GetVersNo(),
                          static_cast<uint8_t>(GetSystemType()));
  m_configInfo.ReceiveData(*this);
  m_passwordInfo.ReceiveData(*this);
}

// ---- structures ----------------------------------------------------------------------

void CZQLink::GetData(int cpu, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize, int& count,
                      int firstEntry, CZQDlgAbort* dlg) {
  theApp.Trace("CZQLink::GetData Getting CFG_ID 0x%2x from CPU %d\n", id, cpu);
  count = 0;
  // The layout of the CPU read from: another CPU may hold the table in
  // another layout, or not at all.
  CZQMsgGetDataInfo info(static_cast<uint8_t>(cpu), id);
  m_handler.SendCmd(LINKCMD_SEND_MSG, info);
  const CZQDataLayout layout = info.GetLayout();
  if (layout.cfgId != id || layout.entrySize == 0 || layout.entrySize > ZQ_BLOCK_DATA_MAX ||
      (id != kCodeVersionId && layout.entrySize != entrySize))
    throw CZQError(102, std::to_string(id), "");

  // The caller's buffer holds maxEntries entries of its own size; a record
  // of another size (the code version) never goes past it.
  const size_t capacity = static_cast<size_t>(std::max(0, maxEntries)) * static_cast<size_t>(std::max(0, entrySize));
  const int perPacket = ZQ_BLOCK_DATA_MAX / layout.entrySize;
  int remaining = maxEntries;
  int next = firstEntry;
  size_t written = 0;
  std::array<uint8_t, ZQ_BLOCK_DATA_MAX> packet{};
  while (remaining > 0) {
    const int request = std::min(remaining, perPacket);
    uint16_t received = 0;
    CZQMsgGetData msg(static_cast<uint8_t>(cpu), id, static_cast<uint16_t>(next), static_cast<uint16_t>(request),
                      &received, packet.data(), layout);
    m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
    const size_t bytes = std::min<size_t>(size_t{received} * layout.entrySize, capacity - written);
    std::copy(packet.begin(), packet.begin() + static_cast<long>(bytes), buffer + written);
    written += bytes;
    next += received;
    count += received;
    remaining -= received;
    if (dlg) dlg->Step();
    if (id == 214)
      theApp.Trace("ActEntries: %i, ReqEntries: %i, EntriesLeft: %i, *pnEntries: %i/n", received, request, remaining,
                   count);
    if (received != request) break;
  }
  // A record longer than the caller's entry still counts as the entries
  // that fit.
  if (id == kCodeVersionId && entrySize > 0) count = std::min(count, maxEntries);
  if (dlg)
    theApp.Trace("**** ActualEntries = %i, MaxEntries = %i, GetPos() = %i\n", count, maxEntries, dlg->GetPos());
}

void CZQLink::SendData(int cpu, CFG_ID id, const uint8_t* data, int entries, int entrySize, int totalEntries,
                       int firstEntry, CZQDlgAbort* dlg) {
  theApp.Trace("CZQLink::SendData Sending ID 0x%2x to CPU %d\n", id, cpu);
  CheckLinkState(2);
  CheckPanelAccess();
  const uint8_t node = static_cast<uint8_t>(cpu);
  CZQMsgGetDataInfo info(node, id);
  m_handler.SendCmd(LINKCMD_SEND_MSG, info);
  const CZQDataLayout layout = info.GetLayout();
  if (layout.cfgId != id || layout.entrySize == 0 || layout.entrySize != entrySize ||
      layout.entrySize > ZQ_BLOCK_DATA_MAX || (totalEntries >= 0 && layout.maxEntries < totalEntries))
    throw CZQError(102, std::to_string(id), "");

  // The panel's count of entries in use: the total, or without one the
  // entries up to the last one written.
  const uint16_t total = static_cast<uint16_t>(totalEntries >= 0 ? totalEntries : firstEntry + entries);
  if (totalEntries == 0 && entries == 0) {
    CZQMsgSetData msg(node, id, 0, 0, data, 0, layout);
    m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
    return;
  }
  const int perPacket = ZQ_BLOCK_DATA_MAX / layout.entrySize;
  int remaining = entries;
  int next = firstEntry;
  const uint8_t* pos = data;
  while (remaining > 0) {
    const int request = std::min(remaining, perPacket);
    CZQMsgSetData msg(node, id, static_cast<uint16_t>(next), static_cast<uint16_t>(request), pos, total, layout);
    m_handler.SendCmd(LINKCMD_SEND_MSG, msg);
    next += request;
    remaining -= request;
    pos += static_cast<size_t>(request) * layout.entrySize;
    if (dlg) dlg->Step();
  }
}

// ---- panel clock -----------------------------------------------------------------------

void CZQLink::SetPanelTime(const CZQTimeStamp& time) {
  CheckPanelAccess();
  CheckLinkState(1);
  m_handler.SendCmd(LINKCMD_SET_TIME, static_cast<uint32_t>(time.GetValue()));
}

CZQTimeStamp CZQLink::GetPanelTime() const {
  return CZQTimeStamp(static_cast<int32_t>(m_handler.GetTimeStamp()));
}
