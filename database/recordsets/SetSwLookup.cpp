/*
 * Binds the rows of two switch lookup sets that both carry the switch's place, its type and code,
 * and a tag. They share no code, so a column added to one has to be added to the other separately.
 */
#include "database/recordsets/SetSwLookup.h"

CSetSwLookup::CSetSwLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSwLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Text(pFX, "[Tag]", m_Tag);
}

CSetRASwLookup::CSetRASwLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// Has no CPUNo, unlike the set above; the other columns are the same.
void CSetRASwLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Text(pFX, "[Tag]", m_Tag);
}
