/*
 * Binds the three columns of a time format row, two texts and a byte, to the members.
 */
#include "database/recordsets/SetSYSTimeFormats.h"

CSetSYSTimeFormats::CSetSYSTimeFormats(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSTimeFormats::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Example]", m_Example);
  DFX_Byte(pFX, "[TimeFmt]", m_TimeFmt);
  DFX_Text(pFX, "[FmtString]", m_FmtString);
}
