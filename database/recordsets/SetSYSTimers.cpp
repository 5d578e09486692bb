/*
 * Binds the five columns of a timer row to the members, with the duration as the one 16-bit
 * number.
 */
#include "database/recordsets/SetSYSTimers.h"

CSetSYSTimers::CSetSYSTimers(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSTimers::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[TimerNo]", m_TimerNo);
  DFX_Byte(pFX, "[Owner]", m_Owner);
  DFX_Short(pFX, "[Duration]", m_Duration);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[VersionFlag]", m_VersionFlag);
}
