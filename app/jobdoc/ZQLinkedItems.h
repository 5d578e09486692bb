// The Linked Display Items dialog (1546) without its window: the display
// items that share an LED group with the chosen LED items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZQDatabase;

struct ZQLinkedItem {
  int cpu, frame, led, group;
  int adder, index;  // -1: not found on the CPU's adders
  uint16_t data;     // CPU in bits 12-15, adder in 9-11, index in 0-7
  // The six columns: CPU, Frame, Led, Grp, Adder, Idx ("?" for -1).
  std::vector<std::string> Texts() const;
};

// A display item key (ZQNodeKeys.h): only assigned items are LED items.
bool ZQIsLedItemKey(uint32_t key);

// Every LED of the version in a group of an LED item of `keys`, each listed
// once, by group then CPU.
std::vector<ZQLinkedItem> ZQFindLinkedItems(int16_t jobID, int16_t versionNo, const std::vector<uint32_t>& keys,
                                            CZQDatabase* db = nullptr);
// The message line: 341 (correlations go to all) or 342 (information only).
std::string ZQLinkedItemsMessage(bool infoOnly);
// The header string ids of the six columns.
const std::vector<int>& ZQLinkedItemsHeaders();
