/*
 * Holds a constant table of section, name, kind and default, from which the typed readers take
 * their fallback. A read finds the row first and then asks the profile, passing the row's default
 * for a value the profile does not hold. The first-start write asks the profile directly instead.
 */
#include "core/ZQProfileValues.h"

#include "core/ZQProfile.h"

namespace {

using V = ZQProfileValue;

const ZQProfileValue kValues[] = {
    {"Database", "DbPath", V::Text, 0, ""},
    {"User", "UserName", V::Text, 0, ""},
    {"Folders", "BackupPath", V::Text, 0, ""},
    {"Folders", "JobFilePath", V::Text, 0, ""},
    {"Folders", "BuildFilePath", V::Text, 0, ""},
    {"View", "WindowPositionX", V::Int, -1, nullptr},
    {"View", "WindowPositionY", V::Int, -1, nullptr},
    {"View", "WindowWidth", V::Int, -1, nullptr},
    {"View", "WindowHeight", V::Int, -1, nullptr},
    {"View", "ShowToolsMenu", V::Int, 0, nullptr},
    {"View", "SplitPoint", V::Int, 66, nullptr},
    {"View", "CorrDlgX", V::Int, -1, nullptr},
    {"View", "CorrDlgY", V::Int, -1, nullptr},
    {"View", "CorrDlgWidth", V::Int, -1, nullptr},
    {"View", "CorrDlgHeight", V::Int, -1, nullptr},
    {"Columns", "%s_Col_%02i_Width", V::Int, -1, nullptr},
    {"Columns", "%s_Col_Order", V::IntList, 0, ""},
    {"Jobs", "LastSelected", V::Int, 0x8000, nullptr},
    {"Jobs", "LastVersion", V::Int, 0x8000, nullptr},
    {"Jobs", "LastSort", V::Int, 0, nullptr},
    {"Jobs", "LastModel", V::Int, -1, nullptr},
    {"Jobs", "Template", V::Int, 1, nullptr},
    {"Jobs", "Brand", V::Int, 1, nullptr},
    {"Jobs", "PAC", V::Int, 0, nullptr},
    {"Misc", "KeepLatestVer", V::Int, 0, nullptr},
    {"Misc", "FirmwareFile", V::Text, 0, ""},
    {"Misc", "EventFilePath", V::Text, 0, ""},
    {"Link", "Port", V::Text, 0, ""},
    {"Link", "FileName", V::Text, 0, ""},
    {"Link", "PortNum", V::Int, -1, nullptr},
    {"Link", "Type", V::Int, 0, nullptr},
    {"Link", "ModemSel", V::Int, 0, nullptr},
    {"Link", "PhoneNum", V::Text, 0, ""},
    {"BDM", "Port", V::Int, 1, nullptr},
    {"Test", "Trace", V::Int, 0, nullptr},
    {"Test", "DumpSend", V::Int, 0, nullptr},
    {"Test", "DumpGet", V::Int, 0, nullptr},
    {"Password", "PasswordLock", V::Int, 0, nullptr},
    {"Password", "Retries", V::Int, 1, nullptr},
};

}  // namespace

std::span<const ZQProfileValue> ZQProfileValues() { return kValues; }

// Both names must match exactly, letter case included, although the profile itself compares them
// with case aside. The "Columns" rows match by their pattern text, so a name with its numbers
// filled in finds no row.
const ZQProfileValue* ZQFindProfileValue(const std::string& section, const std::string& name) {
  for (const ZQProfileValue& v : kValues)
    if (section == v.section && name == v.name) return &v;
  return nullptr;
}

// A name without a row falls back to 0. The default also stands in for a stored text that does not
// begin with a number.
int ZQGetProfileInt(const CZQProfile& profile, const char* section, const char* name) {
  const ZQProfileValue* v = ZQFindProfileValue(section, name);
  return profile.GetInt(section, name, v ? v->intDefault : 0);
}

std::string ZQGetProfileText(const CZQProfile& profile, const char* section, const char* name) {
  const ZQProfileValue* v = ZQFindProfileValue(section, name);
  // Number rows hold a null textDefault, from which no std::string may be built, so they give the
  // empty text, as does a name without a row.
  return profile.GetString(section, name, v && v->textDefault ? v->textDefault : "");
}

bool ZQWriteFirstStartProductMask(CZQProfile& profile) {
  // Has tells a missing value from a stored 0; ZQGetProfileInt would give 0 for both, since that
  // is the row's default.
  if (profile.Has("Jobs", "PAC")) return false;
  profile.WriteInt("Jobs", "PAC", kZQShippedProductMask);
  return true;
}
