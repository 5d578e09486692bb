/*
 * Loads LED type rows by exchanging the table's columns with the members, and opens the set for a
 * single type through a filter built as text.
 */
#include "database/SetSYSLedTypes.h"

#include "core/ZQStrings.h"

CSetSYSLedTypes::CSetSYSLedTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSLedTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  DFX_Byte(pFX, "[AllActive]", m_AllActive);
  DFX_Byte(pFX, "[Alert]", m_Alert);
  DFX_Byte(pFX, "[SomeActive]", m_SomeActive);
  DFX_Byte(pFX, "[PreAlarm]", m_PreAlarm);
  DFX_Byte(pFX, "[Unbypass]", m_Unbypass);
  DFX_Byte(pFX, "[ManCtrl0]", m_ManCtrl0);
  DFX_Byte(pFX, "[ManCtrl1]", m_ManCtrl1);
  DFX_Byte(pFX, "[ManCtrl2]", m_ManCtrl2);
  DFX_Byte(pFX, "[Trouble]", m_Trouble);
  DFX_Text(pFX, "[DisplayType]", m_DisplayType);
  DFX_Byte(pFX, "[LedCktType]", m_LedCktType);
}

bool CSetSYSLedTypes::OpenLedType(uint8_t ledType) {
  // The number is written into the filter itself, so type 7 gives "LedType = 7"; parameters left
  // from an earlier filter would have no place in it and are cleared.
  m_strFilter = ZQFormat("LedType = %d", ledType);
  m_filterParams.clear();
  return OpenFiltered();
}
