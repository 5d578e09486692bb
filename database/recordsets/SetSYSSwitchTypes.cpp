/*
 * Maps a switch type row to members, including the StatusLed byte that refers to an LED.
 */
#include "database/recordsets/SetSYSSwitchTypes.h"

CSetSYSSwitchTypes::CSetSYSSwitchTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSSwitchTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Byte(pFX, "[StatusLed]", m_StatusLed);
}
