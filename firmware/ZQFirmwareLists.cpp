/*
 * Turns archive index records and upgrade rows into display texts. The two list builders walk the
 * archive by entry number, look up the texts by string field and then sort the finished rows, so
 * after sorting the item data is what leads from a row back to its entry. The remaining functions
 * format one row, one time or one prompt and keep no state.
 */
#include "firmware/ZQFirmwareLists.h"

#include <algorithm>
#include <ctime>

#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "firmware/ZQFirmwareFile.h"
#include "firmware/ZQFirmwareUpgradePlan.h"

namespace {

// Has to agree with ZQUpgradeRow::HasLanguage, or the archive lists and the upgrade plan would
// differ on which CPUs show a language.
bool HasLanguage(int cpuType) { return cpuType < 2 || cpuType > 4; }

// An empty function is accepted and gives the bare number, because calling an empty std::function
// throws.
std::string Tag(const ZQCPUTagFunc& tagOf, int cpuType) { return tagOf ? tagOf(cpuType) : std::to_string(cpuType); }

}  // namespace

std::vector<ZQFirmwareListRow> ZQListArchiveEntries(CZQFirmwareFile& archive, const ZQCPUTagFunc& tagOf) {
  std::vector<ZQFirmwareListRow> rows;
  for (int n = 0; n < archive.GetEntryCount(); ++n) {
    // GetEntry hands out the archive's one index record, which the next call overwrites, so the
    // row copies what it needs within this pass.
    const CZQArchIdxFW& e = archive.GetEntry(n);
    const bool language = e.GetEntryType() == CZQArchIdxFW::kTypeFirmware && HasLanguage(e.GetCPUType());
    rows.push_back({static_cast<uint32_t>(n),
                    {std::to_string(e.GetEntryType()), std::to_string(e.GetCPUType()),
                     ZQLoadField(503, e.GetEntryType()), ZQLoadField(501, e.GetSystemType()),
                     Tag(tagOf, e.GetCPUType()), language ? ZQLoadField(500, e.GetLanguage()) : std::string(),
                     ZQLoadField(504, e.GetHardwareType()), ZQFormatVersion(e.GetHardwareVersion())}});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ZQFirmwareListRow& a, const ZQFirmwareListRow& b) {
    // The hidden columns are compared as numbers: as text, "10" would come before "9". Rows equal
    // in both keep their archive order.
    const int ca = std::stoi(a.columns[1]), cb = std::stoi(b.columns[1]);
    if (ca != cb) return ca < cb;
    return std::stoi(a.columns[0]) < std::stoi(b.columns[0]);
  });
  return rows;
}

std::vector<ZQFirmwareListRow> ZQListBDMImages(CZQFirmwareFile& archive, uint8_t systemType,
                                               const ZQCPUTagFunc& tagOf) {
  std::vector<ZQFirmwareListRow> rows;
  for (int n = 0; n < archive.GetEntryCount(); ++n) {
    const CZQArchIdxFW& e = archive.GetEntry(n);
    if (e.GetEntryType() != CZQArchIdxFW::kTypeFirmware || e.GetSystemType() != systemType) continue;
    // Entry 3 with CPU type 5 gives 0x00030005; the sort below reads the type back from the low
    // byte.
    rows.push_back({static_cast<uint32_t>(n) << 16 | e.GetCPUType(),
                    {std::to_string(e.GetCPUType()), Tag(tagOf, e.GetCPUType()),
                     HasLanguage(e.GetCPUType()) ? ZQLoadField(500, e.GetLanguage()) : std::string(),
                     ZQLoadField(504, e.GetHardwareType()), ZQFormatVersion(e.GetHardwareVersion())}});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ZQFirmwareListRow& a, const ZQFirmwareListRow& b) {
    return (a.itemData & 0xFF) < (b.itemData & 0xFF);
  });
  return rows;
}

ZQFirmwareListRow ZQUpgradeRowTexts(const ZQUpgradeRow& row, const ZQCPUTagFunc& tagOf) {
  return {row.GetItemData(),
          {std::to_string(row.cpuNo), Tag(tagOf, row.cpuType), ZQFormatVersion(row.firmwareVersion),
           row.HasLanguage() ? ZQLoadField(500, row.language) : std::string(), ZQLoadField(504, row.hardwareType),
           ZQFormatVersion(row.hardwareVersion), row.note ? ZQLoadString(row.note) : std::string()}};
}

std::string ZQFormatArchiveTime(uint32_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  char text[64] = "";
  // A time that cannot be converted leaves the text empty.
  if (localtime_r(&t, &tm)) std::strftime(text, sizeof text, "%b %d, %Y %I:%M %p", &tm);
  return text;
}

std::string ZQBDMReadyText(const std::string& tag, int cpuType) {
  return ZQFormat(ZQLoadString(414).c_str(), tag.c_str(), ZQLoadField(420, cpuType).c_str(),
                  ZQLoadField(418, cpuType).c_str());
}

std::string ZQBDMLoadedText(int cpuType) {
  return ZQFormat(ZQLoadString(417).c_str(), ZQLoadField(419, cpuType).c_str());
}
