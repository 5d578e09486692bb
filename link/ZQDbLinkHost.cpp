#include "link/ZQDbLinkHost.h"

#include "core/ZQConfigApp.h"
#include "link/ZQJobDataTransfer.h"

bool CZQDbLinkHost::IsProductTypeEnabled(int productType) {
  return theApp.IsProductTypeEnabled(productType, theApp.GetBrand());
}

uint8_t CZQDbLinkHost::GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) {
  return CZQJobDataTransfer::PanelModel(productType, systemType, hardware);
}
