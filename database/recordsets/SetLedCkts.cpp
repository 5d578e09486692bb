/*
 * Keeps the input and output circuits of LED groups in two tables, with one class for each. Both
 * classes work alike and differ only in the table and the circuit column, so a change to one
 * usually belongs in the other. Adding takes job and version from the filter keys, while OpenGroup
 * receives them and narrows the set to one group and one ChkActive value.
 */
#include "database/recordsets/SetLedCkts.h"

#include <cstdio>

#include "database/recordsets/ZQSetHelpers.h"

namespace {

std::string GroupFilter(int16_t ledGrp, bool bChkActive) {
  char filter[64];
  // Group 5 with the flag set gives "LedGrp = 5 AND ChkActive = TRUE". The longest text, with
  // group -32768 and FALSE, has 37 characters and fits the buffer.
  std::snprintf(filter, sizeof filter, "LedGrp = %i AND ChkActive = %s", ledGrp, bChkActive ? "TRUE" : "FALSE");
  return filter;
}

}  // namespace

CSetLedIpts::CSetLedIpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedIpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Bool(pFX, "[ChkActive]", m_ChkActive);
}

void CSetLedIpts::AddCkt(int16_t cktNo, int16_t ledGrp, bool chkActive) {
  theApp.Trace("CSetLedIpts::AddCkt: CktNo %i, LedGrp %i\n", cktNo, ledGrp);
  // The set may still be closed here, and AddNew needs an open one.
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_IptCkt = cktNo;
  m_ChkActive = chkActive;
  Update();
}

bool CSetLedIpts::DeleteCkt(int16_t cktNo, int16_t ledGrp) {
  // The search sees only the rows the set was opened with, and ChkActive plays no part in the
  // match.
  if (!FindFirstInt("IptCkt", cktNo, "LedGrp", ledGrp)) return false;
  theApp.Trace("CSetLedIpts::DeleteCkt: CktNo %i, LedGrp %i\n", cktNo, ledGrp);
  Delete();
  return true;
}

bool CSetLedIpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, bool bChkActive) {
  return OpenVersion(jobID, versionNo, "IptCkt", GroupFilter(ledGrp, bChkActive));
}

CSetLedOpts::CSetLedOpts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetLedOpts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
  DFX_Bool(pFX, "[ChkActive]", m_ChkActive);
}

void CSetLedOpts::AddCkt(int16_t cktNo, int16_t ledGrp, bool chkActive) {
  theApp.Trace("CSetLedOpts::AddCkt: CktNo %i, LedGrp %i\n", cktNo, ledGrp);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_LedGrp = ledGrp;
  m_OptCkt = cktNo;
  m_ChkActive = chkActive;
  Update();
}

bool CSetLedOpts::DeleteCkt(int16_t cktNo, int16_t ledGrp) {
  if (!FindFirstInt("OptCkt", cktNo, "LedGrp", ledGrp)) return false;
  theApp.Trace("CSetLedOpts::DeleteCkt: CktNo %i, LedGrp %i\n", cktNo, ledGrp);
  Delete();
  return true;
}

bool CSetLedOpts::OpenGroup(int16_t jobID, int16_t versionNo, int16_t ledGrp, bool bChkActive) {
  // The filter joins the version's own one, and the rows come in order of OptCkt.
  return OpenVersion(jobID, versionNo, "OptCkt", GroupFilter(ledGrp, bChkActive));
}
