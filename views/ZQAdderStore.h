// The drop-down entries and the stores of the display adder's cells: what a
// Type, Assignment or flag list offers for an item, and what an edited cell
// writes (assignment, LED group, switch flags and tags, input code). The
// stores run inside the caller's transaction and throw CZQError.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "views/ZQAdderRows.h"

class CZQNodeDispAdder;

using ZQAdderEntry = std::pair<std::string, uint32_t>;

// Type: "<unassigned>", then each category the item allows, after "Custom"
// for a custom item.
std::vector<ZQAdderEntry> ZQAdderTypeEntries(uint8_t cpuType, uint8_t frameType, uint8_t led, int category);
// Assignment: the switch functions, system statuses or LED types of the category.
std::vector<ZQAdderEntry> ZQAdderAssignmentEntries(int category, int productType);
// F1 to F3: the flag's text (item data 1) and " " (0).
std::vector<ZQAdderEntry> ZQAdderFlagEntries(int column, int category);

// One edited cell of an item.
struct SZQAdderEdit {
  uint8_t cpuNo = 0, frame = 0, frameType = 0, led = 0, sw = 255;
  int category = 0, value = 0;
  uint32_t key = 0;     // the row's key
  int column = 0;
  int chosen = 0;       // the item data chosen in a list
  std::string text;     // the edited text
  std::string otherLine;  // Tag and Tag2: the other line's cell
};
// Writes the edit into the open job version.
void ZQStoreAdderEdit(CZQNodeDispAdder& node, const SZQAdderRecords& records, const SZQAdderEdit& edit);
