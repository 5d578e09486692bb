/*
 * Maps a signal rate's number and text tag to the recordset's members.
 */
#include "database/recordsets/SetSYSSigRates.h"

CSetSYSSigRates::CSetSYSSigRates(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSSigRates::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[Rate]", m_Rate);
  DFX_Text(pFX, "[Tag]", m_Tag);
}
