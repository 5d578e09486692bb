#include "views/ZQVw6400Annun.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "database/recordsets/SetSYSCPUTypesProd.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeCpu.h"

namespace {

// The Tag and Type columns hold texts and sort as texts.
const ListColumnInfo kColumns[] = {
    {386, 1, 40, 4},    // "Addr"
    {576, 0, 120, 20},  // "Tag"
    {387, 0, 120, 20},  // "Type"
};
const CellEditInfo kEdits[] = {{ZQCellCombo, 0}, {ZQCellText, CZQVwAnnunList::kTagLimit}, {ZQCellCombo, 0}};

// The annunciator kinds: the DL-5000 (type 16) or the LCD annunciators (19, 20).
bool IsDL5000(uint8_t cpuType) { return cpuType == 16; }

}  // namespace

CZQVw6400Annun::CZQVw6400Annun() : CZQVwAnnunList(256) {}

const ListColumnInfo* CZQVw6400Annun::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVw6400Annun::GetEditInfo() const { return kEdits; }

CZQVwAnnunList::SZQCpuFilter CZQVw6400Annun::CpuFilter() const {
  if (IsDL5000(NodeCPUType())) return {"( CPUType = ? )", {CDaoVariant(int32_t{16})}};
  return {"( CPUType = ? OR CPUType = ? ) AND ( CPUNo > 0 ) AND ( CPUNo < 8 ) ",
          {CDaoVariant(int32_t{19}), CDaoVariant(int32_t{20})}};
}

std::vector<std::string> CZQVw6400Annun::RowTexts(const CSetCPUConfig& cpu) const {
  CSetSYSCPUTypes types;
  std::string type;
  types.GetTag(cpu.m_CPUType, type);
  return {std::to_string(cpu.m_CPUNo), cpu.m_Tag, type};
}

std::string CZQVw6400Annun::NumberText(int cpuNo) const { return std::to_string(cpuNo); }

int CZQVw6400Annun::FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) {
  if (column != 2) return CZQVwAnnunList::FillCombo(item, column, entries);
  if (item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return 0;
  }
  // The row's own type decides the kind offered (0 when the CPU is gone).
  const SZQJobVersionKey version = NodeVersion();
  CSetCPUConfig cpu;
  const uint8_t type = cpu.OpenCPU(version.jobID, version.versionNo, RowCPU(item)) ? cpu.m_CPUType : 0;
  CSetSYSCPUTypesProd types;
  if (!types.OpenAnnunType(type)) return 0;
  // A type of the other bus would need another CPU number: the build refuses it.
  const bool external = IsExternalBusCPU(RowCPU(item));
  for (; !types.IsEOF(); types.MoveNext())
    if (types.m_ExternalBus == external) entries.emplace_back(types.m_Tag, types.m_SYSCPUTypesCPUType);
  return static_cast<int>(entries.size());
}

bool CZQVw6400Annun::IsExternalBusCPU(int cpuNo) { return cpuNo >= kFirstExternalCPU; }

bool CZQVw6400Annun::FitsBus(uint8_t cpuType, int cpuNo) {
  CSetSYSCPUTypesProd types;
  if (!types.OpenAnnunType(cpuType)) return false;
  for (; !types.IsEOF(); types.MoveNext())
    if (types.m_SYSCPUTypesCPUType == cpuType) return types.m_ExternalBus == IsExternalBusCPU(cpuNo);
  return false;
}

bool CZQVw6400Annun::StoreColumn(CSetCPUConfig& cpu, int column, int value, const std::string&) {
  if (column != 2) return false;
  // Only the types of the row's own kind are offered.
  const bool dl5000 = IsDL5000(cpu.m_CPUType);
  if (dl5000 ? value != 16 : value != 19 && value != 20)
    throw CZQError(ZQERR_INVALID_VALUE, "CPUType", std::to_string(value));
  // The CPU keeps its number, so the type must belong to the number's bus.
  if (!FitsBus(static_cast<uint8_t>(value), cpu.m_CPUNo))
    throw CZQError(ZQERR_INVALID_VALUE, "CPUType",
                   ZQFormat("%d: CPU %d is not on that type's bus", value, cpu.m_CPUNo));
  cpu.m_CPUType = static_cast<uint8_t>(value);
  return true;
}

bool CZQVw6400Annun::UpdateItemData(int item, int column, int value, const std::string& text) {
  const bool stored = CZQVwAnnunList::UpdateItemData(item, column, value, text);
  return stored && column != 0;
}

void CZQVw6400Annun::DeleteAnnunciators(const std::vector<uint32_t>& keys) {
  if (auto* node = dynamic_cast<CZQNode6400Annun*>(GetNode())) node->DeleteAnnunciators(keys);
}

void CZQVw6400Annun::DeleteWholeList(const std::vector<uint32_t>& keys) {
  if (auto* node = dynamic_cast<CZQNode6400Annun*>(GetNode())) node->DeleteListedAnnunciators(keys);
}

std::unique_ptr<CZQVwBase> ZQMakeVw6400Annun(CZQNodeBase&) { return std::make_unique<CZQVw6400Annun>(); }
