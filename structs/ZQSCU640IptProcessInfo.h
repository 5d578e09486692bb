// The input process table of product types 1 to 6: closed by one 0xFF entry.
#pragma once

#include "structs/ZQSCUIptProcessInfo.h"

class CZQSCU640IptProcessInfo : public CZQSCUIptProcessInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640IptProcessInfo)

public:
  CZQSCU640IptProcessInfo() = default;
  using CZQSCUIptProcessInfo::CZQSCUIptProcessInfo;

  int GetMaxEntries() const override;

protected:
  int EndEntries() const override { return 1; }
};
