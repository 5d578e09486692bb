// The output process table of product types 1 to 6: closed by one 0xFF entry.
#pragma once

#include "structs/ZQSCUOptProcessInfo.h"

class CZQSCU640OptProcessInfo : public CZQSCUOptProcessInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640OptProcessInfo)

public:
  CZQSCU640OptProcessInfo() = default;
  using CZQSCUOptProcessInfo::CZQSCUOptProcessInfo;

  int GetMaxEntries() const override;

protected:
  int EndEntries() const override { return 1; }
};
