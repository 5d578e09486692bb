// The firmware upgrade's link to the panel: the run of the upgrade plan over
// the program's panel link.
#pragma once

#include "firmware/ZQFirmwareUpgradePlan.h"

class CZQLink;

class CZQLinkFirmware : public IZQFirmwareLink {
public:
  explicit CZQLinkFirmware(CZQLink& link) : m_link(link) {}

  void SetConfigMode(CZQDlgAbort* dlg) override;
  void SendFile(const std::string& path, int cpuNo, int mapIndex, CZQDlgAbort* dlg) override;
  void ExecFile(const std::string& path, int cpuNo, uint16_t flags, bool shutdown, CZQDlgAbort* dlg) override;
  void ExitConfigMode(bool save, CZQDlgAbort* dlg) override;
  bool IsConfigMode() const override;

private:
  CZQLink& m_link;
};
