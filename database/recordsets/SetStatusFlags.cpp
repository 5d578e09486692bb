#include "database/recordsets/SetStatusFlags.h"

#include "database/recordsets/ZQSetHelpers.h"

CSetStatusFlags::CSetStatusFlags(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetStatusFlags::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Bool(pFX, "[2ndStage]", m_2ndStage);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Bool(pFX, "[EnableRqd]", m_EnableRqd);
}

void CSetStatusFlags::SetFlag(uint8_t status, uint8_t flag, bool bSet) {
  theApp.Trace("CSetStatusFlags::SetFlag: Status %i, Flag 0x%02x, bSet %i\n", status, flag, bSet ? 1 : 0);
  ZQASSERT_JOBKEY(*this);
  if (flag != FLAG_SILENCEABLE && flag != FLAG_2NDSTAGE && flag != FLAG_ENABLERQD) {
    ZQVERIFY_FAILED();
    return;
  }
  if (FindFirstInt("Status", status)) {
    Edit();
  } else {
    if (!bSet) return;
    AddNew();
    m_JobID = m_nFilterJobID;
    m_VersionNo = m_nFilterVersionNo;
    m_Status = status;
    m_2ndStage = false;
    m_Silenceable = false;
    m_EnableRqd = false;
  }
  switch (flag) {
    case FLAG_SILENCEABLE:
      m_Silenceable = bSet;
      break;
    case FLAG_2NDSTAGE:
      m_2ndStage = bSet;
      break;
    default:
      m_EnableRqd = bSet;
      break;
  }
  Update();
}
