/*
 * Maps a standard LED row to members: CPU type, frame, LED and status as bytes, Configurable as a
 * flag.
 */
#include "database/recordsets/SetSYSStandardLEDs.h"

CSetSYSStandardLEDs::CSetSYSStandardLEDs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSStandardLEDs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[CPUType]", m_CPUType);
  DFX_Byte(pFX, "[Frame]", m_Frame);
  DFX_Byte(pFX, "[LED]", m_LED);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Bool(pFX, "[Configurable]", m_Configurable);
}
