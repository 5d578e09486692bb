/*
 * Supplies the hazard zone side of the circuit pages: the row keys, the columns and the reads and
 * writes of HazardIptCkts and HazardOptCkts. The base calls ReadLinks to fill the list, and
 * CheckAdd, AddLinks and DeleteLinks to change it, the last two inside its transaction. The
 * correlation type is the circuit's role in the zone. Output pages treat each role separately,
 * while input pages list and delete a circuit across all its roles, so the read and the delete of
 * a side must stay in step.
 */
#include "corrpages/ZQPgHazCorrs.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "database/recordsets/SetHazCkts.h"
#include "database/recordsets/SetInputCircuits.h"

CZQPgHazCktCorrs::CZQPgHazCktCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind, uint8_t corrType,
                                   bool output)
    : CZQPgGroupCktCorrs(host, caption, kind, type, output), m_nCorrType(corrType) {}

// The role goes into the key beside type and kind, so the same circuit on two pages of different
// roles can be told apart.
uint32_t CZQPgHazCktCorrs::RowKey(int cktNo) const {
  return ZQHazardRowKey(static_cast<uint32_t>(cktNo), GetType(), m_nCorrType, GetKind());
}

// Rebuilds the key from its circuit number alone; it matches only if the remaining parts are also
// those of this page.
bool CZQPgHazCktCorrs::IsOwnRowKey(uint32_t key) const { return key == RowKey(static_cast<int>(ZQRowNumber(key))); }

// The order is fixed by the base, whose FillRow writes by position: the entry at index 3 receives
// the address and the one at index 5 the device type.
const ListColumnInfo* CZQPgHazCktCorrs::GetColumns() const {
  static const ListColumnInfo columns[] = {
      {580, 0, 75, 9},  {582, 1, 0, 0},   {583, 1, 25, 0},  {584, 1, 45, 4},  {585, 1, 0, 0},    {581, 0, 75, 12},
      {616, 0, 27, 2},  {617, 0, 27, 2},  {618, 0, 27, 0},  {626, 0, 27, 2},  {586, 0, 200, 14},
  };
  return columns;
}

std::string CZQPgHazCktCorrs::GetOtherAddress(const SCircuit& circuit) const {
  return ZQFormat("%i", circuit.devAddr);
}

// The role restricts the output query alone, so an input page also gets circuits that stand in the
// zone under another role. Both queries sort by CktNo, the order the base expects.
std::vector<int> CZQPgHazCktCorrs::ReadLinks(const SZQJobVersionKey& job, uint32_t item) {
  // A circuit in a zone under two roles is still one row of an input page.
  const std::string sql =
      IsOutputPage()
          ? ZQFormat("SELECT DISTINCT CktNo FROM HazardOptCkts WHERE JobID = %d AND VersionNo = %d AND ZoneNo = %d "
                     "AND CorrType = %d ORDER BY CktNo",
                     job.jobID, job.versionNo, ZQSelNumber(item), m_nCorrType)
          : ZQFormat("SELECT DISTINCT CktNo FROM HazardIptCkts WHERE JobID = %d AND VersionNo = %d AND ZoneNo = %d "
                     "ORDER BY CktNo",
                     job.jobID, job.versionNo, ZQSelNumber(item));
  std::vector<int> ckts;
  for (const auto& row : ZQPageRows(sql)) ckts.push_back(static_cast<int>(row[0].AsInt()));
  return ckts;
}

