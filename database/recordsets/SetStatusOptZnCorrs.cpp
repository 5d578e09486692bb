/*
 * Adds and removes the pairs of status and output zone of one job version. Job and version of a
 * new row come from the set's filter members, which must be set first.
 */
#include "database/recordsets/SetStatusOptZnCorrs.h"

#include "database/recordsets/ZQSetHelpers.h"

CSetStatusOptZnCorrs::CSetStatusOptZnCorrs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetStatusOptZnCorrs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[Status]", m_Status);
  DFX_Short(pFX, "[OptZnCkt]", m_OptZnCkt);
}

void CSetStatusOptZnCorrs::AddCorrelation(uint8_t status, int16_t optZnCkt) {
  theApp.Trace("CSetStatusOptZnCorrs::AddCorrelation: Status %i, OptZnCkt %i\n", status, optZnCkt);
  ZQEnsureOpen(*this);
  // No search for the same pair comes first, so a duplicate isn't caught here.
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_Status = status;
  m_OptZnCkt = optZnCkt;
  Update();
}

void CSetStatusOptZnCorrs::DeleteCorr(uint8_t status, int16_t optZnCkt) {
  theApp.Trace("CSetStatusOptZnCorrs::DeleteCorr: Status %i, OptZnCkt %i\n", status, optZnCkt);
  // Both values must match, so other zones of the same status stay.
  if (FindFirstInt("Status", status, "OptZnCkt", optZnCkt)) {
    theApp.Trace("CSetStatusOptZnCorrs::DeleteCorr: Status %i, OptZnCkt %i\n", status, optZnCkt);
    Delete();
  }
}
