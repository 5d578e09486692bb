/*
 * Answers the link's questions from the application object and the job data, without a window or
 * modem, and holds the connection's password in memory.
 */
#include "link/ZQDbLinkHost.h"

#include "core/ZQConfigApp.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQPasswordCode.h"

CZQDbLinkHost::~CZQDbLinkHost() { ZQPasswordCode::Wipe(m_strPassword); }

bool CZQDbLinkHost::IsProductTypeEnabled(int productType) {
  return theApp.IsProductTypeEnabled(productType, theApp.GetBrand());
}

uint8_t CZQDbLinkHost::GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) {
  return CZQJobDataTransfer::PanelModel(productType, systemType, hardware);
}

int CZQDbLinkHost::Dial(int& fd) {
  fd = -1;
  return 0;
}

void CZQDbLinkHost::SetCfgPassword(const std::string& text) {
  // Assigning may move the string to a new buffer, so the old one is wiped while it is still held.
  ZQPasswordCode::Wipe(m_strPassword);
  m_strPassword = text;
}
