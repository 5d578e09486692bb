/*
 * Supplies the shared annunciator list with its columns, CPU filter, row texts and number format.
 * InitView and the two node hints fill the list through FillList. Adding goes to the dialog that
 * SetAddDialog installed and deleting to the node, so this code writes no rows itself.
 */
#include "views/ZQVwLEDAnnun.h"

#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {

const ListColumnInfo kColumns[] = {
    {575, 1, 40, 4},   // "Node"
    {576, 0, 200, 0},  // "Tag"
};
// Matches kColumns entry for entry, as RowTexts must too.
const CellEditInfo kEdits[] = {{ZQCellCombo, 0}, {ZQCellText, CZQVwAnnunList::kTagLimit}};

// The local static is built on the first call, so the hook can be set even during static
// initialisation.
CZQVwLEDAnnun::AddDialog& AddDialogHook() {
  static CZQVwLEDAnnun::AddDialog run;
  return run;
}

}  // namespace

CZQVwLEDAnnun::CZQVwLEDAnnun() : CZQVwAnnunList(0) {}

void CZQVwLEDAnnun::SetAddDialog(AddDialog run) { AddDialogHook() = std::move(run); }

const ListColumnInfo* CZQVwLEDAnnun::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwLEDAnnun::GetEditInfo() const { return kEdits; }

CZQVwAnnunList::SZQCpuFilter CZQVwLEDAnnun::CpuFilter() const {
  return {"CPUType = ?", {CDaoVariant(static_cast<int32_t>(NodeCPUType()))}};
}

std::vector<std::string> CZQVwLEDAnnun::RowTexts(const CSetCPUConfig& cpu) const {
  return {std::to_string(cpu.m_CPUNo), cpu.m_Tag};
}

// Pads to two digits: 5 gives "05", 33 stays "33".
std::string CZQVwLEDAnnun::NumberText(int cpuNo) const { return ZQFormat("%02i", cpuNo); }

void CZQVwLEDAnnun::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  SetCorrsPane(pane);
  NoteShown();
  m_pProgress = progress;
  FillList();
}

void CZQVwLEDAnnun::OnUpdate(long hint) {
  if (hint == ZQ_HINT_NODE_CHANGED || hint == ZQ_HINT_NODE_REWALK) FillList();
}

void CZQVwLEDAnnun::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (const AddDialog& run = AddDialogHook()) run(*this, GetNode(), kAddCPUType);
}

void CZQVwLEDAnnun::DeleteAnnunciators(const std::vector<uint32_t>& keys) {
  // A null node or one of another class fails the cast, and nothing is deleted.
  if (auto* node = dynamic_cast<CZQNodeLEDAnnun*>(GetNode())) node->DeleteAnnunciators(keys);
}

std::unique_ptr<CZQVwBase> ZQMakeVwLEDAnnun(CZQNodeBase&) { return std::make_unique<CZQVwLEDAnnun>(); }
