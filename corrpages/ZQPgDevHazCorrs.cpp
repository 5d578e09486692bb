/*
 * Shows the hazard zones of the selected circuits as rows of a list that is read-only from this
 * side. ShowCorrs turns each circuit into zone keys through the HazardIptCkts or HazardOptCkts
 * link table, and FillIptRow later reads the zone behind a key and fills the five columns. The two
 * steps run at different times, so a zone may have gone in between and the fill has to look again.
 * SelectJob sets the version the rows are read from; until it holds a valid one, the open version
 * is used.
 */
#include "corrpages/ZQPgDevHazCorrs.h"

#include "core/ZQConfigApp.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "jobmodel/ZQNodeBase.h"

namespace {

// The hazard zone of a row key (ZoneNo, Tag, Type, CrossZoneType,
// AbortType); none when it is gone.
std::vector<std::vector<CDaoVariant>> ZoneRows(const SZQJobVersionKey& job, uint32_t key) {
  // The key carries just the zone number, so job and version must come from the caller; the same
  // key names a different zone in another version.
  return ZQPageRows(ZQFormat("SELECT ZoneNo, Tag, Type, CrossZoneType, AbortType FROM HazardZones WHERE "
                             "JobID = %d AND VersionNo = %d AND ZoneNo = %u",
                             job.jobID, job.versionNo, ZQRowNumber(key)));
}

}  // namespace

CZQPgDevHazCorrs::CZQPgDevHazCorrs(CZQPgParent* host, unsigned caption, uint8_t kind, bool output)
    : CZQPgBase(host, caption, kind, 0), m_bOutput(output) {}

const ListColumnInfo* CZQPgDevHazCorrs::GetColumns() const {
  // Static, because the caller keeps a pointer to the array. GetColumnCount returns 5 and
  // FillIptRow writes columns 0 to 4, so all three change together.
  static const ListColumnInfo columns[] = {
      {695, 1, 30, 4}, {696, 0, 120, 30}, {697, 0, 160, 14}, {698, 0, 130, 20}, {699, 0, 70, 10},
  };
  return columns;
}

const int* CZQPgDevHazCorrs::GetKeyColumns() const {
  // The list ends at -1; a column added to the key goes before it.
  static const int keys[4] = {0, 1, 2, -1};
  return keys;
}

bool CZQPgDevHazCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  ZQTrace("CZQPgDevHazCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  if (selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The first circuit decides the link table for the whole selection, so a selection must not mix
  // input and output circuits.
  const bool output = ZQSelIsOutput(selection.front());
  for (uint32_t circuit : selection) {
    std::vector<uint32_t> keys;
    for (const auto& row : ZQPageRows(ZQFormat("SELECT DISTINCT ZoneNo FROM %s WHERE JobID = %d AND VersionNo = %d AND "
                                               "CktNo = %u ORDER BY ZoneNo",
                                               output ? "HazardOptCkts" : "HazardIptCkts", job.jobID, job.versionNo,
                                               ZQSelCktNo(circuit))))
      keys.push_back(ZQValueRowKey(static_cast<uint32_t>(row[0].AsInt()), GetKind()));
    if (compared) {
      // Compared keys are collected apart and skip the merge, so every selected circuit adds its
      // zones, repeats included.
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

void CZQPgDevHazCorrs::FillIptRow(int row, uint32_t key) {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  if (doc && doc->GetJobVersion(false).IsValid()) {
    const int product = doc->GetProductType();
    // The row is left without text and without its key in data.
    if (product >= 4 && product <= 6) return;  // these panels have no hazard zones
  }
  const SZQJobVersionKey job = m_job.IsValid() ? m_job : OpenJob();
  // The row's key was read earlier: another program may have deleted the
  // zone since.
  const auto rows = ZoneRows(job, key);
  // The code below reads rows[0], so it relies on ThrowGone not returning.
  if (rows.empty()) ThrowGone(ZQFormat("%s %u", ZQLoadString(658).c_str(), ZQRowNumber(key)));
  const auto& zone = rows[0];
  CZQListModel& list = List().Model();
  int index = 0;
  list.SetText(row, 0, std::to_string(zone[0].AsInt()));
  list.SetText(row, 1, zone[1].AsText());
  list.SetText(row, 2, ZQLoadNameForCode(456, static_cast<int>(zone[2].AsInt()), index, '|'));
  list.SetText(row, 3, ZQLoadNameForCode(457, static_cast<int>(zone[3].AsInt()), index, '|'));
  list.SetText(row, 4, ZQLoadNameForCode(458, static_cast<int>(zone[4].AsInt()), index, '|'));
  list.GetRow(row).data = key;
}

std::string CZQPgDevHazCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const char* table = ZQSelIsOutput(key) ? "HazardOptCkts" : "HazardIptCkts";
  return ZQFormat("SELECT COUNT(*) FROM  %s WHERE %s.JobId = %d AND %s.VersionNo = %d AND %s.CktNo = %i ", table,
                  table, jobID, table, versionNo, table, static_cast<int>(ZQSelCktNo(key)));
}

std::string CZQPgDevHazCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const char* table = ZQSelIsOutput(key) ? "HazardOptCkts" : "HazardIptCkts";
  return ZQFormat("SELECT ZoneNo FROM  %s WHERE %s.JobId = %d AND %s.VersionNo = %d AND %s.CktNo = %i ORDER BY ZoneNo",
                  table, table, jobID, table, versionNo, table, static_cast<int>(ZQSelCktNo(key)));
}

bool CZQPgDevHazCorrs::AddCorr(const std::vector<uint32_t>&, uint32_t, bool) {
  theApp.MessageBoxId(2103, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  return false;
}

bool CZQPgDevHazCorrs::NamesItem(uint32_t key) {
  // The kind is tested first, so a key of another kind costs no query and its number is not
  // mistaken for a zone number.
  return ZQRowKind(key) == GetKind() && !ZoneRows(OpenJob(), key).empty();
}

bool CZQPgDevHazCorrs::DeleteCorrs(const std::vector<uint32_t>&) {
  theApp.MessageBoxId(2103, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  return false;
}

std::string CZQPgDevHazCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>(ZQRowType(key)));
  // Drops the last comma, so types 3 and 5 give "3,5". The test is needed because pop_back on an
  // empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

std::unique_ptr<CZQPgBase> ZQMakePgDevHazCorrs(CZQPgParent* host, const SZQPageDef& def) {
  const bool output = def.side == 1;
  const uint8_t kind = def.kind != 0 ? def.kind : static_cast<uint8_t>(output ? ZQ_KIND_OPTZN : ZQ_KIND_OPTZN_OPT);
  return std::make_unique<CZQPgDevHazCorrs>(host, def.caption, kind, output);
}
