/*
 * Ties the columns of the joined circuit-adder rows to members; apart from construction, the field
 * exchange is all this set adds to its base.
 */
#include "database/recordsets/SetIOUDevInfo.h"

CSetIOUDevInfo::CSetIOUDevInfo(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetIOUDevInfo::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Byte(pFX, "[AdderNo]", m_AdderNo);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Bool(pFX, "[Output]", m_Output);
  DFX_Short(pFX, "[CktType]", m_CktType);
  DFX_Byte(pFX, "[CktCount]", m_CktCount);
}
