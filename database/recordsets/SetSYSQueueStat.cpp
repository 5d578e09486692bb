/*
 * Maps a queue status row to members: its tag, status, type and LED type.
 */
#include "database/recordsets/SetSYSQueueStat.h"

CSetSYSQueueStat::CSetSYSQueueStat(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSQueueStat::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Byte(pFX, "[LedType]", m_LedType);
}
