// The texts of the firmware lists, without a window: the rows of the
// archive contents list, of the BDM image list and of the upgrade plan, the
// archive's creation time, and the BDM prompts per CPU type. The CPU type's
// Tag (from [SYSCPUTypes]) comes from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CZQFirmwareFile;
struct ZQUpgradeRow;

using ZQCPUTagFunc = std::function<std::string(int cpuType)>;

// A list row: the item data and the column texts.
struct ZQFirmwareListRow {
  uint32_t itemData = 0;
  std::vector<std::string> columns;
};

// The archive contents, one row per entry: entry type and CPU type as
// numbers (hidden columns), entry type text (503), system type (501), CPU
// Tag, language (500; empty for download programs and CPU types 2 to 4),
// hardware type (504), hardware version. Sorted by CPU type, then entry
// type. Item data: the entry number.
std::vector<ZQFirmwareListRow> ZQListArchiveEntries(CZQFirmwareFile& archive, const ZQCPUTagFunc& tagOf);

// The firmware images of one system type for the BDM load: CPU type as a
// number (hidden), CPU Tag, language (empty for CPU types 2 to 4), hardware
// type, hardware version; item data = entry number in bits 16-31 and CPU type
// in bits 0-7. Sorted by CPU type.
std::vector<ZQFirmwareListRow> ZQListBDMImages(CZQFirmwareFile& archive, uint8_t systemType,
                                               const ZQCPUTagFunc& tagOf);

// An upgrade plan row: CPU number, Tag, firmware version, language, hardware
// type, hardware version, note; item data as ZQUpgradeRow::GetItemData.
ZQFirmwareListRow ZQUpgradeRowTexts(const ZQUpgradeRow& row, const ZQCPUTagFunc& tagOf);

// The archive's creation time as the dialogs show it (local time).
std::string ZQFormatArchiveTime(uint32_t secondsSince1970);

// The BDM load's questions and notes for a CPU type: message 414 (ready to
// program, connector and jumpers for loading) and 417 (loaded, jumpers
// after loading).
std::string ZQBDMReadyText(const std::string& tag, int cpuType);
std::string ZQBDMLoadedText(int cpuType);
