/*
 * Stores which input circuits prove a group, and joins them to the output their group proves.
 * CSetProvingIpts can be given a group and match state once through OpenGroup, after which
 * AddProvingIpts needs just the input; AddProvingIpt takes all three instead. Both write under the
 * job and version of the filter keys. CSetProvingCorrs is the joined view of groups and inputs.
 */
#include "database/recordsets/SetProvingIpts.h"

#include "database/recordsets/ZQSetHelpers.h"

CSetProvingIpts::CSetProvingIpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetProvingIpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[ProvingGrp]", m_ProvingGrp);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Bool(pFX, "[MatchState]", m_MatchState);
}

// Group and match state do not narrow the rows; they are kept for AddProvingIpts. They are set
// before opening, so they hold whatever OpenVersion returns, and the first input of a group can be
// added.
bool CSetProvingIpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t provingGrp, bool matchState) {
  m_nCurrentGroup = provingGrp;
  m_nCurrentMatchState = matchState ? 1 : 0;
  return OpenVersion(jobID, versionNo);
}

// Leaves the current group and match state as they were, so it can be mixed with AddProvingIpts.
void CSetProvingIpts::AddProvingIpt(int16_t iptCkt, int16_t provingGrp, bool matchState) {
  theApp.Trace("CSetProvingIpts::AddProvingIpt ProvingGrp=%i, IptCkt=%i\n", provingGrp, iptCkt);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_ProvingGrp = provingGrp;
  m_IptCkt = iptCkt;
  m_MatchState = matchState;
  Update();
}

void CSetProvingIpts::AddProvingIpts(int16_t iptCkt) {
  theApp.Trace("CSetProvingIpts::AddProvingIpts ProvingGrp=%i, IptCkt=%i\n", m_nCurrentGroup, iptCkt);
  ZQASSERT_KEYS(*this);
  // Without a current group the row would name no proving group.
  if (m_nCurrentGroup == -1) {
    ZQVERIFY_FAILED();
    return;
  }
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_ProvingGrp = m_nCurrentGroup;
  m_IptCkt = iptCkt;
  m_MatchState = m_nCurrentMatchState != 0;
  Update();
}

CSetProvingCorrs::CSetProvingCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

std::string CSetProvingCorrs::GetJoinSQL() const {
  // A group with three inputs gives three rows with the same OptCkt, and a group without inputs
  // gives none. The group number alone would not do, since it repeats between job versions.
  return " ProvingCtrl.JobID      = ProvingIpts.JobID  AND ProvingCtrl.VersionNo  = ProvingIpts.VersionNo  AND "
         "ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp";
}

void CSetProvingCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Bool(pFX, "[MatchState]", m_MatchState);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Short(pFX, "[ProvingCtrl].[JobID]", m_ProvingCtrlJobID);
  DFX_Short(pFX, "[ProvingCtrl].[ProvingGrp]", m_ProvingCtrlProvingGrp);
  DFX_Short(pFX, "[ProvingCtrl].[VersionNo]", m_ProvingCtrlVersionNo);
  DFX_Short(pFX, "[ProvingIpts].[ProvingGrp]", m_ProvingIptsProvingGrp);
  DFX_Short(pFX, "[ProvingIpts].[VersionNo]", m_ProvingIptsVersionNo);
  DFX_Short(pFX, "[ProvingIpts].[JobID]", m_ProvingIptsJobID);
}
