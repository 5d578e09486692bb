/*
 * Maps the product type and the two bytes that together identify a switch to members.
 */
#include "database/recordsets/SetSYSProdSwitchTypes.h"

CSetSYSProdSwitchTypes::CSetSYSProdSwitchTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProdSwitchTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Byte(pFX, "[Switch]", m_Switch);
}
