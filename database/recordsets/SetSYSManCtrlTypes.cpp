/*
 * Maps the description and type number of a manual control to the recordset's members.
 */
#include "database/recordsets/SetSYSManCtrlTypes.h"

CSetSYSManCtrlTypes::CSetSYSManCtrlTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSManCtrlTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Byte(pFX, "[CtrlType]", m_CtrlType);
}
