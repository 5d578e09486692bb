/*
 * Adds and removes the pairs of status and output circuit of one job version. New rows take job
 * and version from the set's filter members, so these must be set before AddCorrelation.
 */
#include "database/recordsets/SetStatusCorrs.h"

#include "database/recordsets/ZQCorrRules.h"
#include "database/recordsets/ZQSetHelpers.h"

CSetStatusCorrs::CSetStatusCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetStatusCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
}

bool CSetStatusCorrs::AddCorrelation(uint8_t status, int16_t optCkt) {
  theApp.Trace("CSetStatusCorrs::AddCorrelation: Status %i, OptCkt %i\n", status, optCkt);
  // Tested before AddNew, so an output that is turned down leaves no row begun and the caller gets
  // false.
  if (ZQIsOutputInZone(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, optCkt, kZQMsgStatusCorrInZone))
    return false;
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_Status = status;
  m_OptCkt = optCkt;
  Update();
  return true;
}

void CSetStatusCorrs::DeleteCorr(uint8_t status, int16_t optCkt) {
  theApp.Trace("CSetStatusCorrs::DeleteCorr: Status %i, OptCkt %i\n", status, optCkt);
  // A pair that isn't found is passed over silently.
  if (FindFirstInt("Status", status, "OptCkt", optCkt)) {
    theApp.Trace("CSetStatusCorrs::DeleteCorr: Status %i, OptCkt %i\n", status, optCkt);
    Delete();
  }
}
