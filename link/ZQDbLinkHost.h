// A link host on the job database alone, for the programs without a window:
// products enabled for the brand in use, the panel's model from [SYSModels].
#pragma once

#include "link/ZQLinkHost.h"

class CZQDbLinkHost : public IZQLinkHost {
public:
  bool IsProductTypeEnabled(int productType) override;
  uint8_t GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) override;
};
