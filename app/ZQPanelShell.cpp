/*
 * Connects the panel commands of the menu to one link object and acts as that link's host. Install
 * binds each command to a handler and, for most, to a state update that enables or checks the menu
 * item. The handlers bring the link up or down, open the dialogs that work over it and record its
 * traffic. In return the link can ask this object for product, model and modem connection, which
 * come from the application's brand, the database and the modem dialog.
 */
#include "app/ZQPanelShell.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <ctime>

#include "app/ZQDlgChangeTime.h"
#include "app/ZQDlgEventLog.h"
#include "app/ZQPanelCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetSYSModels.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "structs/ZQSCUHWInfo.h"

namespace {

constexpr int kLogSend = 32840;
constexpr int kLogGet = 32838;

// The panel's hardware information as the model lookup asks it.
class CHardware : public IZQPanelHardware {
public:
  explicit CHardware(const CZQSCUHWInfo& hw) : m_hw(hw) {}
  bool HasDialer() const override { return m_hw.HasDialer() != 0; }
  bool HasDisplayFrames() const override { return m_hw.HasDisplayFrames() != 0; }

private:
  // Held by reference, so the adapter must not outlive the hardware record it was made from.
  const CZQSCUHWInfo& m_hw;
};

}  // namespace

CZQPanelShell::CZQPanelShell() {
  // The link keeps working with this object as its host, so both have to stay in place for as long
  // as the link can run.
  m_link.SetHost(this);
  m_link.SetPasscodePrompt(&m_passcodes);
  m_modem.SetDialog(nullptr);
}

// The link is taken down here while the members it calls back into still exist. An error is
// swallowed because an exception that leaves a destructor ends the program.
CZQPanelShell::~CZQPanelShell() {
  try {
    m_link.SetLinkActive(false);
  } catch (const CZQError&) {
  }
}

void CZQPanelShell::Install(CZQCmdMap& commands, std::function<wxWindow*()> frame) {
  m_frame = std::move(frame);
  // Shared by the commands that need a panel on the line: they are enabled while the link status
  // is not 0.
  auto linkUp = [this](CZQCmdUI& ui) { ui.Enable(m_link.GetLinkStatus() != 0); };
  // Connect depends on a configured port and not on the link status, because the same command also
  // takes a running link down.
  commands.On(ZQCmd::Connect, [this] { OnConnect(); },
              [this](CZQCmdUI& ui) { ui.Enable(CZQLink::IsPortConfigured()); });
  commands.On(ZQCmd::EventLog, [this] { OnEventLog(); }, linkUp);
  commands.On(ZQCmd::PanelInfo, [this] { OnPanelInfo(); }, linkUp);
  commands.On(ZQCmd::LinkStatistics, [this] { m_link.GetHandler().ShowStatistics(); });
  commands.On(ZQCmd::ExternalBus, [this] { m_link.GetHandler().SetExternalBus(!m_link.GetHandler().IsExternalBus()); },
              [this](CZQCmdUI& ui) { ui.SetCheck(m_link.GetHandler().IsExternalBus()); });
  commands.On(ZQCmd::LogComms, [this] { OnLogComms(); },
              [this](CZQCmdUI& ui) { ui.SetCheck(m_link.GetCommsLog().IsLogging()); });
  commands.On(ZQCmd::Trace, [] { theApp.OpenTraceLog(!theApp.IsTraceOn()); },
              [](CZQCmdUI& ui) { ui.SetCheck(theApp.IsTraceOn()); });
  commands.On(kLogSend, [] { ZQPanelCommands::ToggleProfileSwitch("DumpSend"); },
              [](CZQCmdUI& ui) { ui.SetCheck(ZQPanelCommands::IsProfileSwitchOn("DumpSend")); });
  commands.On(kLogGet, [] { ZQPanelCommands::ToggleProfileSwitch("DumpGet"); },
              [](CZQCmdUI& ui) { ui.SetCheck(ZQPanelCommands::IsProfileSwitchOn("DumpGet")); });
}

