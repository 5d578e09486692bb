/*
 * Maps process types to members and checks whether a type exists in the wanted direction.
 */
#include "database/recordsets/SetSYSProcTypes.h"

CSetSYSProcTypes::CSetSYSProcTypes(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSYSProcTypes::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
  DFX_Bool(pFX, "[Output]", m_Output);
  DFX_Byte(pFX, "[LedCktType]", m_LedCktType);
  DFX_Byte(pFX, "[LedTypeDflt]", m_LedTypeDflt);
}

bool CSetSYSProcTypes::HoldsProcess(uint8_t processType, bool output) {
  if (!IsOpen()) Open();
  // The && matters: m_Output belongs to the requested type only after the search has succeeded.
  return FindFirstInt("ProcessType", processType) && m_Output == output;
}
