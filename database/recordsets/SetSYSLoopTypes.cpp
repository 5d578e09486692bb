/*
 * Maps the tag, task number and loop type of a row to members.
 */
#include "database/recordsets/SetSYSLoopTypes.h"

CSetSYSLoopTypes::CSetSYSLoopTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSLoopTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[TaskNo]", m_TaskNo);
  DFX_Byte(pFX, "[LoopType]", m_LoopType);
}
