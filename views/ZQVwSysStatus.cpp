/*
 * Lists the system statuses offered for the open job's product type, one row each, with two flags
 * per status that are edited in place. AddVersionRows joins the status types with the stored flags
 * of one version; FillList calls it once, or twice in a comparison, and merges the two sets of
 * rows. UpdateItemData writes one changed flag in a transaction and then refills the list, so the
 * cells show what was stored. The paste command hands copied correlations to the correlations pane
 * and leaves the list as it is.
 */
#include "views/ZQVwSysStatus.h"

#include <map>
#include <optional>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdIds.h"
#include "views/ZQCorrsPane.h"

namespace {

// The position in this table is the column index used everywhere else: kF1 and kF2 point at the
// third and fourth entries, and kEdits runs parallel. A column added or moved here must be moved
// in all of them and in GetColumnCount.
const ListColumnInfo kColumns[] = {
    {571, 1, 35, 5},    // "Item"
    {570, 0, 110, 15},  // "Status"
    {616, 0, 27, 3},    // "F1"
    {617, 0, 27, 3},    // "F2"
};
const CellEditInfo kEdits[] = {{ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellCombo, 0}, {ZQCellCombo, 0}};

constexpr int kF1 = 2;
constexpr int kF2 = 3;

// Both members start from DEFAULT_FLAGS, so a plain SFlags{} stands for a status that has no
// stored row.
struct SFlags {
  bool silenceable = (CSetStatusFlags::DEFAULT_FLAGS & CSetStatusFlags::FLAG_SILENCEABLE) != 0;
  bool secondStage = (CSetStatusFlags::DEFAULT_FLAGS & CSetStatusFlags::FLAG_2NDSTAGE) != 0;
};

// The flags rows of a version by status; a status without a row has the
// defaults (silenceable, no second stage).
std::map<int, SFlags> ReadFlags(const SZQJobVersionKey& version) {
  std::map<int, SFlags> flags;
  CSetStatusFlags set;
  // An empty map is a valid result: each status then shows the defaults.
  if (!set.OpenVersion(version.jobID, version.versionNo)) return flags;
  for (; !set.IsEOF(); set.MoveNext()) flags[set.m_Status] = {set.m_Silenceable, set.m_2ndStage};
  return flags;
}

}  // namespace

CZQVwSysStatus::CZQVwSysStatus() : CZQVwPartList(4) {
  m_commands.On(
      ZQCmd::Paste, [this] { PasteCorrs(); }, [this](CZQCmdUI& ui) { ui.Enable(CanPasteCorrs()); });
}

const ListColumnInfo* CZQVwSysStatus::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwSysStatus::GetEditInfo() const { return kEdits; }

bool CZQVwSysStatus::IsStatusOffered(int status, int productType) {
  return CSetStatusFlags::IsStatusOffered(status, productType);
}

void CZQVwSysStatus::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  List().SortByColumn(0, false);
  CZQVwPartList::InitView(pane, progress);
}

void CZQVwSysStatus::AdjustColumns() {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (open.IsValid() && theApp.GetDatabase()) {
    // The second-stage column is revealed when the version's TwoStage option is non-zero; a null
    // value or zero leaves the column as it was, since nothing here hides it.
    const CDaoVariant twoStage = theApp.GetDatabase()->GetValue(
        "SELECT TwoStage FROM Options WHERE JobID = ? AND VersionNo = ?",
        {CDaoVariant(static_cast<int32_t>(open.jobID)), CDaoVariant(static_cast<int32_t>(open.versionNo))});
    if (!twoStage.IsNull() && twoStage.AsInt() != 0) List().HideColumn(kF2, false);
  }
  List().SortByColumn(0, false);
}

void CZQVwSysStatus::AddVersionRows(const SZQJobVersionKey& version, int image) {
  const IZQNodeDocument* doc = GetDocument();
  const int product = doc ? doc->GetProductType() : 255;
  const std::map<int, SFlags> flags = ReadFlags(version);
  CSetSYSStatusTypes types;
  if (!types.OpenFiltered()) return;
  for (; !types.IsEOF(); types.MoveNext()) {
    if (!IsStatusOffered(types.m_Status, product)) continue;
    const auto it = flags.find(types.m_Status);
    const SFlags f = it == flags.end() ? SFlags{} : it->second;
    // The row carries this key as its data, and UpdateItemData gets the status back by casting it
    // to eight bits. The encoding must therefore keep the status in the low byte. A status that
    // yields no key gets no row.
    const std::optional<uint32_t> key = ZQEncodeNumberedItem(types.m_Status);
    if (!key) continue;
    // The two flags read in opposite senses: F1 has text when silenceable is false, F2 when
    // secondStage is true. A status with the defaults (silenceable, no second stage) thus shows
    // two blank cells.
    List().InsertRow(-1, *key,
                     {std::to_string(types.m_Status), types.m_Tag, f.silenceable ? "" : ZQLoadString(361),
                      f.secondStage ? ZQLoadString(364) : ""},
                     image);
  }
}

