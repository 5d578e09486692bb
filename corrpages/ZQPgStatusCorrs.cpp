/*
 * Shows and edits the links between status conditions and output circuits from both sides. One
 * page class lists the statuses of the selected outputs, the other the outputs of the selected
 * statuses. Both add through AddStatusCorrs, which stores a list of pairs in one transaction and
 * reports separately whether the write succeeded and whether every pair is now present. A new row
 * joins a page's items only if both hold. Deleting differs: the status page runs its own
 * transaction for each selected row, while the output page hands the work to DeleteSelectedRows.
 */
#include "corrpages/ZQPgStatusCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/SetStatusFlags.h"
#include "jobmodel/ZQNodeBase.h"

namespace {

// An empty result is taken as not stored, which also protects the access to the first row.
bool HasStatusCorr(const SZQJobVersionKey& job, int status, int optCkt) {
  const auto rows = ZQPageRows(ZQFormat("SELECT COUNT(*) FROM StatusCorrs WHERE JobID = %d AND VersionNo = %d AND "
                                        "Status = %d AND OptCkt = %d",
                                        job.jobID, job.versionNo, status, optCkt));
  return !rows.empty() && rows[0][0].AsInt() > 0;
}

// Adds the (status, output) pairs that are missing in one transaction; true
// when every pair is there afterwards. A pair the correlation rules refuse
// (they tell the user) stays missing.
bool AddStatusCorrs(const std::vector<std::pair<int, int>>& pairs, bool& allHold) {
  // Without an open document the key keeps its default values.
  const SZQJobVersionKey open = CZQNodeBase::GetDocument() ? CZQNodeBase::GetDocument()->GetJobVersion(false)
                                                          : SZQJobVersionKey{};
  // An empty list of pairs counts as not holding, so callers do not add a row for it.
  allHold = !pairs.empty();
  try {
    // Inside the try block, so a failure to begin is reported the same way as a failed write.
    theApp.BeginTrans();
    CSetStatusCorrs corrs(theApp.GetDatabase());
    corrs.OpenVersion(open.jobID, open.versionNo);
    for (const auto& [status, optCkt] : pairs) {
      // Pairs already stored are skipped and leave allHold as it is, so adding an existing link
      // again still succeeds.
      if (HasStatusCorr(open, status, optCkt)) continue;
      // A refusal does not stop the loop. If the second of three pairs is refused, the first and
      // third are still committed, allHold is false and the function returns true.
      if (!corrs.AddCorrelation(static_cast<uint8_t>(status), static_cast<int16_t>(optCkt))) allHold = false;
    }
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    // allHold may still be true at this point, so callers must test the return value before they
    // use it.
    return CZQPgBase::WriteFailed(e);
  }
  return true;
}

}  // namespace

// ---- the status conditions of output circuits ----

namespace {

// The tag of a status condition: no row for a status the reference data lacks.
std::vector<std::vector<CDaoVariant>> StatusTypeRows(int status) {
  return ZQPageRows(ZQFormat("SELECT Tag FROM SYSStatusTypes WHERE Status = %d", status));
}

}  // namespace

CZQPgDevStatusCorrs::CZQPgDevStatusCorrs(CZQPgParent* host, unsigned caption) : CZQPgBase(host, caption, kKind, 0) {}

const ListColumnInfo* CZQPgDevStatusCorrs::GetColumns() const {
  static const ListColumnInfo columns[] = {{570, 0, 110, 15}, {616, 0, 27, 3}, {617, 0, 27, 3}, {571, 1, 0, 0}};
  return columns;
}

const int* CZQPgDevStatusCorrs::GetKeyColumns() const {
  // Column 3 holds the status number written by FillIptRow and is the only key column; -1 fills
  // the unused places.
  static const int keys[4] = {3, -1, -1, -1};
  return keys;
}

