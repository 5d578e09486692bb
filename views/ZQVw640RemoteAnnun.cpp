/*
 * Shows a read-only count of the CPUs in a job version that share the node's CPU type. OnUpdate
 * picks the version, LoadData counts and refreshes the field, and GetPrintLine prints that field's
 * text.
 */
#include "views/ZQVw640RemoteAnnun.h"

#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetCPUConfig.h"
#include "jobmodel/ZQNodeBase.h"

CZQVw640RemoteAnnun::CZQVw640RemoteAnnun() : CZQVwSettingsForm(kTemplate) {
  SetControlText(IDC_COUNT, std::to_string(m_nCount));
  // The count is shown, never edited.
  EnableControl(IDC_COUNT, false);
}

std::unique_ptr<CZQVwBase> ZQMakeVw640RemoteAnnun(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVw640RemoteAnnun>();
  view->SetNode(&node);
  return view;
}

void CZQVw640RemoteAnnun::OnUpdate(long) {
  CZQNodeBase* node = GetNode();
  // Without a node the open version is counted instead.
  LoadData(node ? node->GetJobInfo() : CZQNodeBase::OpenVersion());
  EnableForm();
}

void CZQVw640RemoteAnnun::LoadData(const SZQJobVersionKey& job) {
  const CZQNodeBase* node = GetNode();
  try {
    CSetCPUConfig cpus;
    // With no node the type passed is 255. If the query throws, the assignment never happens, so
    // the field shows the previous count again.
    m_nCount = cpus.GetCPUTypeCount(job.jobID, job.versionNo, node ? node->GetCPUType() : 255);
  } catch (const CZQError& e) {
    e.ReportError();
  }
  SetControlText(IDC_COUNT, std::to_string(m_nCount));
}

FormPrintLine CZQVw640RemoteAnnun::GetPrintLine(int index) const {
  if (index != 0) {
    ZQVERIFY_FAILED();
    return {-1, -1, std::string()};
  }
  // The edit is read-only, not disabled for want of a value: its text prints.
  return {-1, 3088, GetControlText(IDC_COUNT)};
}
