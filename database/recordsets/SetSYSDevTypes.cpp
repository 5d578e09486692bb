#include "database/recordsets/SetSYSDevTypes.h"

#include <initializer_list>
#include <vector>

#include "core/ZQConfigApp.h"

CSetSYSDevTypes::CSetSYSDevTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSDevTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Bool(pFX, "[Output]", m_Output);
  DFX_Byte(pFX, "[LoopType]", m_LoopType);
  DFX_Short(pFX, "[MaxAddress]", m_MaxAddress);
  DFX_Short(pFX, "[MinAddress]", m_MinAddress);
}

namespace {

// The device types a device may be changed into, by group: a type of the
// group (or within a range of it) offers the whole group, in this order.
struct SDevTypeGroup {
  std::initializer_list<int> members;  // types (pairs a..b give a range)
  std::initializer_list<int> offered;
};

bool InRanges(int devType, std::initializer_list<int> ranges) {
  for (auto it = ranges.begin(); it + 1 < ranges.end(); it += 2)
    if (devType >= it[0] && devType <= it[1]) return true;
  return false;
}

// Returns the offered list; empty when the type belongs to no group.
std::vector<int> OfferedTypes(int devType) {
  static const SDevTypeGroup kGroups[] = {
      {{257, 260}, {257, 258, 259, 260}},
      {{262, 263}, {262, 263}},
      {{1537, 1540}, {1537, 1538, 1539, 1540}},
      {{1541, 1542}, {1541, 1542}},
      {{1545, 1547}, {1545, 1546, 1547}},
      {{2049, 2054}, {2049, 2050, 2051, 2052, 2053, 2054}},
      {{2055, 2056, 2059, 2059}, {2055, 2059, 2056}},
      {{2060, 2061}, {2060, 2061}},
      {{2304, 2306, 2312, 2314, 2321, 2321, 2324, 2326}, {2304, 2305, 2312, 2324, 2325, 2306, 2313, 2314, 2321, 2326}},
      {{2307, 2308, 2316, 2316}, {2308, 2307, 2316}},
      {{2318, 2320}, {2318, 2319, 2320}},
  };
  for (const auto& group : kGroups)
    if (InRanges(devType, group.members)) return std::vector<int>(group.offered);
  // Types that can only stay what they are.
  if (InRanges(devType, {261, 261, 264, 268, 513, 515, 1543, 1544, 2048, 2048, 2057, 2058})) return {devType};
  return {};
}

}  // namespace

bool CSetSYSDevTypes::OpenTypes(int devType) {
  // A stored type the program offers nothing for (another program stored a
  // type the reference lacks) has no choices.
  const std::vector<int> offered = OfferedTypes(devType);
  if (offered.empty()) return false;
  std::string list;
  for (int type : offered) list += (list.empty() ? "" : ", ") + std::to_string(type);
  m_strFilter = "DevType IN (" + list + ")";
  m_filterParams.clear();
  m_strSort = "Tag";
  return OpenFiltered();
}

bool CSetSYSDevTypes::HoldsDevice(int devType, bool output, int devAddr) {
  if (!IsOpen()) Open();
  return FindFirstInt("DevType", devType) && m_Output == output && devAddr >= m_MinAddress &&
         devAddr <= m_MaxAddress;
}
