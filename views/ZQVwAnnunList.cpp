/*
 * Lists a job version's annunciators, one row per CPU row that passes the filter, and lets the
 * user renumber, edit or delete them. Each row carries a key encoded from its CPU number, and
 * edits find their database row again through that key. FillList rebuilds the rows, from two
 * versions when comparing. UpdateItemData stores one cell in a transaction, and only after the
 * commit tells the node and the other views.
 */
#include "views/ZQVwAnnunList.h"

#include <algorithm>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQPanelText.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

uint8_t CZQVwAnnunList::NodeCPUType() const { return GetNode() ? GetNode()->GetCPUType() : 255; }

uint8_t CZQVwAnnunList::RowCPU(int item) const {
  return static_cast<uint8_t>(ZQDecodeAnnunciator(List().GetRow(item).data));
}

void CZQVwAnnunList::AddVersionRows(const SZQJobVersionKey& version, int image) {
  const SZQCpuFilter filter = CpuFilter();
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(version.jobID, version.versionNo, "CPUNo", filter.text, filter.params)) return;
  for (; !cpus.IsEOF(); cpus.MoveNext()) {
    // A CPU number that has no annunciator key gets no row, since later edits could not decode it.
    const std::optional<uint32_t> key = ZQEncodeAnnunciator(cpus.m_CPUNo);
    if (!key) continue;
    List().InsertRow(-1, *key, RowTexts(cpus), image);
  }
}

void CZQVwAnnunList::FillList() {
  LockRedraw(true);
  SetCompareFill(false);
  List().DeleteAllRows();
  CZQNodeBase* node = GetNode();
  IZQNodeDocument* doc = GetDocument();
  if (!IsDiffMode()) {
    AddVersionRows(NodeVersion(), ZQImgNone);
  } else if (!node || !node->GetPartner()) {
    // Without partner the node stands for a part of one version alone.
    AddVersionRows(NodeVersion(), node && node->IsSecondary() ? ZQImgAdded : ZQImgDeleted);
  } else {
    // With a partner, both versions go into the same list: the node's rows marked deleted, the
    // other version's marked added. Compare fill is on only while the second set is inserted and
    // merged. The merge comes after the sort and works out which rows to show.
    AddVersionRows(NodeVersion(), ZQImgDeleted);
    SetCompareFill(true);
    AddVersionRows(doc->GetJobVersion(true), ZQImgAdded);
  }
  SortRows();
  if (IsDiffMode() && node && node->GetPartner()) {
    const bool differs = List().MergeCompareItems(*this, doc->ShowIdenticalItems(), doc->ShowModifiedItems(),
                                                  doc->ShowComparedOnlyItems(), doc->ShowOpenOnlyItems());
    // The count is only a flag: 1 if anything differs, however many rows do, otherwise 0.
    node->SetDiffCount(differs ? 1 : 0);
  }
  SetCompareFill(false);
  LockRedraw(false);
}

// Fills the drop-down of the number column and returns how many entries it holds; 0 means nothing
// can be chosen.
int CZQVwAnnunList::FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  if (column != 0 || item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // Several rows cannot all take one number.
  if (List().GetSelectedRows().size() > 1) return 0;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetCPUConfig cpus;
  try {
    cpus.OpenVersion(open.jobID, open.versionNo, "CPUNo");
  } catch (const CZQError& e) {
    // Another program's lock: the numbers cannot be read now.
    e.ReportError();
    return 0;
  }
  std::vector<uint16_t> free;
  cpus.GetFreeCPUs(free, UsesExternalBus());
  const uint8_t own = RowCPU(item);
  // The row's own number must be offered too, or the current value would be missing from its list.
  // It goes in at its sorted place: free numbers 3, 7, 9 and own number 5 give 3, 5, 7, 9.
  if (std::find(free.begin(), free.end(), own) == free.end())
    free.insert(std::lower_bound(free.begin(), free.end(), static_cast<uint16_t>(own)), own);
  for (uint16_t cpuNo : free) entries.emplace_back(NumberText(cpuNo), cpuNo);
  return static_cast<int>(entries.size());
}

bool CZQVwAnnunList::UpdateItemData(int item, int column, int value, const std::string& text) {
  if (item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // Taken before anything is stored, because the number may change below and the old one is still
  // needed to recognise the node.
  const uint8_t oldCPU = RowCPU(item);
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetCPUConfig cpu;
  // An annunciator another program deleted since the list showed it.
  if (!cpu.OpenCPU(open.jobID, open.versionNo, oldCPU))
    throw CZQShownGate::Refusal(ZQFormat("Annunciator of CPU %d", oldCPU));
  const bool renumber = column == 0;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    if (renumber) {
      // Numbers 1 to 63 are accepted; 0 or 64 throws, is reported by the handler below, and the
      // method returns false with nothing committed.
      if (value < 1 || value > 63) throw CZQError(ZQERR_INVALID_VALUE, "CPUNo", std::to_string(value));
      // The drop-down offered the numbers free when it opened: after another
      // program's commit the number chosen must still be free.
      if (value != oldCPU)
        CZQShownGate::Check(
            GetShown(), [&] { return !CSetCPUConfig::IsCPUNoTaken(nullptr, open.jobID, open.versionNo, value); },
            ZQFormat("CPU number %d", value));
      cpu.ChangeCPUNo(static_cast<uint8_t>(value));
    } else if (column == 1) {
      // A tag that does not fit the CPU's field is refused, never cut (a cut
      // could split a character).
      if (!ZQFitsPanel(text, kTagLimit)) throw CZQError(ZQERR_INVALID_VALUE, "Tag", text);
      cpu.Edit();
      cpu.m_Tag = text;
      cpu.Update();
    } else {
      cpu.Edit();
      // A column that StoreColumn does not accept drops the pending edit and returns before the
      // commit.
      if (!StoreColumn(cpu, column, value, text)) {
        cpu.CancelUpdate();
        ZQVERIFY_FAILED();
        return false;
      }
      cpu.Update();
    }
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
  if (renumber || UpdatesAfterEveryChange()) {
    CZQNodeBase* node = GetNode();
    // A node standing for the changed row must get the new number before the views are updated,
    // since they may read it from the node.
    if (node && node->GetCPUNo() == oldCPU) node->SetCPUNo(renumber ? static_cast<uint8_t>(value) : oldCPU);
    if (IZQNodeDocument* doc = GetDocument()) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, node);
    // A renumbered annunciator has another key, on the row the fill sorted it to.
    if (const std::optional<uint32_t> key = ZQEncodeAnnunciator(static_cast<uint8_t>(value)); renumber && key)
      EditGoesOnAt(List().FindItemData(*key));
  }
  return true;
}

void CZQVwAnnunList::DeleteWholeList(const std::vector<uint32_t>&) {
  if (CZQNodeBase* node = GetNode()) node->DeleteNode();
}

void CZQVwAnnunList::DeleteItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  const std::vector<uint32_t> keys = SelectedKeys();
  if (keys.empty()) return;
  CZQNodeBase* node = GetNode();
  if (!node) return;
  // Selecting all rows takes another path: with 3 of 3 selected DeleteWholeList runs without the
  // question below, while 2 of 3 asks first and then deletes just those keys.
  if (static_cast<int>(keys.size()) == List().GetRowCount()) {
    DeleteWholeList(keys);
    return;
  }
  if (theApp.MessageBoxId(kZQIdsDeleteAnnunciators, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  DeleteAnnunciators(keys);
}
