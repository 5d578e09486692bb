/*
 * Fills the drop-down lists of device and process types by walking record sets over the reference
 * tables. The list builders append one entry per kept row and finish with Select, which turns the
 * wanted item data into an index. A record set that does not open adds nothing, so a list can come
 * back empty with nothing selected. ZQInputProcTags returns bare texts and selects nothing.
 */
#include "app/model/ZQTypeLists.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "database/recordsets/SetSYSSwitchTypes.h"
#include "database/recordsets/SetSYSSwitchTypesProd.h"

namespace {

bool Contains(const std::vector<uint8_t>& list, int value) {
  return std::find(list.begin(), list.end(), static_cast<uint8_t>(value)) != list.end();
}

// The first entry holding the data wins; without a match entry 0 stays selected, and an empty list
// gives -1. It stores an index, so it has to run after the last entry is added.
void Select(ZQTypeList& list, uint32_t data) {
  list.selected = list.entries.empty() ? -1 : 0;
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].data == data) {
      list.selected = static_cast<int>(i);
      break;
    }
}

}  // namespace

// Keeps the order of the entries, so `selected` is an index into these texts too.
std::vector<std::string> ZQTypeList::Texts() const {
  std::vector<std::string> out;
  for (const ZQTypeEntry& e : entries) out.push_back(e.text);
  return out;
}

ZQTypeList ZQInterchangeableDevTypes(int devType) {
  ZQTypeList list;
  CSetSYSDevTypes types;
  if (types.OpenTypes(devType))
    for (; !types.IsEOF(); types.MoveNext())
      list.entries.push_back({types.m_Tag, static_cast<uint16_t>(types.m_DevType)});
  Select(list, static_cast<uint32_t>(devType));
  return list;
}

ZQTypeList ZQLoopDevTypes(int loopType) {
  static const int kDefaults[][2] = {{1, 259}, {3, 770}, {4, 1538}, {7, 2049}, {8, 2304}};
  int defaultType = -1;
  for (const auto& d : kDefaults)
    if (d[0] == loopType) defaultType = d[1];
  ZQASSERT(defaultType >= 0);
  ZQTypeList list;
  CSetSYSDevTypes types;
  // Descending LoopType puts the rows of loop type 7 ahead of those borrowed from loop type 1.
  types.m_strFilter = loopType == 7 ? ZQFormat("LoopType = %i OR LoopType = %i", 1, 7)
                                    : ZQFormat("LoopType = %i", loopType);
  types.m_strSort = "LoopType DESC, Tag DESC";
  if (types.OpenFiltered()) {
    for (; !types.IsEOF(); types.MoveNext()) {
      const int type = types.m_DevType;
      // The `continue` acts on the for loop, so MoveNext still runs for a skipped row. Types 265,
      // 2058 and 2062 show a string resource instead of their tag but keep the type as item data,
      // so Select finds them all the same.
      switch (type) {
        case 267: case 268: case 2057: case 2311: case 2318: case 2319: case 2320: case 2322: case 2323:
          continue;  // companions and parts of other devices are not offered
        case 265: list.entries.push_back({ZQLoadString(287), 265}); break;
        case 2058: list.entries.push_back({ZQLoadString(389), 2058}); break;
        case 2062: list.entries.push_back({ZQLoadString(396), 2062}); break;
        default: list.entries.push_back({types.m_Tag, static_cast<uint32_t>(type)}); break;
      }
    }
  }
  Select(list, static_cast<uint32_t>(defaultType));
  return list;
}

ZQTypeList ZQInputProcTypes(int current, bool withSwitches, const std::vector<uint8_t>& excluded, int productType) {
  ZQTypeList list;
  // Needs both conditions: with switches asked on product type 1, types 9 and 10 are dropped, yet
  // the switch types of product 1 are still appended below.
  const bool switchProduct = withSwitches && (productType == 2 || productType == 3);
  CSetSYSProcTypes types;
  types.m_strFilter = "Output = 0";
  types.m_strSort = "Tag";
  if (types.OpenFiltered()) {
    for (; !types.IsEOF(); types.MoveNext()) {
      const int type = types.m_ProcessType;
      if (type == 8 || Contains(excluded, type)) continue;
      if ((type == 9 || type == 10) && !switchProduct) continue;
      list.entries.push_back({types.m_Tag, static_cast<uint32_t>(type)});
    }
  }
  if (withSwitches) {
    // Switch entries come after all process types, whatever their tags. Switch 3 becomes 3 << 16 |
    // 8 = 196616, so `current` must be the whole packed value to select it; a plain 8 matches no
    // process type, as that row is skipped above.
    CSetSYSSwitchTypesProd switches;
    switches.m_strFilter =
        ZQFormat("SYSSwitchTypes.SwType = 64 AND SYSProdSwitchTypes.ProductType = %d ", productType);
    switches.m_strSort = "SYSSwitchTypes.Tag";
    if (switches.OpenFiltered())
      for (; !switches.IsEOF(); switches.MoveNext())
        list.entries.push_back(
            {switches.m_Tag, (static_cast<uint32_t>(switches.m_SYSProdSwitchTypesSwitch) << 16) | 8u});
  }
  Select(list, static_cast<uint32_t>(current));
  return list;
}

ZQTypeList ZQOutputProcTypes(int current, const std::vector<uint8_t>& excluded) {
  ZQTypeList list;
  CSetSYSProcTypes types;
  types.m_strFilter = "Output = 1";
  types.m_strSort = "Tag";
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext())
      if (!Contains(excluded, types.m_ProcessType))
        list.entries.push_back({types.m_Tag, static_cast<uint32_t>(types.m_ProcessType)});
  Select(list, static_cast<uint32_t>(current));
  return list;
}

// Unlike ZQInputProcTypes it keeps types 9 and 10 in every case and sets no sort order, so callers
// should not rely on the order of the texts.
std::vector<std::string> ZQInputProcTags(bool withSwitches, const std::vector<uint8_t>& excluded) {
  std::vector<std::string> tags;
  CSetSYSProcTypes types;
  types.m_strFilter = "Output = 0";
  if (types.OpenFiltered())
    for (; !types.IsEOF(); types.MoveNext())
      if (types.m_ProcessType != 8 && !Contains(excluded, types.m_ProcessType)) tags.push_back(types.m_Tag);
  if (withSwitches) {
    CSetSYSSwitchTypes switches;
    switches.m_strFilter = "SwType = 64";
    if (switches.OpenFiltered())
      for (; !switches.IsEOF(); switches.MoveNext()) tags.push_back(switches.m_Tag);
  }
  return tags;
}
