#include "views/ZQVwLoopCont.h"

#include <algorithm>
#include <optional>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"

namespace {

std::string NodeNumber(int cpuNo) { return ZQFormat("%02i", cpuNo); }

// The tag's print line, which names the field.
constexpr SZQFormPrintDef kTagLine[] = {{3059, 3062, CZQVwLoopCont::IDC_TAG, false}};

}  // namespace

CZQVwLoopCont::CZQVwLoopCont() : CZQVwSettingsForm(kTemplate) { SetTextLimit(IDC_TAG, kTagLength); }

CZQVwLoopCont::~CZQVwLoopCont() = default;

std::unique_ptr<CZQVwBase> ZQMakeVwLoopCont(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVwLoopCont>();
  view->SetNode(&node);
  view->SetCPUNo(node.GetCPUNo());
  return view;
}

void CZQVwLoopCont::SetCPUNo(uint8_t cpuNo) {
  m_nCPUNo = cpuNo;
  OnUpdate(ZQ_HINT_ALL);
}

void CZQVwLoopCont::OnUpdate(long) {
  if (m_nCPUNo == kNoCPU) return;
  CZQNodeBase* node = GetNode();
  const SZQJobVersionKey job = node ? node->GetJobInfo() : CZQNodeBase::OpenVersion();
  LoadData(job);
  try {
    // The free numbers of the internal bus and the CPU's own, in the order
    // of their texts.
    std::vector<SZQListEntry> numbers;
    CSetCPUConfig cpus;
    std::vector<uint16_t> free;
    if (job.IsValid() && cpus.OpenVersion(job.jobID, job.versionNo, "CPUNo")) cpus.GetFreeCPUs(free, false);
    for (uint16_t number : free) numbers.push_back({NodeNumber(number), number});
    numbers.push_back({NodeNumber(m_nCPUNo), m_nCPUNo});
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const SZQListEntry& a, const SZQListEntry& b) { return a.text < b.text; });
    SetListEntries(IDC_NODENO, std::move(numbers));
    SelectCode(IDC_NODENO, m_nCPUNo);
    NoteShownEntries({IDC_NODENO});
  } catch (const CZQError& e) {
    e.ReportError();
  }
  EnableForm();
  NoteShownTexts({IDC_TAG});
}

void CZQVwLoopCont::LoadData(const SZQJobVersionKey& job) {
  if (m_nCPUNo == kNoCPU) return;
  // A version without the CPU shows empty, never the last version's texts.
  m_type.clear();
  m_tag.clear();
  try {
    CSetCPUConfigSYS cpu;
    // Another program may have deleted the CPU since the tree was made, or
    // given it a type the reference tables lack: the form shows empty.
    if (job.IsValid() && cpu.OpenCPU(job.jobID, job.versionNo, m_nCPUNo)) {
      m_type = cpu.m_SYSCPUTypesTag;
      m_tag = cpu.m_CPUConfigTag;
    }
  } catch (const CZQError& e) {
    e.ReportError();
  }
  SetControlText(IDC_TYPE, m_type);
  SetControlText(IDC_TAG, m_tag);
}

bool CZQVwLoopCont::EditDone(unsigned) {
  // A stored tag the field does not take (longer than the field, or with a
  // character the panel cannot show) that the user did not touch refuses no
  // store: its column keeps what is stored.
  std::optional<std::string> typed;
  if (!ReadTypedText(IDC_TAG, kTagLength, typed)) return false;
  // Nothing is stored while compaction, a restore or an import runs.
  if (AreEditsSuspended() || m_nCPUNo == kNoCPU) return true;
  const int chosen = GetSelectedCode(IDC_NODENO, m_nCPUNo);
  const uint8_t cpuNo = chosen >= 0 && chosen < kNoCPU ? static_cast<uint8_t>(chosen) : m_nCPUNo;
  theApp.Trace("CZQVwLoopCont::EditDone: Tag: %s, CPUNo: %i\n", GetControlText(IDC_TAG).c_str(), cpuNo);

  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  std::string tag;
  try {
    CSetCPUConfig cpu;
    if (!open.IsValid()) return true;
    // Another program may have changed or deleted the controller, or the
    // open version, since the form was shown: the store is refused before the
    // controller is looked up by the number shown, and the views show the job
    // as it stands.
    CheckShownNow();
    if (!cpu.OpenCPU(open.jobID, open.versionNo, m_nCPUNo))
      throw CZQError::Database(0, "CZQVwLoopCont", "The settings of the loop controller are missing.");
    tag = typed.value_or(cpu.m_Tag);
    if (cpu.m_CPUNo == cpuNo && cpu.m_Tag == tag) return true;

    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // The CPU's loops, circuits and other rows go with it; a number in use
    // is refused.
    if (cpuNo != cpu.m_CPUNo) cpu.ChangeCPUNo(cpuNo);
    if (typed && *typed != cpu.m_Tag) {
      cpu.Edit();
      cpu.m_Tag = *typed;
      cpu.Update();
    }
    trans.Commit();
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }

  IZQNodeDocument* doc = GetDocument();
  CZQNodeBase* node = GetNode();
  if (!node && doc) node = doc->GetTreeSelection();
  m_nCPUNo = cpuNo;
  m_tag = tag;
  if (node) node->SetCPUNo(cpuNo);
  if (doc) doc->UpdateAllViews(ZQ_HINT_NODE_CHANGED, node);
  return true;
}

bool CZQVwLoopCont::CanClose() {
  std::string field = FieldName(kTagLine, IDC_TAG);
  while (!field.empty() && field.back() == ':') field.pop_back();
  return CloseCheckText(IDC_TAG, kTagLength, field);
}

FormPrintLine CZQVwLoopCont::GetPrintLine(int index) const {
  switch (index) {
    case 0: return {3059, 3060, m_type};
    case 1: return {-1, 3061, NodeNumber(m_nCPUNo)};
    case 2: return {-1, 3062, m_tag};
    default: ZQVERIFY_FAILED(); return {-1, -1, std::string()};
  }
}