void CZQPanelShell::OnConnect() {
  wxBusyCursor wait;
  try {
    // Without an open job version there is no dialer configuration: a direct connection.
    if (m_link.IsRunning()) {
      // A running link makes this a disconnect, which ends here without the clock check.
      m_link.SetLinkActive(false, false);
      return;
    }
    m_link.SetLinkActive(true, false);
    // The link may still not be running after a start that threw nothing, and then there is no
    // panel clock to compare.
    if (!m_link.IsRunning()) return;
    // The computer's time is taken now and handed over; the dialog to change the time opens only
    // if the check calls the function.
    ZQPanelCommands::CheckPanelClock(m_link, std::time(nullptr), [this] {
      CZQDlgChangeTime dlg(nullptr, m_link);
      dlg.ShowModal();
    });
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQPanelShell::OnEventLog() {
  try {
    const int product = m_link.GetCodeVersion().GetProductType();
    CSetSYSProdBrand brands(theApp.GetDatabase());
    // The panel's own product type, as the link reports it, is tested against the program's brand
    // and decides which access check applies. Neither call's result is used, so a refusal has to
    // arrive as a CZQError, which skips the dialog.
    if (brands.CheckProduct(static_cast<uint8_t>(product), static_cast<uint8_t>(theApp.GetBrand())))
      m_link.CheckPanelAccess();
    else
      m_link.RequireAccessLevel(0, 1);
    CZQDlgEventLog dlg(nullptr, m_link);
    dlg.ShowModal();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQPanelShell::OnLogComms() {
  CZQProtoLog& log = m_link.GetCommsLog();
  // The command is a switch: the first use starts recording, the next one asks for a file and
  // stops.
  if (!log.IsLogging()) {
    log.SetLogging(true);
    log.StartLog();
    return;
  }
  // The file is chosen before anything is stopped, so a cancel leaves the recording untouched.
  const auto path = ZQChooseFile(nullptr, {ZQChooserRequest::SaveFile, "", theApp.GetProfile().GetString("Folders", "BuildFilePath"),
                                           "proto.log", "All Files (*.*)|*.*"});
  if (!path) return;  // logging goes on
  // The record is closed before a second object opens the same path to read it.
  log.EndLog();
  // A separate reader converts the record file the link wrote.
  CZQProtoLog reader(log.GetPath());
  // A failed conversion is only shown; logging is switched off either way.
  if (!reader.Dump(*path)) theApp.MessageBox(CZQError::File(*path, "").GetErrorMessage());
  log.SetLogging(false);
}

void CZQPanelShell::OnPanelInfo() {
  try {
    CZQDlgPanelInfo dlg(GetMainWindow(), m_link);
    dlg.ShowModal();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

bool CZQPanelShell::IsProductTypeEnabled(int productType) {
  return theApp.IsProductTypeEnabled(productType, theApp.GetBrand());
}

uint8_t CZQPanelShell::GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) {
  CSetSYSModels models(theApp.GetDatabase());
  // The adapter lives on the stack, which is enough because the lookup uses it during this call.
  CHardware hw(hardware);
  return models.GetModel(static_cast<uint8_t>(productType), static_cast<uint8_t>(systemType),
                         static_cast<uint8_t>(theApp.GetBrand()), &hw);
}

int CZQPanelShell::Dial(int& fd) {
  // The dialog is created at the first dial and kept for later ones, so a direct connection never
  // creates it.
  if (!m_pConnectDialog) m_pConnectDialog = std::make_unique<CZQWxModemConnectDialog>(GetMainWindow());
  m_modem.SetDialog(m_pConnectDialog.get());
  m_modem.SetParent(GetMainWindow());
  // Both the dial result and the connection state must be good. Otherwise the result is 0 and `fd`
  // keeps the caller's value.
  if (m_modem.Dial() != 1 || !m_modem.IsConnected()) return 0;
  fd = m_modem.GetCommHandle();
  return 1;
}
