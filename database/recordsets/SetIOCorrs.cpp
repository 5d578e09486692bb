/*
 * Adds and removes the pairs of input and output circuit in a job version. New rows take their
 * keys from the set's filter, while a deletion searches the rows of the set itself.
 */
#include "database/recordsets/SetIOCorrs.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQCorrRules.h"
#include "database/recordsets/ZQSetHelpers.h"

CSetIOCorrs::CSetIOCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetIOCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
}

bool CSetIOCorrs::AddCorrelation(int16_t iptCkt, int16_t optCkt) {
  theApp.Trace("CSetIOCorrs::AddCorrelation: IptCkt %i, OptCkt %i\n", iptCkt, optCkt);
  // Asked before AddNew, so that a refused pair leaves no row begun.
  if (ZQIsOutputInZone(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, optCkt, kZQMsgIOCorrInZone)) return false;
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_IptCkt = iptCkt;
  m_OptCkt = optCkt;
  Update();
  return true;
}

void CSetIOCorrs::DeleteCorr(int16_t iptCkt, int16_t optCkt) {
  // Both numbers must match; a pair that is not found is passed over without an error.
  if (FindFirstInt("IptCkt", iptCkt, "OptCkt", optCkt)) {
    theApp.Trace("CSetIOCorrs::DeleteCorr: IptCkt %i, OptCkt %i\n", iptCkt, optCkt);
    Delete();
  }
}
