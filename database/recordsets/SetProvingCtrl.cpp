/*
 * Hands out, checks and removes the numbers of proving groups within a job version.
 * AddNewProvingGrp looks for the first free number and leaves the writing to AddProvingGrp.
 * DeleteProvingGrp removes the row and has the reference map move the later groups down. Searches
 * run on a second set, so the caller's set keeps its place, and new rows get job and version from
 * the filter keys.
 */
#include "database/recordsets/SetProvingCtrl.h"

#include <vector>

#include "core/ZQError.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "products/ZQProductLimits.h"
#include "database/recordsets/ZQShownGate.h"
#include "core/ZQStrings.h"

CSetProvingCtrl::CSetProvingCtrl(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetProvingCtrl::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Short(pFX, "[ProvingGrp]", m_ProvingGrp);
  DFX_Short(pFX, "[OptCkt]", m_OptCkt);
}

int16_t CSetProvingCtrl::AddNewProvingGrp(int16_t optCkt) {
  CSetProvingCtrl groups(GetZQDatabase());
  // Stays 0 for a version without groups, which skips the search below.
  int provingGrp = 0;
  if (groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo, "ProvingGrp")) {
    std::vector<bool> taken;
    for (; !groups.IsEOF(); groups.MoveNext()) {
      // A negative number cannot index the vector: converted to size_t it would become a huge
      // size.
      if (groups.m_ProvingGrp < 0) continue;
      const auto n = static_cast<size_t>(groups.m_ProvingGrp);
      // Grows to the highest number met. Groups 0, 1 and 3 give a vector of four with entry 2
      // unset, so 2 is chosen; groups 0, 1 and 2 leave no hole, and the search ends at 3, one past
      // the end.
      if (n >= taken.size()) taken.resize(n + 1, false);
      taken[n] = true;
    }
    while (static_cast<size_t>(provingGrp) < taken.size() && taken[static_cast<size_t>(provingGrp)]) ++provingGrp;

    const int limit = ZQGetVersionLimit(GetZQDatabase(), m_nFilterJobID, m_nFilterVersionNo, ZQLimit::MAX_PROVING_CKTS);
    // The first free number reaches the limit just when the numbers below it are taken: with a
    // limit of 4, group 3 is still given and 4 throws.
    if (!CZQProductLimits::IsNoLimit(limit) && provingGrp >= limit)
      throw CZQError(ZQERR_MAX_PROVING_CIRCUITS, limit, 0);
  }
  AddProvingGrp(static_cast<int16_t>(provingGrp), optCkt);
  return static_cast<int16_t>(provingGrp);
}

// The caller must bring a free number within the limit, as AddNewProvingGrp does; neither is
// checked here.
void CSetProvingCtrl::AddProvingGrp(int16_t provingGrp, int16_t optCkt) {
  theApp.Trace("CSetProvingCtrl::AddProvingGrp: ProvingGrp %i, OptCkt %i\n", provingGrp, optCkt);
  ZQASSERT_KEYS(*this);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_ProvingGrp = provingGrp;
  m_OptCkt = optCkt;
  Update();
}

bool CSetProvingCtrl::CheckMaxGroups(int16_t jobID, int16_t versionNo, int productType, int systemType,
                                     CZQDatabase* pDatabase) {
  CSetProvingCtrl groups(pDatabase);
  // Sorted downwards, so the first row holds the highest group; a version without groups passes.
  if (groups.OpenVersion(jobID, versionNo, "ProvingGrp DESC")) {
    const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_PROVING_CKTS, productType, systemType, -1);
    if (!CZQProductLimits::IsNoLimit(limit) && groups.m_ProvingGrp >= limit)
      throw CZQError(ZQERR_SYSTEM_PROVING_LIMIT, limit, 0);
  }
  return true;
}

void CSetProvingCtrl::DeleteProvingGrp(int16_t provingGrp) {
  // Must come before the search set is opened, since the number is read from this set's current
  // row.
  if (provingGrp < 0) provingGrp = m_ProvingGrp;
  theApp.Trace("CSetProvingCtrl::DeleteProvingGrp: Grp %i\n", provingGrp);
  // The version of the set, or of its current row when it has no keys.
  const int16_t jobID = ZQHasKeys(*this) ? m_nFilterJobID : m_JobID;
  // Job and version are chosen by the same test, so the pair comes from one source and cannot mix
  // the filter with the row.
  const int16_t versionNo = ZQHasKeys(*this) ? m_nFilterVersionNo : m_VersionNo;
  CSetProvingCtrl groups(GetZQDatabase());
  groups.OpenVersion(jobID, versionNo, "ProvingGrp");
  if (!groups.FindFirstInt("ProvingGrp", provingGrp))
    throw CZQShownGate::Refusal(ZQFormat("Proving group %i", provingGrp));
  groups.Delete();
  groups.Close();
  // Proving inputs, display texts and LED groups of the group go with it;
  // those of the later groups move down with their group.
  CZQReferenceMap::Get().DeleteAndRenumber(ZQDb(GetZQDatabase()),
                                           {"ProvingCtrl", "ProvingGrp", jobID, versionNo, {}, provingGrp},
                                           "CSetProvingCtrl::DeleteProvingGrp");
}