// Leaves out 0, 24, 30 to 44 and 46, while 45 is offered. Only RefreshList applies this, so a link
// to one of the other statuses that is already stored still appears in ShowCorrs.
bool CZQPgDevStatusCorrs::IsStatusOffered(int status) {
  return !(status == 0 || status == 24 || (status >= 30 && status <= 44) || status == 46);
}

// Reads the statuses of each selected output and either merges them into the items or, for a
// comparison, appends them to the compared items. An empty selection changes nothing.
bool CZQPgDevStatusCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                    bool compared) {
  ZQTrace("CZQPgDevStatusCorrs::ShowCorrs %d Ckts\n", static_cast<int>(selection.size()));
  for (uint32_t circuit : selection) {
    std::vector<uint32_t> keys;
    for (const auto& row : ZQPageRows(ZQFormat("SELECT Status FROM StatusCorrs WHERE JobID = %d AND VersionNo = %d "
                                               "AND OptCkt = %u ORDER BY Status",
                                               job.jobID, job.versionNo, ZQSelCktNo(circuit))))
      keys.push_back(ZQValueRowKey(static_cast<uint32_t>(row[0].AsInt()), kKind));
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    // Stops as soon as MergeItems returns false; the method still reports success.
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

// Rows of this page are statuses and are filled by FillIptRow, so a call here is a programming
// error.
void CZQPgDevStatusCorrs::FillOptRow(int, uint32_t) { ZQVERIFY_FAILED(); }

// The kind is tested first, so a key of another kind costs no query.
bool CZQPgDevStatusCorrs::NamesItem(uint32_t key) {
  const int status = static_cast<int>(ZQRowNumber(key));
  return ZQRowKind(key) == kKind && !StatusTypeRows(status).empty();
}

// Writes the tag, two flag texts and the number of a status into an existing row. The row must
// already have its four cells.
void CZQPgDevStatusCorrs::FillIptRow(int row, uint32_t key) {
  if (ZQRowKind(key) != kKind) {
    ZQVERIFY_FAILED();
    return;
  }
  const int status = static_cast<int>(ZQRowNumber(key));
  // A status number the reference does not know (stored by another program).
  const auto types = StatusTypeRows(status);
  if (types.empty()) ThrowUnknown("[StatusCorrs]", ZQFormat("Status (%d)", status));
  // Falls back to the open job when no job has been selected for the page, so the flags come from
  // a definite version.
  const SZQJobVersionKey job = m_job.IsValid() ? m_job : OpenJob();
  const uint8_t flags = CSetStatusFlags::VersionFlags(job.jobID, job.versionNo, status);
  CZQListModel& list = List().Model();
  list.SetText(row, 0, types[0][0].AsText());
  // The two flag columns work in opposite ways: this one shows its text when the flag is not set,
  // the next one when it is.
  list.SetText(row, 1, (flags & CSetStatusFlags::FLAG_SILENCEABLE) ? std::string() : ZQLoadString(361));
  list.SetText(row, 2, (flags & CSetStatusFlags::FLAG_2NDSTAGE) ? ZQLoadString(364) : std::string());
  list.SetText(row, 3, std::to_string(status));
  // DeleteCorrs later finds the row through this key.
  list.GetRow(row).data = key;
}

// Counts the stored links alone, without a join to the status reference, so a status missing from
// the reference is counted too.
std::string CZQPgDevStatusCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("SELECT COUNT(*) FROM StatusCorrs WHERE StatusCorrs.JobId = %d AND StatusCorrs.VersionNo = %d AND "
                  "StatusCorrs.OptCkt = %i ",
                  jobID, versionNo, static_cast<int>(ZQSelCktNo(key)));
}

std::string CZQPgDevStatusCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("SELECT Status FROM  StatusCorrs WHERE StatusCorrs.JobId = %d AND StatusCorrs.VersionNo = %d AND "
                  "StatusCorrs.OptCkt = %i ORDER BY Status",
                  jobID, versionNo, static_cast<int>(ZQSelCktNo(key)));
}