void CZQVwSysStatus::FillList() {
  LockRedraw(true);
  List().DeleteAllRows();
  CZQNodeBase* node = GetNode();
  const SZQJobVersionKey version = NodeVersion();
  // Being true also guarantees a node, which the SetDiffCount call below relies on.
  const bool pairs = IsDiffMode() && node && node->GetPartner();
  AddVersionRows(version, node && node->GetPartner() ? ZQImgDeleted : ZQImgNone);
  List().SortByColumn(-1, List().IsDescending());
  if (pairs) {
    IZQNodeDocument* doc = GetDocument();
    // The partner version's rows join those already in the list under a different image, and the
    // sort is repeated before the merge goes over both sets.
    AddVersionRows(doc->GetJobVersion(true), ZQImgAdded);
    List().SortByColumn(-1, List().IsDescending());
    const bool differs = List().MergeCompareItems(*this, doc->ShowIdenticalItems(), doc->ShowModifiedItems(),
                                                  doc->ShowComparedOnlyItems(), doc->ShowOpenOnlyItems());
    if (GetCorrsPane()) node->SetDiffCount(differs ? 1 : 0);
  }
  LockRedraw(false);
}

int CZQVwSysStatus::FillCombo(int, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  if (column != kF1 && column != kF2) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // Value 1 goes with the text and 0 with the blank, in both columns. For F1 that makes 1 mean
  // "not silenceable", which UpdateItemData turns round.
  entries.emplace_back(ZQLoadString(column == kF1 ? 361 : 364), 1);
  entries.emplace_back(" ", 0);
  return static_cast<int>(entries.size());
}

bool CZQVwSysStatus::UpdateItemData(int item, int column, int value, const std::string&) {
  if ((column != kF1 && column != kF2) || item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const auto status = static_cast<uint8_t>(List().GetRow(item).data);
  try {
    // An error thrown by the store leaves this block before Commit, is reported, and the list
    // keeps its old rows. Example: value 1 in column kF1 sets FLAG_SILENCEABLE to false, and value
    // 1 in column kF2 sets FLAG_2NDSTAGE to true.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CSetStatusFlags flags;
    flags.OpenVersion(open.jobID, open.versionNo);
    // A status without its row gets one (the defaults, then the change)
    // when the change makes it other than the defaults it showed.
    if (column == kF1)
      flags.SetFlag(status, CSetStatusFlags::FLAG_SILENCEABLE, value == 0);
    else
      flags.SetFlag(status, CSetStatusFlags::FLAG_2NDSTAGE, value != 0);
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
  // Runs after the transaction's scope has ended and rebuilds the rows from the database, so row
  // pointers or references taken before the edit must not be used afterwards.
  FillList();
  return true;
}

bool CZQVwSysStatus::CanPasteCorrs() const {
  const IZQNodeDocument* doc = GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  // The rule of the read below: only what was copied in the open version.
  return clipboard && CZQOleDataSource::IsOurs(*clipboard) &&
         CZQOleDataSource::FindFormat(ZQ_CF_CORRELATIONS, *clipboard) != 0 && GetCorrsPane() &&
         GetCorrsPane()->IsSelectionValid();
}

void CZQVwSysStatus::PasteCorrs() {
  IZQNodeDocument* doc = GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  if (!clipboard) return;
  std::vector<uint32_t> keys;
  try {
    CZQOleDataSource::ReadClipboard(*clipboard, ZQ_CF_CORRELATIONS, keys);
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  // Nothing to paste ends silently, while a missing selection is answered with message 367. The
  // selection is tested again here because PasteCorrs is public and can be called without
  // CanPasteCorrs.
  if (keys.empty() || !GetCorrsPane()) return;
  if (GetCorrsPane()->IsSelectionValid())
    GetCorrsPane()->PasteCorrs(keys);
  else
    theApp.MessageBoxId(367);
}

std::unique_ptr<CZQVwBase> ZQMakeVwSysStatus(CZQNodeBase&) { return std::make_unique<CZQVwSysStatus>(); }
