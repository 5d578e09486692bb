/*
 * Gives the pane tests a page that works on the job database with real SQL. ShowCorrs reads the
 * rows of each selected item and hands their keys to the base class, and the fill methods turn a
 * key into the texts of a row. AddCorr and DeleteCorrs write the table and then reload through
 * SetItems and FillList, so the list follows the database. RefreshList fills the same list with
 * candidates instead. Selection keys carry the output circuit and row keys the input circuit, and
 * the statements on pairs take one number from each.
 */
#include "tests/corrpages/ZQTestCorrPage.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "views/ZQTabPage.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "platform/dao/DaoTransaction.h"

// Static because the pane makes its own pages, which a test can't reach beforehand. A test that
// sets it must put 0 back, or later adds are refused too.
uint32_t CZQTestCorrPage::s_refuseKey = 0;

// The kind is always input circuits, whatever page class the object is registered for; only
// caption and type vary.
CZQTestCorrPage::CZQTestCorrPage(CZQPgParent* host, unsigned caption, uint8_t type)
    : CZQPgBase(host, caption, ZQ_KIND_INPUT_CKTS, type) {}

const ListColumnInfo* CZQTestCorrPage::GetColumns() const {
  // Static, since the caller gets a pointer into the array. The number of entries must agree with
  // GetColumnCount.
  static const ListColumnInfo columns[] = {{-1, 1, 60, 6}, {-1, 0, 160, 20}};
  return columns;
}

const int* CZQTestCorrPage::GetKeyColumns() const {
  static const int keys[4] = {0, -1, -1, -1};
  return keys;
}

bool CZQTestCorrPage::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  // Counts from zero on each call, so a test can see how early the loop below stopped.
  readItems = 0;
  for (uint32_t sel : selection) {
    ++readItems;
    std::vector<uint32_t> keys;
    // Other types leave the keys empty but still go through the merge, like a page that finds no
    // rows.
    if (GetType() == 4) {
      CZQRecordset set(theApp.GetDatabase());
      set.OpenSQL(ZQFormat("SELECT IptCkt FROM IOCorrs WHERE JobID = %d AND VersionNo = %d AND OptCkt = %u ORDER BY "
                           "IptCkt DESC",
                           job.jobID, job.versionNo, ZQSelCktNo(sel)));
      for (; !set.IsEOF(); set.MoveNext())
        keys.push_back(ZQCircuitRowKey(static_cast<uint32_t>(set.GetFieldValue(0).AsInt()), GetType(), GetKind()));
    }
    // Keys of the compared version are collected apart and never merged with the open version's,
    // so that the two sets can be set against each other.
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    // A false result ends the reading; the remaining selected items are not queried.
    if (!MergeItems(keys, GetKind())) return false;
  }
  return true;
}

// Nothing to fill, as the rows of this page are input circuits.
void CZQTestCorrPage::FillOptRow(int, uint32_t) {}

void CZQTestCorrPage::FillIptRow(int row, uint32_t key) {
  CZQListModel& rows = List().Model();
  rows.SetText(row, 0, std::to_string(ZQRowNumber(key)));
  CZQRecordset set(theApp.GetDatabase());
  // Reads from the job last given to SelectJob, not from the open one, so that a row of the
  // compared version can show that version's tag.
  set.OpenSQL(ZQFormat("SELECT Tag FROM InputCircuits WHERE JobID = %d AND VersionNo = %d AND CktNo = %u",
                       m_job.jobID, m_job.versionNo, ZQRowNumber(key)));
  // Without a circuit record the row keeps its number and the tag is left as it was.
  if (!set.IsEOF()) rows.SetText(row, 1, set.GetFieldValue(0).AsText());
}

std::string CZQTestCorrPage::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  if (GetType() != 4) return "=0";
  return ZQFormat("SELECT COUNT(*) FROM IOCorrs WHERE JobID = %d AND VersionNo = %d AND OptCkt = %u", jobID,
                  versionNo, ZQSelCktNo(key));
}

std::string CZQTestCorrPage::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The join ties job and version as well as circuit, or tags of another version would multiply
  // the rows.
  return ZQFormat("SELECT IOCorrs.IptCkt, InputCircuits.Tag FROM IOCorrs, InputCircuits WHERE IOCorrs.JobID = %d AND "
                  "IOCorrs.VersionNo = %d AND IOCorrs.OptCkt = %u AND InputCircuits.JobID = IOCorrs.JobID AND "
                  "InputCircuits.VersionNo = IOCorrs.VersionNo AND InputCircuits.CktNo = IOCorrs.IptCkt ORDER BY "
                  "IOCorrs.IptCkt",
                  jobID, versionNo, ZQSelCktNo(key));
}

