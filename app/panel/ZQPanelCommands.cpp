/*
 * Runs panel commands on a link and reports to the user through message boxes. RunConnect switches
 * the link on or off and goes on to the clock check after connecting; it lets errors through.
 * RunQuickUpdate puts the fixed steps around a caller's send function (access, waiting time,
 * firmware, configuration mode in and out) and shows errors itself. The time of the last
 * successful update is kept in the link, so the wait belongs to that link.
 */
#include "app/panel/ZQPanelCommands.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "link/ZQConfigModeExit.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobTransfer.h"
#include "link/ZQLink.h"
#include "products/ZQFirmwareRule.h"

namespace ZQPanelCommands {

namespace {

constexpr int kQuickUpdateWait = 20;

struct UpdateRow {
  int id;
  const char* what;
};
constexpr UpdateRow kUpdates[] = {
    {ID_UPDATE_CORRELATIONS, "correlations"},
    {ID_UPDATE_OPTIONS, "options"},
    {ID_UPDATE_PROCESS_TYPES, "types"},
    {ID_UPDATE_TAGS, "tags"},
};

}  // namespace

bool IsClockOff(std::time_t pcNow, std::time_t panelTime) {
  // Integer division drops the odd seconds: a difference of 659 seconds gives 10 minutes and
  // passes, 660 gives 11 and counts as off.
  const long long minutes = static_cast<long long>(pcNow - panelTime) / 60;
  return minutes > 10 || minutes < -10;
}

void CheckPanelClock(CZQLink& link, std::time_t pcNow, const std::function<void()>& showClockDialog) {
  const CZQTimeStamp panel = link.GetPanelTime();
  if (!panel.IsValid()) return;
  if (!IsClockOff(pcNow, panel.GetTime())) return;
  // The function may be empty: the question still appears, but Yes then does nothing.
  if (theApp.MessageBoxId(250, ZQ_MB_YESNO) == ZQ_IDYES && showClockDialog) showClockDialog();
}

bool RunConnect(CZQLink& link, bool viaModem, const std::function<void()>& leaveModifyMode, std::time_t pcNow,
                const std::function<void()>& showClockDialog) {
  if (link.IsConnected()) {
    if (leaveModifyMode)
      leaveModifyMode();  // the link stays running
    else
      link.SetLinkActive(false, viaModem);
    return false;
  }
  // A link whose worker lost the panel is connected again, not stopped.
  link.SetLinkActive(true, viaModem);
  // SetLinkActive can return without a running link; there is then no panel clock to compare and
  // the result is false.
  if (!link.IsRunning()) return false;
  CheckPanelClock(link, pcNow, showClockDialog);
  return true;
}

std::string QuickUpdateText(int commandId) {
  for (const auto& row : kUpdates)
    if (row.id == commandId)
      return ZQFormat(
          "The %s in the panel have been updated successfully. Please retrieve the latest job for backup.",
          row.what);
  return std::string();
}

bool RunQuickUpdate(CZQLink& link, int commandId, const std::function<void(CZQLink&)>& send, std::time_t now) {
  try {
    link.CheckPanelAccess();
    // Seconds still to wait: with the last update at 1000 and now at 1005, 1000 + 20 - 1005 leaves
    // 15. At 1020 it is 0 and the update goes ahead.
    const long long remaining = link.GetLastQuickUpdate() + kQuickUpdateWait - static_cast<long long>(now);
    if (remaining > 0) {
      theApp.MessageBox(
          ZQFormat("The panel is still being updated. Please try again in %i seconds", static_cast<int>(remaining)),
          ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
      return false;
    }
    // Nothing is built or sent for a firmware the open job's set is not
    // made for.
    const IZQJobContext& job = theApp.GetJob();
    ZQCheckPanelFirmware(job.GetProductType(), job.GetSystemType(), static_cast<uint32_t>(link.GetVersNo()));
    // The inner try starts only here. An error from the checks above goes straight to the outer
    // handler, while one from SetConfigMode, the sending or the saving exit first takes the panel
    // out of configuration mode.
    try {
      link.SetConfigMode();
      send(link);
      link.ExitConfigMode(true);
    } catch (const CZQError&) {
      // The panel must not stay in configuration mode; nothing is saved.
      ZQLeaveConfigModeDiscarding(link);
      // Rethrown so that the outer handler shows the error and returns false. The update time
      // below is not reached, so a failed attempt does not start a new wait.
      throw;
    }
    link.SetLastQuickUpdate(now);
    theApp.MessageBox(QuickUpdateText(commandId), ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
    return true;
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
}

void SendQuickUpdatePart(CZQLink& link, int commandId, CZQJobData& data) {
  CZQJobDataTransfer source(data);
  switch (commandId) {
    case ID_UPDATE_CORRELATIONS: CZQJobTransfer::SendCorrelations(link, source); break;
    case ID_UPDATE_OPTIONS: CZQJobTransfer::SendFeatureFlags(link, source); break;
    case ID_UPDATE_PROCESS_TYPES: CZQJobTransfer::SendProcessTypes(link, source); break;
    case ID_UPDATE_TAGS: CZQJobTransfer::SendTags(link, source); break;
    default: ZQVERIFY_FAILED(); break;
  }
}

void ToggleProfileSwitch(const char* entry) {
  // A missing entry reads as 0, so the first toggle writes 1; a value such as 5 counts as on and
  // becomes 0.
  theApp.GetProfile().WriteInt("Test", entry, IsProfileSwitchOn(entry) ? 0 : 1);
}

bool IsProfileSwitchOn(const char* entry) { return theApp.GetProfile().GetInt("Test", entry, 0) != 0; }

}  // namespace ZQPanelCommands
