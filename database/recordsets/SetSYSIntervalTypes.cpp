/*
 * Maps an interval type's text tag and byte number to the recordset's members.
 */
#include "database/recordsets/SetSYSIntervalTypes.h"

CSetSYSIntervalTypes::CSetSYSIntervalTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSIntervalTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Type]", m_Type);
}
