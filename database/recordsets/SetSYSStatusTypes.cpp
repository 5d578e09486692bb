/*
 * Maps status types to members and opens the set on a single status.
 */
#include "database/recordsets/SetSYSStatusTypes.h"

#include "core/ZQStrings.h"

CSetSYSStatusTypes::CSetSYSStatusTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSStatusTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Byte(pFX, "[LedType]", m_LedType);
  DFX_Byte(pFX, "[LinkedStatus]", m_LinkedStatus);
}

bool CSetSYSStatusTypes::OpenStatus(uint8_t status) {
  m_strFilter = ZQFormat("Status = %i", status);
  // Status is written straight into the filter, so old parameters must not remain.
  m_filterParams.clear();
  return OpenFiltered();
}
