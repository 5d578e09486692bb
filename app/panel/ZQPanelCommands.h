// The application's panel commands that need no job document, without the
// window: Connect with the clock question after a connection, the quick
// updates of a panel in modify mode with their wait of 20 seconds, and the
// switches.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

class CZQJobData;
class CZQLink;

namespace ZQPanelCommands {

// Command ids of the quick updates.
constexpr int ID_UPDATE_TAGS = 32880;
constexpr int ID_UPDATE_CORRELATIONS = 32881;
constexpr int ID_UPDATE_OPTIONS = 32882;
constexpr int ID_UPDATE_PROCESS_TYPES = 32886;

// Whether the panel clock is off enough to ask message 250: the difference
// in whole minutes, cut toward zero, is more than 10 either way.
bool IsClockOff(std::time_t pcNow, std::time_t panelTime);
// After a connection: asks 250 when the panel clock is off; on Yes runs
// `showClockDialog`. Nothing when the panel time is unknown.
void CheckPanelClock(CZQLink& link, std::time_t pcNow, const std::function<void()>& showClockDialog);

// Connect on the link. A connected link is disconnected; for a panel in
// modify mode (`leaveModifyMode` given) modify mode is left instead and the
// link stays. A link that is not connected, stopped or still running after
// it lost the panel, connects afresh and the panel clock is checked
// (CheckPanelClock). Errors are thrown. Returns true when it connected.
bool RunConnect(CZQLink& link, bool viaModem, const std::function<void()>& leaveModifyMode, std::time_t pcNow,
                const std::function<void()>& showClockDialog);

// The success text of a quick update command; empty for another id.
std::string QuickUpdateText(int commandId);

// One quick update: the panel-access check; within 20 s of the last one
// the wait is reported and nothing is sent; the firmware rule for the open
// job (ZQCheckFirmware, 300); else configuration mode, the
// job data's part (`send`), leaving configuration mode saving, the time of
// this update kept and the success text shown. A failure after entering
// configuration mode leaves it without saving; every error is shown and the
// time of the last update stays. Returns true when the panel was updated.
bool RunQuickUpdate(CZQLink& link, int commandId, const std::function<void(CZQLink&)>& send, std::time_t now);
// The job data's part of a quick update, the `send` of RunQuickUpdate: the
// correlations, the options, the process types or the tags of the open job
// from its structure set `data`.
void SendQuickUpdatePart(CZQLink& link, int commandId, CZQJobData& data);

// The switches: profile values Test/DumpSend and Test/DumpGet (1 when they
// were 0, else 0).
void ToggleProfileSwitch(const char* entry);
bool IsProfileSwitchOn(const char* entry);

}  // namespace ZQPanelCommands
