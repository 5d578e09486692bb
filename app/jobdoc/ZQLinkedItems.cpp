/*
 * Expands display item keys into the LED groups they belong to. Each key is decoded to a CPU,
 * frame and LED, which leads to a group number, and the group's members are then read from the
 * same job version. The result is one flat list of rows, and the row texts and header ids must
 * keep the same column order.
 */
#include "app/jobdoc/ZQLinkedItems.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "jobmodel/ZQNodeKeys.h"

std::vector<std::string> ZQLinkedItem::Texts() const {
  auto num = [](int v) { return v < 0 ? std::string("?") : std::to_string(v); };
  return {std::to_string(cpu), std::to_string(frame), std::to_string(led), std::to_string(group), num(adder),
          num(index)};
}

bool ZQIsLedItemKey(uint32_t key) { return ZQDisplayItemCategory(key) != 0; }

std::vector<ZQLinkedItem> ZQFindLinkedItems(int16_t jobID, int16_t versionNo, const std::vector<uint32_t>& keys,
                                            CZQDatabase* db) {
  std::vector<ZQLinkedItem> items;
  for (uint32_t key : keys) {
    if (!ZQIsLedItemKey(key)) continue;
    const SZQDisplayItem item = ZQDecodeDisplayItem(key);
    const int cpu = static_cast<int>(item.cpu), frame = static_cast<int>(item.frame), led = static_cast<int>(item.led);
    CSetLedLookup one(db);
    // A key whose LED cannot be looked up is skipped, and the remaining keys still run.
    if (!one.OpenVersion(jobID, versionNo, "FrameNo, LedNo", "CPUNo = ? AND FrameNo = ? AND LedNo = ?",
                         {CDaoVariant(cpu), CDaoVariant(frame), CDaoVariant(led)}))
      continue;
    const int group = one.m_LedGrp;
    CSetLedLookup members(db);
    if (!members.OpenVersion(jobID, versionNo, "CPUNo", ZQFormat("LedGrp = %i", group))) continue;
    for (; !members.IsEOF(); members.MoveNext()) {
      theApp.Trace("Grp %i Grouped with CPU %i, Frame %i, Led %i\n", group, members.m_CPUNo, members.m_FrameNo,
                   members.m_LedNo);
      int adder = -1, index = -1;
      CSetSYSAdderTypes adders(db);
      if (!adders.GetLedPositionInVersion(jobID, versionNo, members.m_CPUNo, members.m_FrameNo, members.m_LedNo,
                                          adder, index)) {
        // Both are out parameters, so after a failure they go back to -1 whatever the call left in
        // them; Texts() then prints "?".
        adder = -1;
        index = -1;
      }
      // CPU 2, adder 3, index 17 pack as 0x2000 + 0x600 + 0x11 = 0x2611. A position of -1 packs as
      // 0, so only the adder and index fields tell "not found" from a real 0.
      const uint16_t data = static_cast<uint16_t>((members.m_CPUNo & 0xF) << 12 | ((adder < 0 ? 0 : adder) & 0x7) << 9 |
                                                  ((index < 0 ? 0 : index) & 0xFF));
      // Two keys of one group bring the same members twice; CPU, frame and LED together identify a
      // row.
      const bool listed = std::any_of(items.begin(), items.end(), [&](const ZQLinkedItem& i) {
        return i.cpu == members.m_CPUNo && i.frame == members.m_FrameNo && i.led == members.m_LedNo;
      });
      if (!listed) items.push_back({members.m_CPUNo, members.m_FrameNo, members.m_LedNo, group, adder, index, data});
    }
  }
  return items;
}

std::string ZQLinkedItemsMessage(bool infoOnly) { return ZQLoadString(infoOnly ? 342 : 341); }

const std::vector<int>& ZQLinkedItemsHeaders() {
  static const std::vector<int> ids{350, 352, 353, 355, 349, 351};
  return ids;
}
