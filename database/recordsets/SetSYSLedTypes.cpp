/*
 * Maps LED type rows to members and opens the set on a single LED type.
 */
#include "database/recordsets/SetSYSLedTypes.h"

#include "core/ZQStrings.h"

CSetSYSLedTypes::CSetSYSLedTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSLedTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  ExchangeLedStates(pFX);
  DFX_Text(pFX, "[DisplayType]", m_DisplayType);
  DFX_Byte(pFX, "[LedCktType]", m_LedCktType);
}

bool CSetSYSLedTypes::OpenLedType(uint8_t ledType) {
  // The number is written into the filter text, so parameters left from an earlier query are
  // cleared.
  m_strFilter = ZQFormat("LedType = %d", ledType);
  m_filterParams.clear();
  return OpenFiltered();
}
