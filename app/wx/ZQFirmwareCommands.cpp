/*
 * Registers three firmware commands, each of which opens its own modal dialog. The owner and the
 * link are passed as functions and called when a command runs, because the main window does not
 * exist yet when the commands are added.
 */
#include "app/wx/ZQFirmwareCommands.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <string>

#include "app/wx/ZQDlg640UpgFirmware.h"
#include "app/wx/ZQDlgBDMUpgrade.h"
#include "app/wx/ZQDlgFWUpgrade.h"
#include "core/ZQStrings.h"
#include "link/ZQLink.h"
#include "link/ZQLinkDefs.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQChoosers.h"

std::string ZQChooseFirmwareArchive() {
  // The file chooser gets the filter without its trailing bars: "A|*.a||" becomes "A|*.a".
  std::string filter = ZQLoadString(271);
  while (!filter.empty() && filter.back() == '|') filter.pop_back();  // the list's end mark
  const auto path =
      ZQChooseFile(nullptr, {ZQChooserRequest::OpenFile, ZQLoadString(270), std::string(), std::string(), filter, std::string()});
  return path ? *path : std::string();
}

void ZQAddFirmwareCommands(CZQCmdMap& commands, std::function<wxWindow*()> owner, std::function<CZQLink*()> link) {
  commands.On(
      ZQCmd::UpgradeFirmware,
      [owner, link] {
        CZQLink* panel = link ? link() : nullptr;
        if (!panel) return;
        const std::string path = ZQChooseFirmwareArchive();
        if (path.empty()) return;
        CZQDlgFWUpgrade dialog(path, *panel, owner());
        dialog.DoModal();
      },
      [link](CZQCmdUI& ui) {
        CZQLink* panel = link ? link() : nullptr;
        // Greyed without a link or while it is offline.
        ui.Enable(panel && panel->GetLinkStatus() != LINK_OFFLINE);
      });
  commands.On(ZQCmd::BDMLoad, [owner] {
    const std::string path = ZQChooseFirmwareArchive();
    if (path.empty()) return;
    CZQDlgBDMUpgrade dialog(path, owner());
    dialog.DoModal();
  });
  commands.On(
      ZQCmd::UpgradeFirmware640,
      [owner, link] {
        // The wizard gets a callback that looks up the link when called and does nothing if there
        // is none.
        CZQDlg640UpgFirmware wizard(owner(), [link] {
          if (CZQLink* panel = link ? link() : nullptr) panel->SetLinkActive(false);
        });
        wizard.DoModal();
      },
      [](CZQCmdUI& ui) { ui.Enable(true); });
}
