/*
 * Adds and removes the circuits of bypass groups in two tables of the same shape, one for inputs
 * and one for outputs. Each public call traces its arguments and hands the set itself to a shared
 * template, which searches for the pair of group and circuit before it writes. The job and version
 * filter must be set first, because the templates assert it and new rows take their keys from it.
 */
#include "database/recordsets/SetBypCkts.h"

#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

namespace {

// The add and delete of both member tables.
template <class TSet>
bool AddMember(TSet& rs, int16_t bypGrpNo, int16_t cktNo) {
  ZQASSERT_KEYS(rs);
  // The search prevents a second row for the same pair; false tells the caller that nothing was
  // written.
  if (rs.FindFirstInt("BypGrpNo", bypGrpNo, "CktNo", cktNo)) return false;
  rs.AddNew();
  rs.m_JobID = rs.m_nFilterJobID;
  rs.m_VersionNo = rs.m_nFilterVersionNo;
  rs.m_BypGrpNo = bypGrpNo;
  rs.m_CktNo = cktNo;
  rs.Update();
  return true;
}

template <class TSet>
void DeleteMember(TSet& rs, int16_t bypGrpNo, int16_t cktNo) {
  ZQASSERT_KEYS(rs);
  // Delete acts on the current row, so the find has to come directly before it. A missing pair is
  // an error here, whereas AddMember merely returns false.
  if (!rs.FindFirstInt("BypGrpNo", bypGrpNo, "CktNo", cktNo))
    throw CZQShownGate::Refusal(ZQFormat("Circuit %i of bypass group %i", cktNo, bypGrpNo));
  rs.Delete();
}

}  // namespace

CSetBypIptCkts::CSetBypIptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetBypIptCkts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[BypGrpNo]", m_BypGrpNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
}

bool CSetBypIptCkts::AddCkt(int16_t bypGrpNo, int16_t cktNo) {
  theApp.Trace("CSetBypIptCkts::AddCkt BypGrpNo %i, CktNo %i\n", bypGrpNo, cktNo);
  return AddMember(*this, bypGrpNo, cktNo);
}

void CSetBypIptCkts::DeleteCkt(int16_t bypGrpNo, int16_t cktNo) {
  theApp.Trace("CSetBypIptCkts::DeleteCkt: BypGrpNo %i, IptCktNo %i\n", bypGrpNo, cktNo);
  DeleteMember(*this, bypGrpNo, cktNo);
}

CSetBypOptCkts::CSetBypOptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetBypOptCkts::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[BypGrpNo]", m_BypGrpNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
}

bool CSetBypOptCkts::AddCkt(int16_t bypGrpNo, int16_t cktNo) {
  theApp.Trace("CSetBypOptCkts::AddCkt BypGrpNo %i, CktNo %i\n", bypGrpNo, cktNo);
  return AddMember(*this, bypGrpNo, cktNo);
}

void CSetBypOptCkts::DeleteCkt(int16_t bypGrpNo, int16_t cktNo) {
  theApp.Trace("CSetBypOptCkts::DeleteCkt: BypGrpNo %i, OptCktNo %i\n", bypGrpNo, cktNo);
  DeleteMember(*this, bypGrpNo, cktNo);
}