// Fills the list of the add dialog with the statuses that can still be linked; outside that dialog
// the call is refused.
void CZQPgDevStatusCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  std::string excluded;
  if (const IZQCorrPageHost* host = GetPageHost()) excluded = host->GetExclusionList(GetKind());
  ZQTrace("CZQPgDevStatusCorrs::RefreshList: %s sExclCkts=%s\n", GetCaption().c_str(), excluded.c_str());
  CZQListModel& list = List().Model();
  list.DeleteAllRows();
  if (ZQIsOutputKind(GetKind())) {
    ZQVERIFY_FAILED();
    return;
  }
  SelectJob(OpenJob());
  // The clause is left out when nothing is excluded, since an empty NOT IN list is not valid SQL.
  // A text of 3,7 becomes WHERE Status NOT IN ( 3,7 ), so the host must supply comma-separated
  // numbers.
  const std::string where = excluded.empty() ? std::string() : " WHERE Status NOT IN ( " + excluded + " )";
  for (const auto& row : ZQPageRows("SELECT Status FROM SYSStatusTypes" + where + " ORDER BY Status")) {
    const int status = static_cast<int>(row[0].AsInt());
    if (!IsStatusOffered(status)) continue;
    const uint32_t key = ZQValueRowKey(static_cast<uint32_t>(status), kKind);
    // The row starts with four empty cells, one for each column, and FillIptRow then sets them.
    const int at = list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(4));
    FillIptRow(at, key);
  }
  list.SortByColumn(-1, list.IsDescending());
}

// Links one status to every selected output. A refused pair does not make the result false; it
// only keeps the status out of the items.
bool CZQPgDevStatusCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  ZQTrace("CZQPgDevStatusCorrs::AddCorr %s to %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  // Takes bits 16 to 23 of the key, so 0x00120000 gives status 18.
  const int status = static_cast<int>((key >> 16) & 0xFF);
  std::vector<std::pair<int, int>> pairs;
  for (uint32_t circuit : selection) pairs.emplace_back(status, static_cast<int>(ZQSelCktNo(circuit)));
  bool allHold = false;
  if (!AddStatusCorrs(pairs, allHold)) return false;
  // The status appears only if all selected outputs have it, and the search keeps it from being
  // listed twice.
  if (allHold && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (show) {
      SelectJob(OpenJob());
      CZQListModel& list = List().Model();
      FillIptRow(list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(4)), key);
    }
  }
  return true;
}

// Each selected status is deleted from all selected outputs in a transaction of its own. If the
// third fails, the first two stay deleted and the rest are not tried.
bool CZQPgDevStatusCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  ZQTrace("CZQPgDevStatusCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
          static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  CZQListModel& list = List().Model();
  for (uint32_t key : list.GetSelectedItemData()) {
    try {
      theApp.BeginTrans();
      CSetStatusCorrs corrs(theApp.GetDatabase());
      corrs.OpenVersion(open.jobID, open.versionNo);
      for (uint32_t circuit : selection)
        corrs.DeleteCorr(static_cast<uint8_t>(ZQRowNumber(key)), static_cast<int16_t>(ZQSelCktNo(circuit)));
      // The items and the list are changed only after the commit, so a failed deletion leaves its
      // row visible.
      theApp.CommitTrans();
    } catch (const CZQError& e) {
      return WriteFailed(e);
    }
    Items().erase(std::remove(Items().begin(), Items().end(), key), Items().end());
    // Looked up for each key, because earlier deletions have shifted the row indexes.
    const int row = list.FindItemData(key);
    if (row >= 0) list.DeleteRow(row);
  }
  list.SelectItem(-1, true);
  return true;
}

// Joins the status numbers with commas: 3 and 7 first give "3,7," and then lose the last comma.
// Without items the text stays empty, and the test avoids removing a character from it.
std::string CZQPgDevStatusCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>(ZQRowNumber(key)));
  if (!text.empty()) text.pop_back();
  return text;
}

// ---- the output circuits of status conditions ----

CZQPgStatusDevCorrs::CZQPgStatusDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDeviceCorrs(host, type, caption, ZQ_KIND_STATUS) {}

