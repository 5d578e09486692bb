/*
 * Keeps the output zones of a job version numbered without gaps from 0. AddCircuit appends after
 * the highest number and DeleteCircuit closes the gap it makes through the reference map, which
 * also adjusts the rows that name a zone. Both work through a second set on the same database, so
 * looking up a number does not move the caller's set. AddCircuit takes job and version from the
 * filter keys, which must be set beforehand.
 */
#include "database/recordsets/SetOutputZones.h"

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"

CSetOutputZones::CSetOutputZones(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetOutputZones::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
}

int16_t CSetOutputZones::AddCircuit(int16_t devAddr, uint8_t processType, bool silenceable, bool auxReset,
                                    const std::string& tag) {
  theApp.Trace("CSetOutputZones::AddCircuit:  DevAddr %i\n", devAddr);
  CSetOutputZones zones(GetZQDatabase());
  int16_t cktNo = 0;
  // Sorted downwards, the first row holds the highest number: with zones 0 to 7 the new one is 8.
  // A version without zones leaves the number at 0.
  if (zones.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "CktNo DESC"))
    cktNo = static_cast<int16_t>(zones.m_CktNo + 1);
  zones.Close();

  const int limit = ZQGetVersionLimit(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, ZQLimit::FCU_MAX_OPT_ZN);
  // Numbers start at 0, so a limit of 16 allows 0 to 15 and refuses 16. The check comes before
  // AddNew, so a refusal leaves the table unchanged.
  if (!CZQProductLimits::IsNoLimit(limit) && cktNo >= limit) throw CZQError(ZQERR_MAX_CIRCUITS, limit, 0);

  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CktNo = cktNo;
  m_DevAddr = devAddr;
  m_ProcessType = processType;
  m_Silenceable = silenceable;
  m_Tag = tag;
  m_AuxReset = auxReset;
  Update();
  return cktNo;
}

// The product and system type come from the caller, whereas AddCircuit asks for the limit of its
// job version. With a limit of 16, a highest zone of 15 passes and 16 throws.
bool CSetOutputZones::CheckMaxCircuits(int16_t jobID, int16_t versionNo, int productType, int systemType,
                                       CZQDatabase* pDatabase) {
  CSetOutputZones zones(pDatabase);
  const int highest = zones.OpenVersion(jobID, versionNo, "CktNo DESC") ? zones.m_CktNo : 0;
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::FCU_MAX_OPT_ZN, productType, systemType, -1);
  if (!CZQProductLimits::IsNoLimit(limit) && highest >= limit) throw CZQError(ZQERR_SYSTEM_CIRCUIT_LIMIT, limit, 0);
  return true;
}

// Takes the keys from the current row, not from the filter, so the set must stand on the zone to
// delete.
void CSetOutputZones::DeleteThisCircuit() { DeleteCircuit(m_JobID, m_VersionNo, m_CktNo, GetZQDatabase()); }

void CSetOutputZones::DeleteCircuit(int16_t jobID, int16_t versionNo, int16_t cktNo, CZQDatabase* pDatabase) {
  theApp.Trace("CSetOutputZones::DeleteCircuit: CktNo %i\n", cktNo);
  CSetOutputZones zones(pDatabase);
  zones.OpenVersion(jobID, versionNo, "CktNo");
  // A zone the user was shown that is gone: another program deleted it.
  if (!zones.FindFirstInt("CktNo", cktNo)) throw CZQShownGate::Refusal(ZQFormat("Output zone %d", cktNo));
  zones.Delete();
  // The set is closed before the reference map renumbers the rows of the same table.
  zones.Close();
  // The correlations of the zone go with it; those of later zones move down.
  CZQReferenceMap::Get().DeleteAndRenumber(ZQDb(pDatabase), {"OutputZones", "CktNo", jobID, versionNo, {}, cktNo},
                                           "CSetOutputZones::DeleteCircuit");
}

// Passes the set itself, so the visitor reads the zone from the members of the current row.
void CSetOutputZones::Accept(CSetVisitor& visitor) {
  theApp.Trace("CSetOutputZones::Accept\n");
  visitor.VisitOutputZone(*this);
}
