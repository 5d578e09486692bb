/*
 * Binds the texts of manual-control groups and proving groups to their columns, and rewrites the
 * texts of one control group in place. SetTags works on a set already opened on a job version and
 * adds no row, so a group without a row is reported to the caller.
 */
#include "database/recordsets/SetDisplayGroupTags.h"

#include "database/recordsets/ZQSetHelpers.h"

CSetDisplayManCtrlGrps::CSetDisplayManCtrlGrps(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayManCtrlGrps::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Text(pFX, "[Tag1]", m_Tag1);
  DFX_Text(pFX, "[Tag2]", m_Tag2);
  DFX_Text(pFX, "[Tag0]", m_Tag0);
}

bool CSetDisplayManCtrlGrps::SetTags(int16_t ctrlGrp, const std::string& tag0, const std::string& tag1,
                                     const std::string& tag2) {
  theApp.Trace("CSetDisplayManCtrlGrps::SetTags: CtrlGrp %i\n", ctrlGrp);
  ZQASSERT_JOBKEY(*this);
  if (!FindFirstInt("CtrlGrp", ctrlGrp)) return false;
  Edit();
  // All three texts are replaced together: a call that gives only tag0 empties Tag1 and Tag2
  // through the default arguments.
  m_Tag0 = tag0;
  m_Tag1 = tag1;
  m_Tag2 = tag2;
  Update();
  return true;
}

CSetDisplayProvingCtrl::CSetDisplayProvingCtrl(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetDisplayProvingCtrl::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[ProvingGrp]", m_ProvingGrp);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Text(pFX, "[Tag]", m_Tag);
}
