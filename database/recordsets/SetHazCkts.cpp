/*
 * Keeps the circuits of hazard zones as rows of zone, circuit and correlation type, in two
 * recordsets that share their logic through templates. The set must be open on its keys before a
 * circuit is added, deleted or looked up, because new rows take their job and version from its
 * filter.
 */
#include "database/recordsets/SetHazCkts.h"

#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

namespace {

// The correlation type is part of what makes a row a duplicate: with zone 3, circuit 7, type 1
// present, adding type 2 succeeds, while type 1 again returns false and writes nothing.
template <class TSet>
bool AddMember(TSet& rs, int16_t zoneNo, int16_t cktNo, uint8_t corrType) {
  ZQASSERT_KEYS(rs);
  if (rs.FindFirstInt("ZoneNo", zoneNo, "CktNo", cktNo, "CorrType", corrType)) return false;
  rs.AddNew();
  rs.m_JobID = rs.m_nFilterJobID;
  rs.m_VersionNo = rs.m_nFilterVersionNo;
  rs.m_ZoneNo = zoneNo;
  rs.m_CktNo = cktNo;
  rs.m_CorrType = corrType;
  rs.Update();
  return true;
}

// A missing row raises a refusal instead of passing silently, so callers must be ready for the
// exception.
template <class TSet>
void DeleteMember(TSet& rs, int16_t zoneNo, int16_t cktNo) {
  ZQASSERT_KEYS(rs);
  if (!rs.FindFirstInt("ZoneNo", zoneNo, "CktNo", cktNo))
    throw CZQShownGate::Refusal(ZQFormat("Circuit %i of hazard zone %i", cktNo, zoneNo));
  rs.Delete();
}

template <class TSet>
void Bind(CDaoFieldExchange* pFX, TSet& rs) {
  DFX_Short(pFX, "[JobID]", rs.m_JobID);
  DFX_Short(pFX, "[VersionNo]", rs.m_VersionNo);
  DFX_Short(pFX, "[ZoneNo]", rs.m_ZoneNo);
  DFX_Short(pFX, "[CktNo]", rs.m_CktNo);
  DFX_Byte(pFX, "[CorrType]", rs.m_CorrType);
}

}  // namespace

CSetHazIptCkts::CSetHazIptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetHazIptCkts::DoFieldExchange(CDaoFieldExchange* pFX) { Bind(pFX, *this); }

bool CSetHazIptCkts::AddCkt(int16_t zoneNo, int16_t cktNo, uint8_t corrType) {
  theApp.Trace("CSetHazIptCkts::AddCkt ZoneNo %i, CktNo %i\n", zoneNo, cktNo);
  return AddMember(*this, zoneNo, cktNo, corrType);
}

void CSetHazIptCkts::DeleteCkt(int16_t zoneNo, int16_t cktNo) {
  theApp.Trace("CSetHazIptCkts::DeleteCkt: ZoneNo %i, IptCktNo %i\n", zoneNo, cktNo);
  DeleteMember(*this, zoneNo, cktNo);
}

CSetHazOptCkts::CSetHazOptCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetHazOptCkts::DoFieldExchange(CDaoFieldExchange* pFX) { Bind(pFX, *this); }

bool CSetHazOptCkts::AddCkt(int16_t zoneNo, int16_t cktNo, uint8_t corrType) {
  theApp.Trace("CSetHazOptCkts::AddCkt ZoneNo %i, CktNo %i, RelType %i\n", zoneNo, cktNo, corrType);
  return AddMember(*this, zoneNo, cktNo, corrType);
}

void CSetHazOptCkts::DeleteCkt(int16_t zoneNo, int16_t cktNo) {
  theApp.Trace("CSetHazOptCkts::DeleteCkt: ZoneNo %i, OptCktNo %i\n", zoneNo, cktNo);
  DeleteMember(*this, zoneNo, cktNo);
}

// Returns the zone of the first row found for the circuit, or -1 when there is none; test against
// -1, as a zone 0 would also be a match. A hit makes that row the current one.
int CSetHazOptCkts::CktIsCorred(int16_t cktNo) {
  theApp.Trace("CSetHazOptCkts::CktIsCorred: CktNo %i\n", cktNo);
  ZQASSERT_KEYS(*this);
  return FindFirstInt("CktNo", cktNo) ? m_ZoneNo : -1;
}
