// The row comparison of differences mode: whether two rows of the open and
// the compared job stand for the same item, and whether such a pair differs
// in details the row texts do not show.
#pragma once

#include <cstdint>

#include "platform/ui/ZQListModel.h"

class CZQComparableList : public IZQCompareKeys {
public:
  // The keys compared as signed 32-bit numbers: < 0, 0 (the same item), > 0.
  int CompareKeys(uint32_t a, uint32_t b) const override {
    const auto sa = static_cast<int32_t>(a), sb = static_cast<int32_t>(b);
    return sa < sb ? -1 : sa > sb ? 1 : 0;
  }
  // Nothing beyond the row texts differs.
  int CompareDetails(uint32_t a, uint32_t b) const override { return 0; }
};