void CZQTestCorrPage::RefreshList() {
  // The candidates: every input circuit of the open job that the pane's
  // pages of this kind do not list yet (the host's exclusion list), as the
  // real pages offer them.
  std::string excluded;
  // The text goes into the SQL as it is, so it must be a comma-separated list of numbers such as
  // "4,7". Without a host it stays empty and the filter is left out.
  if (const IZQCorrPageHost* host = GetPageHost()) excluded = host->GetExclusionList(GetKind());
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  CZQRecordset set(theApp.GetDatabase());
  // The temporary string behind c_str() lives until the end of the whole statement, long enough
  // for ZQFormat to read it.
  set.OpenSQL(ZQFormat("SELECT CktNo, Tag FROM InputCircuits WHERE JobID = %d AND VersionNo = %d%s ORDER BY CktNo",
                       open.jobID, open.versionNo,
                       excluded.empty() ? "" : (" AND CktNo NOT IN ( " + excluded + " )").c_str()));
  for (; !set.IsEOF(); set.MoveNext()) {
    const uint32_t ckt = static_cast<uint32_t>(set.GetFieldValue(0).AsInt());
    // Appending keeps the circuit order of the query. The key carries this page's type and kind,
    // which AddCorr compares with the refused key.
    rows.InsertRow(rows.GetRowCount(), ZQCircuitRowKey(ckt, GetType(), GetKind()),
                   {std::to_string(ckt), set.GetFieldValue(1).AsText()});
  }
}

bool CZQTestCorrPage::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  // Refuses before the transaction opens, so there is nothing to undo.
  if (s_refuseKey != 0 && key == s_refuseKey) return false;
  const SZQJobVersionKey open = OpenJob();
  // One transaction for the whole selection: either all selected outputs get the input or none
  // does. Pairs already there are skipped by the insert.
  theApp.BeginTrans();
  try {
    for (uint32_t sel : selection)
      theApp.GetDatabase()->Execute(ZQFormat("INSERT OR IGNORE INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES "
                                             "(%d, %d, %u, %u)",
                                             open.jobID, open.versionNo, ZQRowNumber(key), ZQSelCktNo(sel)));
    theApp.CommitTrans();
  } catch (...) {
    theApp.Rollback();
    throw;
  }
  // The items are reloaded even when the page is not on view; only the visible list is spared.
  SetItems(selection, ZQ_CORRMODE_OPEN);
  if (active) FillList();
  return true;
}

bool CZQTestCorrPage::DeleteCorrs(const std::vector<uint32_t>& selection) {
  const SZQJobVersionKey open = OpenJob();
  // Deletes every combination: two selected rows and two selected outputs make four statements.
  // Pairs that don't exist are passed over.
  for (uint32_t row : List().Model().GetSelectedItemData())
    for (uint32_t sel : selection)
      theApp.GetDatabase()->Execute(ZQFormat("DELETE FROM IOCorrs WHERE JobID = %d AND VersionNo = %d AND IptCkt = %u "
                                             "AND OptCkt = %u",
                                             open.jobID, open.versionNo, ZQRowNumber(row), ZQSelCktNo(sel)));
  SetItems(selection, ZQ_CORRMODE_OPEN);
  FillList();
  return true;
}

std::string CZQTestCorrPage::GetExcludeList() {
  // No comma before the first number and no text at all for an empty page, which RefreshList takes
  // as no filter.
  std::string text;
  for (uint32_t key : Items()) text += (text.empty() ? "" : ",") + std::to_string(ZQRowNumber(key));
  return text;
}

CZQTestCorrPage::Registration::Registration() {
  ZQRegisterCorrPage(kClassName, [](CZQPgParent* host, const SZQPageDef& def) {
    return std::make_unique<CZQTestCorrPage>(host, def.caption, def.type);
  });
}

// Takes the maker out again, so tests that run later in the process don't get this page.
CZQTestCorrPage::Registration::~Registration() { ZQRegisterCorrPage(kClassName, nullptr); }
