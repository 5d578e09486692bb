#include "firmware/ZQLinkFirmware.h"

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

bool CZQLinkFirmware::IsConfigMode() const { return m_link.GetLinkStatus() == LINK_CONFIG; }
