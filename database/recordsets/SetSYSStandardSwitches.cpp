/*
 * Maps a standard switch row to members; SwitchNo is stored apart from the SwType and Switch pair,
 * so the three must not be confused.
 */
#include "database/recordsets/SetSYSStandardSwitches.h"

CSetSYSStandardSwitches::CSetSYSStandardSwitches(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSStandardSwitches::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Byte(pFX, "[Frame]", m_Frame);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Bool(pFX, "[Configurable]", m_Configurable);
}
