// A link host on the job database alone, for the programs without a window:
// products enabled for the brand in use, the panel's model from [SYSModels].
// It has no window, no connection dialog and no modem (a connection takes the
// direct line), no modify mode, and keeps the configuration password of the
// connection in memory only.
#pragma once

#include <string>

#include "link/ZQLinkHost.h"

class CZQDbLinkHost : public IZQLinkHost {
public:
  CZQDbLinkHost() = default;
  ~CZQDbLinkHost() override;
  CZQDbLinkHost(const CZQDbLinkHost&) = delete;
  CZQDbLinkHost& operator=(const CZQDbLinkHost&) = delete;

  wxWindow* GetMainWindow() override { return nullptr; }
  bool IsProductTypeEnabled(int productType) override;
  uint8_t GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) override;
  bool IsModifyModeChosen() override { return false; }
  void RunModifyMode() override {}
  void OnConnectFailed() override {}
  // No modem: a connection through one ends quietly.
  int Dial(int& fd) override;
  void HangUp() override {}
  std::string GetCfgPassword() const override { return m_strPassword; }
  void SetCfgPassword(const std::string& text) override;
  bool IsMasterReset() const override { return m_bMasterReset; }
  void SetMasterReset(bool reset) override { m_bMasterReset = reset; }

private:
  std::string m_strPassword;
  bool m_bMasterReset = false;
};
