/*
 * Adds and deletes pairs of input circuit and output zone for the job version the set is open on.
 */
#include "database/recordsets/SetIptOptZnCorrs.h"

#include "database/recordsets/ZQSetHelpers.h"

CSetIptOptZnCorrs::CSetIptOptZnCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetIptOptZnCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
}

bool CSetIptOptZnCorrs::AddCorrelation(int16_t iptCkt, int16_t optZnCkt) {
  theApp.Trace("CSetIptOptZnCorrs::AddCorrelation: IptCkt %i, OptZnCkt %i\n", iptCkt, optZnCkt);
  // The search covers the rows of the open set, so the set must already be open on the right
  // version for a duplicate to be noticed.
  if (FindFirstInt("IptCkt", iptCkt, "OptZnCkt", optZnCkt)) return false;
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_IptCkt = iptCkt;
  m_OptZnCkt = optZnCkt;
  Update();
  return true;
}

void CSetIptOptZnCorrs::DeleteCorr(int16_t iptCkt, int16_t optZnCkt) {
  // A pair that is not there is passed over without trace or error.
  if (FindFirstInt("IptCkt", iptCkt, "OptZnCkt", optZnCkt)) {
    theApp.Trace("CSetIptOptZnCorrs::DeleteCorr: IptCkt %i, OptZnCkt %i\n", iptCkt, optZnCkt);
    Delete();
  }
}
