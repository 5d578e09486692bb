/*
 * Maps the two bytes of a product and CPU type assignment to members.
 */
#include "database/recordsets/SetSYSProdCPUTypes.h"

CSetSYSProdCPUTypes::CSetSYSProdCPUTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdCPUTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
}
