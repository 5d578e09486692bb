#include "firmware/ZQLinkFirmware.h"

#include "link/ZQConfigModeExit.h"
#include "link/ZQLink.h"
#include "link/ZQLinkDefs.h"

void CZQLinkFirmware::SetConfigMode(CZQDlgAbort*) { m_link.SetConfigMode(); }

void CZQLinkFirmware::SendFile(const std::string& path, int cpuNo, int mapIndex, CZQDlgAbort* dlg) {
  m_link.SendFile(path, cpuNo, true, false, dlg, mapIndex);
}

void CZQLinkFirmware::ExecFile(const std::string& path, int cpuNo, uint16_t flags, bool shutdown,
                               CZQDlgAbort* dlg) {
  m_link.ExecFile(path, cpuNo, false, flags, shutdown, dlg);
}

void CZQLinkFirmware::ExitConfigMode(bool save, CZQDlgAbort*) { m_link.ExitConfigMode(save); }

// A failed write takes the link off line while the panel stays in
// configuration mode: the link is waited for until it is in step again.
bool CZQLinkFirmware::IsConfigMode() const { return ZQWaitLinkInStep(m_link) == LINK_CONFIG; }
