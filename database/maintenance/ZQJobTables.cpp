/*
 * Holds the fixed, ordered table list that a job copy walks, and answers name lookups on it. The
 * copy gets a view of the static array itself, and a lookup scans the same array without regard to
 * case and returns a pointer into it. The import lookup accepts two further names before it falls
 * back on that scan. The data is constant and static, so returned pointers stay valid while the
 * program runs.
 */
#include "database/maintenance/ZQJobTables.h"

#include <strings.h>

#include <array>
#include <string>

#include "database/recordsets/ZQDatabase.h"

namespace {

using D = CZQDatabase;

// Change the size together with the rows: too few rows would leave entries with a null name, which
// SameName must not pass to strcasecmp.
const std::array<SZQJobTable, 45> kJobTables{{
    {"Options", 153, &D::Options},
    {"Intervals", 0, nullptr},
    {"DialerConfig", 121, nullptr},
    {"CPUConfig", 101, &D::ConvertCPUConfig},
    {"LoopConfig", 0, nullptr},
    {"CktAdders", 0, nullptr},
    {"InputCircuits", 152, &D::ConvertIptCkts},
    {"OutputCircuits", 152, &D::ConvertOptCkts},
    {"IOCorrs", 0, nullptr},
    {"StatusFlags", 154, &D::StatusFlags},
    {"StatusCorrs", 0, nullptr},
    {"ManCtrlGroups", 115, &D::ConvertManCtrlGrps},
    {"ManCtrlIpts", 45, nullptr},
    {"ManCtrlOpts", 45, nullptr},
    {"ProvingCtrl", 115, &D::ConvertProvingCtrl},
    {"ProvingIpts", 47, nullptr},
    {"DisplayConfig", 126, &D::ConvertSysMsg},
    {"DisplayFrames", 43, &D::ConvertDispFrames},
    {"Messages", 115, &D::Messages},
    {"DisplayIptCkts", 115, nullptr},
    {"DisplayOptCkts", 115, nullptr},
    {"DisplayManCtrlGrps", 115, nullptr},
    {"DisplayProvingCtrl", 115, nullptr},
    {"LedDefinitions", 105, &D::ConvertLedDefs},
    {"LedLookup", 51, &D::ConvertLedLookup},
    {"LedIpts", 52, nullptr},
    {"LedOpts", 52, nullptr},
    {"LedManCtrlStat", 52, nullptr},
    {"LedProvingStat", 52, nullptr},
    {"LedQueueStat", 52, nullptr},
    {"LedComCtlStat", 52, nullptr},
    {"SwInputs", 44, nullptr},
    {"SwManCtrl", 44, nullptr},
    {"SwComCtrl", 44, &D::ConvertSwComCtrl},
    {"BypGrps", 124, nullptr},
    {"BypIptCkts", 124, nullptr},
    {"BypOptCkts", 124, nullptr},
    {"HazardZones", 128, nullptr},
    {"HazardIptCkts", 128, nullptr},
    {"HazardOptCkts", 128, nullptr},
    {"AdvProperties", 129, nullptr},
    {"OutputZones", 152, nullptr},
    {"OptZnCorrs", 152, nullptr},
    {"IptOptZnCorrs", 152, nullptr},
    {"StatusOptZnCorrs", 152, nullptr},
}};

// A string_view need not end in a zero byte, which strcasecmp relies on, hence the copy.
bool SameName(std::string_view a, const char* b) {
  const std::string name(a);
  return strcasecmp(name.c_str(), b) == 0;
}

}  // namespace

std::span<const SZQJobTable> ZQJobTables() { return kJobTables; }

const SZQJobTable* ZQFindJobTable(std::string_view name) {
  for (const SZQJobTable& row : kJobTables)
    if (SameName(name, row.m_pszName)) return &row;
  return nullptr;
}

// Jobs and JobVersions are not in the list, so the walk in CopyJobData has no step for them; only
// a whole-table import can name them.
const char* ZQImportableTable(std::string_view name) {
  if (SameName(name, "Jobs")) return "Jobs";
  if (SameName(name, "JobVersions")) return "JobVersions";
  const SZQJobTable* row = ZQFindJobTable(name);
  return row ? row->m_pszName : nullptr;
}