// Applies to input pages of the two switch roles; the other pages accept every candidate. It runs
// before the add's transaction, so a refusal leaves nothing to undo.
bool CZQPgHazCktCorrs::CheckAdd(const std::vector<uint32_t>& selection) {
  if (IsOutputPage() || (m_nCorrType != kAbortSwitch && m_nCorrType != kManualRelease)) return true;
  // No selected zone may end up with two switches of the kind, whichever
  // place it has in the selection.
  const SZQJobVersionKey open = OpenJob();
  // One occupied zone refuses the whole add: with zones 1, 2 and 5 selected and a switch already
  // in 5, zones 1 and 2 get none either. The count looks at the role and not at the circuit, so
  // adding the same switch again is refused too.
  for (uint32_t zone : selection) {
    const auto rows = ZQPageRows(ZQFormat("SELECT COUNT(*) FROM HazardIptCkts WHERE JobID = %d AND VersionNo = %d AND "
                                          "ZoneNo = %d AND CorrType = %d",
                                          open.jobID, open.versionNo, ZQSelNumber(zone), m_nCorrType));
    if (rows.empty() || rows[0][0].AsInt() == 0) continue;
    theApp.MessageBoxId(2033, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

void CZQPgHazCktCorrs::AddLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  // Generic because the input and output record sets are different types that are filled through
  // the same calls. Each new link carries the role of this page.
  const auto add = [&](auto& set) {
    set.OpenVersion(job.jobID, job.versionNo);
    for (uint32_t zone : selection)
      set.AddCkt(static_cast<int16_t>(ZQSelNumber(zone)), static_cast<int16_t>(cktNo), m_nCorrType);
  };
  if (IsOutputPage()) {
    CSetHazOptCkts set(theApp.GetDatabase());
    add(set);
  } else {
    CSetHazIptCkts set(theApp.GetDatabase());
    add(set);
  }
}

// ThrowGone leaves before the base commits, so a link missing in one zone also stops the deletion
// for the zones already handled in this transaction.
void CZQPgHazCktCorrs::DeleteLinks(const SZQJobVersionKey& job, const std::vector<uint32_t>& selection, int cktNo) {
  if (IsOutputPage()) {
    // Only the row of this page's role: a signal may stand in the same zone
    // as pre-release and as release signal, each on its own page.
    CSetHazOptCkts set(theApp.GetDatabase());
    set.OpenVersion(job.jobID, job.versionNo);
    for (uint32_t zone : selection) {
      // The page lists only circuits that every selected zone holds: one
      // that is gone went after the page was filled.
      if (!set.FindFirstInt("ZoneNo", ZQSelNumber(zone), "CktNo", cktNo, "CorrType", m_nCorrType))
        ThrowGone(CZQPgDeviceCorrs::CircuitName(static_cast<uint32_t>(cktNo)));
      set.Delete();
    }
    return;
  }
  // The input page lists a zone's circuit once whatever its roles: all go.
  CSetHazIptCkts set(theApp.GetDatabase());
  set.OpenVersion(job.jobID, job.versionNo);
  for (uint32_t zone : selection) {
    bool found = false;
    // Each pass deletes the row it found, so the search ends by itself. A circuit with two roles
    // in the zone takes two deletions and a third search that finds nothing; a first search that
    // finds nothing means the link is gone.
    while (set.FindFirstInt("ZoneNo", ZQSelNumber(zone), "CktNo", cktNo)) {
      set.Delete();
      found = true;
    }
    if (!found) ThrowGone(CZQPgDeviceCorrs::CircuitName(static_cast<uint32_t>(cktNo)));
  }
}

// Shared by the count and the list query so that both work on the same tables and conditions. The
// select text must be a complete SELECT clause without FROM. The link row leads to the circuit,
// and the circuit's process type leads to the LedCktType that is compared with the page type.
std::string CZQPgHazCktCorrs::ZoneSQL(const char* select, int16_t jobID, int16_t versionNo, uint32_t zone) const {
  if (IsOutputPage())
    return ZQFormat("%s FROM HazardOptCkts, OutputCircuits, SYSProcTypes WHERE HazardOptCkts.JobId = "
                    "OutputCircuits.JobId AND HazardOptCkts.VersionNo = OutputCircuits.VersionNo AND "
                    "HazardOptCkts.CktNo = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
                    "SYSProcTypes.ProcessType AND HazardOptCkts.JobId = %d AND HazardOptCkts.VersionNo = %d AND "
                    "HazardOptCkts.ZoneNo = %i AND SYSProcTypes.LedCktType = %i AND HazardOptCkts.CorrType = %i",
                    select, jobID, versionNo, ZQSelNumber(zone), GetType(), m_nCorrType);
  return ZQFormat("%s FROM HazardIptCkts, InputCircuits, SYSProcTypes WHERE HazardIptCkts.JobId = InputCircuits.JobId "
                  "AND HazardIptCkts.VersionNo = InputCircuits.VersionNo AND HazardIptCkts.CktNo = "
                  "InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
                  "HazardIptCkts.JobId = %d AND HazardIptCkts.VersionNo = %d AND HazardIptCkts.ZoneNo = %i AND "
                  "SYSProcTypes.LedCktType = %i AND InputCircuits.DevType <> %i",
                  select, jobID, versionNo, static_cast<int>(zone), GetType(), CSetInputCircuits::kSwitchInputType);
}

std::string CZQPgHazCktCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZoneSQL("SELECT COUNT(*)", jobID, versionNo, key);
}

// The columns need the table name because several joined tables are read. ZoneSQL ends inside its
// WHERE clause, which is why the ORDER BY can simply be appended: an output page ends in "ORDER BY
// OutputCircuits.LoopNo, OutputCircuits.DevAddr".
std::string CZQPgHazCktCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const char* circuits = IsOutputPage() ? "OutputCircuits" : "InputCircuits";
  return ZoneSQL(ZQFormat("SELECT %s.LoopNo, %s.DevAddr", circuits, circuits).c_str(), jobID, versionNo, key) +
         ZQFormat(" ORDER BY %s.LoopNo, %s.DevAddr", circuits, circuits);
}

// Both factories pass the same kind, since CZQPgGroupCktCorrs sets or clears the output bit
// itself. The role comes from the page definition and is narrowed to a byte, so it must lie within
// 0 to 255.
std::unique_ptr<CZQPgBase> ZQMakePgHazIptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgHazIptCorrs>(host, def.type, def.caption, ZQ_KIND_HAZARD,
                                            static_cast<uint8_t>(def.hazardCorrType));
}

std::unique_ptr<CZQPgBase> ZQMakePgHazOptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgHazOptCorrs>(host, def.type, def.caption, ZQ_KIND_HAZARD,
                                            static_cast<uint8_t>(def.hazardCorrType));
}