// Lists the outputs linked to each selected status, the reverse direction of the status page.
bool CZQPgStatusDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                    bool compared) {
  ZQTrace("CZQPgStatusDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  for (uint32_t status : selection) {
    std::vector<uint32_t> keys;
    for (const auto& row : ZQPageRows(ZQFormat("SELECT OptCkt FROM StatusCorrs WHERE JobID = %d AND VersionNo = %d "
                                               "AND Status = %d ORDER BY OptCkt",
                                               job.jobID, job.versionNo, ZQSelNumber(status)))) {
      // Brings the number into the unsigned 16-bit range, so a stored -25536 is read as circuit
      // 40000.
      const uint32_t ckt = static_cast<uint16_t>(row[0].AsInt());
      if (HasCircuit(ckt)) keys.push_back(CircuitKey(ckt));
    }
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

// Counts only outputs whose process type belongs to this page type. Its conditions must stay equal
// to those in GetListSQL, so that the number fits the list.
std::string CZQPgStatusDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("SELECT COUNT(*) FROM  StatusCorrs, OutputCircuits, SYSProcTypes WHERE StatusCorrs.JobId = %d AND "
                  "StatusCorrs.VersionNo = %d AND StatusCorrs.JobId = OutputCircuits.JobId AND StatusCorrs.VersionNo "
                  "= OutputCircuits.VersionNo AND StatusCorrs.Status = %i AND StatusCorrs.OptCkt = "
                  "OutputCircuits.CktNo AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
                  "SYSProcTypes.LedCktType = %i",
                  jobID, versionNo, ZQSelNumber(key), GetType());
}

std::string CZQPgStatusDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat("SELECT OutputCircuits.LoopNo, OutputCircuits.DevAddr FROM  StatusCorrs,OutputCircuits,SYSProcTypes "
                  "WHERE StatusCorrs.JobId = %d AND StatusCorrs.VersionNo = %d AND StatusCorrs.JobId = "
                  "OutputCircuits.JobId AND StatusCorrs.VersionNo = OutputCircuits.VersionNo AND StatusCorrs.Status = "
                  "%i AND StatusCorrs.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
                  "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY OutputCircuits.LoopNo, "
                  "OutputCircuits.DevAddr ",
                  jobID, versionNo, ZQSelNumber(key), GetType());
}

// Links one output to every selected status, so the pairs vary in the status and share the circuit
// number of the row key.
bool CZQPgStatusDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  ZQTrace("CZQPgStatusDevCorrs::AddCorr %s to %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  std::vector<std::pair<int, int>> pairs;
  for (uint32_t status : selection) pairs.emplace_back(ZQSelNumber(status), static_cast<int>(ZQRowNumber(key)));
  bool allHold = false;
  if (!AddStatusCorrs(pairs, allHold)) return false;
  // The output joins the items only when it is linked to all selected statuses and is not there
  // yet.
  if (allHold && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (show) {
      SelectJob(OpenJob());
      AppendKeyRow(key);
    }
  }
  return true;
}

bool CZQPgStatusDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  ZQTrace("CZQPgStatusDevCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
          static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  // Opened once and used by the callback through a reference, so it must live until
  // DeleteSelectedRows returns.
  CSetStatusCorrs corrs(theApp.GetDatabase());
  corrs.OpenVersion(open.jobID, open.versionNo);
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    for (uint32_t status : selection)
      corrs.DeleteCorr(static_cast<uint8_t>(ZQSelNumber(status)), static_cast<int16_t>(ZQRowNumber(key)));
  });
}

// Only the caption is taken from the definition, as this page lists statuses and has no circuit
// type to filter by.
std::unique_ptr<CZQPgBase> ZQMakePgDevStatusCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevStatusCorrs>(host, def.caption);
}

// The type is passed on as well, because it decides which outputs the page counts and lists.
std::unique_ptr<CZQPgBase> ZQMakePgStatusDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgStatusDevCorrs>(host, def.type, def.caption);
}
