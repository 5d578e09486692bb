// The entries of the device-type and process-type drop-down lists, read
// from the reference tables: texts with their item data and the entry to
// select. CZQCtlDeviceTypes and CZQCtlProcessTypes put them into a list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZQTypeEntry {
  std::string text;
  uint32_t data;
};

struct ZQTypeList {
  std::vector<ZQTypeEntry> entries;
  int selected = -1;  // -1: none
  std::vector<std::string> Texts() const;
};

// The device types a device of `devType` may be changed into, sorted by tag;
// `devType`'s entry is selected, else the first.
ZQTypeList ZQInterchangeableDevTypes(int devType);
// The device types offered on a loop of `loopType` (7 offers those of 1
// too), with the loop type's default selected. A loop type without a
// default is an internal error.
ZQTypeList ZQLoopDevTypes(int loopType);
// The input process types, sorted by tag, without type 8, the excluded ones
// and, unless switches are asked on a job of product type 2 or 3, types 9
// and 10; with switches the switch types of `productType` follow (item data
// switch << 16 | 8). The entry of `current` is selected, else the first.
ZQTypeList ZQInputProcTypes(int current, bool withSwitches, const std::vector<uint8_t>& excluded, int productType);
// The output process types, sorted by tag, without the excluded ones.
ZQTypeList ZQOutputProcTypes(int current, const std::vector<uint8_t>& excluded);
// The texts an input list keeps when it is narrowed (the fill's texts without
// the product's switch filter: every switch type of kind 64).
std::vector<std::string> ZQInputProcTags(bool withSwitches, const std::vector<uint8_t>& excluded);
