/*
 * Lists a job version's bypass groups and writes additions, deletions and tag edits to the
 * database through CSetBypGrp. AddVersionRows stores an encoded group number as the row data; tag
 * edits and deletions cast that value back to int16_t to find the group, so row data links list
 * and record. Adding refills the list afterwards, while a tag edit reports its outcome through the
 * return value.
 */
#include "views/ZQVwBypGrp.h"

#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetBypGrp.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

namespace {

const ListColumnInfo kColumns[] = {
    {381, 1, 40, 4},   // "No."
    {382, 0, 90, 14},  // "Tag"
};
const CellEditInfo kEdits[] = {{ZQCellNone, 0}, {ZQCellText, 14}};
// A group's tag goes only into the panel's bypass group label.
constexpr size_t kMaxLabel = 15;

}  // namespace

CZQVwBypGrp::CZQVwBypGrp() : CZQVwPartList(64) {}

const ListColumnInfo* CZQVwBypGrp::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwBypGrp::GetEditInfo() const { return kEdits; }

void CZQVwBypGrp::AddVersionRows(const SZQJobVersionKey& version, int image) {
  CSetBypGrp groups;
  if (!groups.OpenVersion(version.jobID, version.versionNo, "BypGrpNo")) return;
  // A group whose number yields no key gets no row, since later commands could not address it.
  for (; !groups.IsEOF(); groups.MoveNext())
    if (const std::optional<uint32_t> key = ZQEncodeNumberedItem(groups.m_BypGrpNo))
      List().InsertRow(-1, *key, {std::to_string(groups.m_BypGrpNo), groups.m_Tag}, image);
}

void CZQVwBypGrp::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetBypGrp groups;
    groups.OpenVersion(open.jobID, open.versionNo);
    groups.AddGroup("New Grp", -1);
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
  }
  // Runs after a failed add too, so the list again shows what is stored. The last row is then
  // selected; for an empty list the index passed is -1.
  FillList();
  SelectOnly(List().GetRowCount() - 1);
}

void CZQVwBypGrp::DeleteItems() {
  DeleteSelected("Are you sure you want to delete the selected group(s)?", [](const std::vector<uint32_t>& keys) {
    const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
    CSetBypGrp groups;
    groups.OpenVersion(open.jobID, open.versionNo);
    // Each group takes its member circuits with it.
    for (uint32_t key : keys) groups.DeleteGroup(static_cast<int16_t>(key));
  });
}

bool CZQVwBypGrp::UpdateItemData(int item, int column, int, const std::string& text) {
  // Column 0 holds the group number, which identifies the record, so an edit is accepted for the
  // tag column alone.
  if (column != 1 || item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return false;
  }
  if (!AcceptLabel(text, kMaxLabel)) return false;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetBypGrp groups;
    groups.OpenVersion(open.jobID, open.versionNo);
    groups.ChangeTag(static_cast<int16_t>(List().GetRow(item).data), text);
    trans.Commit();
    return true;
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
}

std::unique_ptr<CZQVwBase> ZQMakeVwBypGrp(CZQNodeBase&) { return std::make_unique<CZQVwBypGrp>(); }
