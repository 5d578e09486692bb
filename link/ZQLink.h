// The one link of the program to a panel: connecting and disconnecting,
// the panel's identity, configuration mode, whole configuration structures,
// the panel clock, firmware upload, memory and event-log requests, and the
// configuration password and passcode gates. Every call runs in the caller's
// thread, blocks until the panel has answered and throws CZQError on failure.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQTimeStamp.h"
#include "link/ZQLinkHost.h"
#include "link/ZQProtoHandler.h"
#include "link/ZQProtoLog.h"
#include "structs/ZQCMD640Passcodes.h"
#include "structs/ZQPanelLinkState.h"
#include "structs/ZQSCUCodeVersion.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUHWInfo.h"
#include "structs/ZQSCUPasswordInfo.h"
#include "structs/ZQStructLink.h"

class CZQDlgAbort;

class CZQLink : public IZQStructLink, public IZQPanelLinkState {
public:
  // Access levels of a connection: none, passcode levels 1-3, full access
  // after the configuration password.
  static constexpr int ACCESS_NONE = 0;
  static constexpr int ACCESS_CONFIG = 4;
  // Firmware bounds of a connection.
  static constexpr uint32_t FIRMWARE_MIN = 0x02010007;
  static constexpr uint32_t FIRMWARE_OLD_LAST = 0x0201000B;

  CZQLink();
  ~CZQLink() override;
  CZQLink(const CZQLink&) = delete;
  CZQLink& operator=(const CZQLink&) = delete;

  // Not owned; the host must outlive the link. Without one, a connection
  // is refused with 118 (no brand or model check is possible).
  void SetHost(IZQLinkHost* host) { m_pHost = host; }
  IZQLinkHost* GetHost() const { return m_pHost; }
  void SetPasscodePrompt(IZQPasscodePrompt* prompt) { m_pPrompt = prompt; }
  CZQProtoHandler& GetHandler() { return m_handler; }
  // The comms log the link's serial layer writes (the application switches it).
  CZQProtoLog& GetCommsLog() { return m_log; }
  // The port the next connection opens; empty: profile value Link/Port. A
  // test seam (the simulator's pseudo-terminal): the program leaves it empty.
  void SetPortName(const std::string& port) { m_strPort = port; }
  // The pause after the identity reads (200 ms) and after a password change
  // (8 x 1000 ms); tests shorten them.
  void SetPauses(int identityMs, int passwordStepMs) {
    m_nIdentityPauseMs = identityMs;
    m_nPasswordPauseMs = passwordStepMs;
  }

  // ---- connection ----
  void SetLinkActive(bool on, bool viaModem = false);
  // need 1: connected, else 100; need 2: in configuration mode, else 101.
  void CheckLinkState(int need) const;
  void CheckFirmwareVersion();
  int GetLinkStatus() const { return m_handler.GetStatus(); }
  bool IsRunning() const { return m_handler.IsRunning(); }
  // The worker runs and the panel is on line (normal, configuration or busy):
  // a worker that lost the panel counts as not connected.
  bool IsConnected() const { return m_handler.IsRunning() && m_handler.GetStatus() != LINK_OFFLINE; }
  bool IsStarting() const { return m_bStarting; }
  static bool IsPortConfigured();

  // ---- panel identity (255 / -1 while the worker is stopped) ----
  int GetSystemType() const;
  int GetProductType() const;
  int32_t GetVersNo() const;
  const CZQSCUCodeVersion& GetCodeVersion() const { return m_codeVersion; }
  const CZQSCUHWInfo& GetHWInfo() const { return m_hwInfo; }
  const CZQSCUPasswordInfo& GetPasswordInfo() const { return m_passwordInfo; }

  // ---- configuration mode ----
  void SetConfigMode();
  void ExitConfigMode(bool save);

  // ---- structures (IZQStructLink) ----
  void GetData(int cpu, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize, int& count,
               int firstEntry, CZQDlgAbort* dlg) override;
  void SendData(int cpu, CFG_ID id, const uint8_t* data, int entries, int entrySize, int totalEntries,
                int firstEntry, CZQDlgAbort* dlg) override;

  // ---- panel clock ----
  void SetPanelTime(const CZQTimeStamp& time);
  CZQTimeStamp GetPanelTime() const;

  // ---- firmware upload, memory and event log ----
  // Returns the S7 start address, or -1 when the image has none.
  long SendFile(const std::string& path, int node, bool intoFlash, bool writeFlash, CZQDlgAbort* dlg,
                int memIndex = 0);
  void EraseMemory(int node, int memIndex);
  void ExecFile(const std::string& path, int node, bool writeFlash, uint16_t flags, bool shutDown,
                CZQDlgAbort* dlg);
  int InitEventLog(int node, int log);
  int SeekEvent(int node, int log, int index);
  int GetEvent(int node, int log, int count, int direction, char text[128]);

  // ---- quick updates ----
  // The time (seconds since 1970) of the last quick update; 0 when none.
  int64_t GetLastQuickUpdate() const { return m_nLastQuickUpdate; }
  void SetLastQuickUpdate(int64_t t) { m_nLastQuickUpdate = t; }

  // ---- passwords and access levels ----
  // 2: no link or no valid protection mode; 1: a password is set; 0: none.
  int GetPasswordState() const override;
  const CZQSCUConfigInfo& GetConfigInfo() const override { return m_configInfo; }
  int GetAccessLevel() const { return m_nAccessLevel; }
  void SetAccessLevel(int level) { m_nAccessLevel = level; }
  void CheckPanelAccess();
  void CheckCFGPassword(bool change);
  void SetCFGPassword();
  static bool CheckPasswordRules(const std::string& text);
  static int32_t PasswordToCode(const std::string& text);
  void RequireAccessLevel(int operation, int level);
  void CheckZQ640Passcode(int level, int tries);
  // Unlocks (their derivations and secret: ZQPasswordCode.h).
  bool CheckTempPassword(const std::string& text, int32_t panelCode) const;
  std::string GetMasterPassword() const;
  uint32_t GetResetCode() const;
  int32_t GetPanelDay() const;
  // The code of the panel's configuration password, -1 when none is set.
  int32_t GetPanelPasswordCode() const;

private:
  void Connect(bool viaModem);
  void Disconnect();
  void ReadConfigAndPassword();
  // Asks the user; false on Cancel. The entry is wiped by the caller.
  bool Ask(const std::string& prompt, std::string& entry);
  void Lock();
  void GrantAccess();

  bool m_bStarting = false;
  CZQProtoLog m_log;
  CZQProtoHandler m_handler;
  CZQSCUCodeVersion m_codeVersion;
  CZQSCUConfigInfo m_configInfo;
  CZQSCUHWInfo m_hwInfo;
  CZQSCUPasswordInfo m_passwordInfo;
  bool m_bModemCall = false;
  int m_nAccessLevel = ACCESS_NONE;
  int64_t m_nLastQuickUpdate = 0;

  IZQLinkHost* m_pHost = nullptr;
  IZQPasscodePrompt* m_pPrompt = nullptr;
  std::string m_strPort;
  int m_nIdentityPauseMs = 200;
  int m_nPasswordPauseMs = 1000;
};
