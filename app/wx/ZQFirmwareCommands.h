// The firmware commands of the application: Upgrade Firmware over the panel
// link (32859), BDM Load (32863) and the ZQ-640 boot-loader wizard (32870).
#pragma once

#include <functional>
#include <string>

class CZQCmdMap;
class CZQLink;
class wxWindow;

// Adds the three commands to the application's commands. `owner` gives the
// main window, over which their windows open; `link` gives the program's
// panel link (none: the upgrade over the link stays disabled).
void ZQAddFirmwareCommands(CZQCmdMap& commands, std::function<wxWindow*()> owner, std::function<CZQLink*()> link);

// The firmware archive the user picks for 32859 and 32863 (string 271
// filter, title 270); empty when cancelled.
std::string ZQChooseFirmwareArchive();
