/*
 * Reads switch descriptions together with the products that offer them, by joining two tables on a
 * pair of columns.
 */
#include "database/recordsets/SetSYSSwitchTypesProd.h"

CSetSYSSwitchTypesProd::CSetSYSSwitchTypesProd(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetSYSSwitchTypesProd::GetJoinSQL() const {
  // Both columns must match: joining on SwType alone would pair a product's switch with every
  // switch of that type.
  return " SYSSwitchTypes.SwType = SYSProdSwitchTypes.SwType AND  SYSSwitchTypes.Switch = SYSProdSwitchTypes.Switch ";
}

void CSetSYSSwitchTypesProd::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[ProductType]", m_ProductType);
  DFX_Byte(pFX, "[StatusLed]", m_StatusLed);
  DFX_Byte(pFX, "[SwFlags]", m_SwFlags);
  DFX_Byte(pFX, "[SYSProdSwitchTypes].[Switch]", m_SYSProdSwitchTypesSwitch);
  DFX_Byte(pFX, "[SYSProdSwitchTypes].[SwType]", m_SYSProdSwitchTypesSwType);
  DFX_Byte(pFX, "[SYSSwitchTypes].[Switch]", m_SYSSwitchTypesSwitch);
  DFX_Byte(pFX, "[SYSSwitchTypes].[SwType]", m_SYSSwitchTypesSwType);
}
