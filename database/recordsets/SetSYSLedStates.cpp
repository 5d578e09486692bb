/*
 * Maps the description and the condition byte of an LED state row to members.
 */
#include "database/recordsets/SetSYSLedStates.h"

CSetSYSLedStates::CSetSYSLedStates(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSLedStates::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Byte(pFX, "[Condition]", m_Condition);
}
