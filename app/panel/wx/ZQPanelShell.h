// The application's panel link and the panel commands that need no job
// document: Connect, Panel information, Event Log, Link statistics, External Bus, Trace and the
// Log Send / Log Get / Log Comms switches, with their menu states. It is also the link's
// host: the brand and model checks of a connection and the modem call; and
// it shows the error of a link that drops while no command is under way.
#pragma once

#include <functional>
#include <string>

#include "app/panel/wx/ZQDlgModemConnect.h"
#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "link/ZQLink.h"
#include "link/ZQLinkEvents.h"
#include "platform/modem/ZQModemHandler.h"

class CZQCmdMap;
class CZQJobDoc;
class wxWindow;

class CZQPanelShell : public IZQLinkHost, public IZQLinkEvents {
public:
  CZQPanelShell();
  ~CZQPanelShell() override;

  // Adds the commands to the application's command map; `frame` gives the
  // main window (the parent of the dialogs).
  void Install(CZQCmdMap& commands, std::function<wxWindow*()> frame);
  CZQLink& GetLink() { return m_link; }
  // The open job document, for Connect's modify-mode and dialer branches
  // and the job data of the quick updates; none: no document.
  void SetDocument(std::function<CZQJobDoc*()> doc) { m_doc = std::move(doc); }
  CZQModemHandler& GetModem() { return m_modem; }

  void OnConnect();
  void OnEventLog();
  void OnPanelInfo();
  // One of the four quick updates of a panel in modify mode.
  void OnQuickUpdate(int commandId);
  void OnDisplayStructure();
  // Log Comms: on starts the comms log; off asks where its text dump goes
  // (Cancel: logging goes on).
  void OnLogComms();

  // ---- IZQLinkHost ----
  wxWindow* GetMainWindow() override { return m_frame ? m_frame() : nullptr; }
  bool IsProductTypeEnabled(int productType) override;
  uint8_t GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) override;
  // "Direct Modification" of this connection's dialog: the panel's job is
  // read into the scratch job 0 while the link connects.
  bool IsModifyModeChosen() override { return m_bModifyChosen; }
  void RunModifyMode() override;
  // A scratch job 0 that this connection's modify mode made goes again, and
  // the document returns to the last selected job.
  void OnConnectFailed() override;
  int Dial(int& fd) override;
  void HangUp() override { m_modem.HangUp(); }
  // The configuration password and the master-reset flag of the open job
  // information (the shell's own while there is no document): New Password
  // keeps the text there, and the password record sends its code.
  std::string GetCfgPassword() const override;
  void SetCfgPassword(const std::string& text) override;
  bool IsMasterReset() const override;
  void SetMasterReset(bool reset) override;

  // ---- IZQLinkEvents ----
  // The worker's error goes to the user-interface thread, which shows it.
  void OnLinkDropped(const CZQError& error) override;

private:
  CZQLink m_link;
  CZQModemHandler m_modem;
  CZQWxPasscodePrompt m_passcodes;
  std::unique_ptr<CZQWxModemConnectDialog> m_pConnectDialog;
  std::function<wxWindow*()> m_frame;
  std::function<CZQJobDoc*()> m_doc;
  bool m_bModifyChosen = false;   // chosen in the dialog of the connection under way
  bool m_bScratchMade = false;    // its modify mode made the scratch job 0
  // Without a document: the password text and the master-reset flag.
  std::string m_strCfgPassword;
  bool m_bMasterReset = false;
};
