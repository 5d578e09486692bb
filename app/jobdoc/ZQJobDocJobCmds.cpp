// The job management commands of the job document: New Job, New Version,
// Open Job, Edit Job, Delete Job Version and Version History.
#include "app/jobdoc/ZQJobDoc.h"

#include "app/jobdoc/ZQRunReported.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQJobKeys.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoTransaction.h"

namespace {

bool LoopExists(CZQDatabase& db, int16_t jobID, int16_t versionNo, int loopNo) {
  return db.GetValue("SELECT COUNT(*) FROM [LoopConfig] WHERE [JobID] = ? AND [VersionNo] = ? AND [LoopNo] = ?",
                     {CDaoVariant(jobID), CDaoVariant(versionNo), CDaoVariant(loopNo)})
             .AsInt() > 0;
}

// The job New Job copies for template job `templateJobID` of
// [SYSTemplates]: the template as shipped, kept apart from the jobs the user
// edits (job -100 - templateJobID), or the template job itself in a database
// that holds no such copy (one made by an earlier build).
int16_t ShippedTemplate(CZQDatabase& db, int16_t templateJobID) {
  if (templateJobID < 1 || templateJobID > 999) return templateJobID;
  const auto shipped = static_cast<int16_t>(-100 - templateJobID);
  const bool held =
      db.GetValue("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = ?", {CDaoVariant(shipped)}).AsInt() > 0;
  return held ? shipped : templateJobID;
}

}  // namespace

void CZQJobDoc::OnNewJob() {
  const std::optional<ZQNewJobResult> dlg = m_pShell->RunNewJob(IsJobOpen(), true);
  if (!dlg) return;
  m_pShell->FocusJobTree();
  int16_t templateJob = dlg->templateJobID, templateVersion = ZQ_NO_VERSION;
  if (dlg->copyCurrent) {
    templateJob = GetOpenJobID();
    templateVersion = GetOpenVersionNo();
  }
  int16_t newJob = ZQ_NO_JOB;
  // A copy for another model is written whole, its model change with it,
  // or not at all.
  ZQRunReported([&] {
    // A template is what was shipped, never the user's edits of its job.
    if (!dlg->copyCurrent) templateJob = ShippedTemplate(*Db(), templateJob);
    CDaoTransaction trans(*Db());
    const int16_t created = Db()->CreateJob(dlg->description, 0, dlg->comments, dlg->author, CZQGUID::Null(),
                                            CZQGUID::Null(), 0, 1, templateJob, templateVersion, Db());
    if (dlg->copyCurrent && dlg->targetModel != dlg->sourceModel) ChangeNewJobModel(created, dlg->targetModel);
    trans.Commit();
    newJob = created;
  });
  if (newJob != ZQ_NO_JOB) {
    SetActiveJob(newJob, 1);
    m_bWriteProtected = false;
  }
  ZQRefreshReported(*this);
}

void CZQJobDoc::ChangeNewJobModel(int16_t jobID, uint8_t targetModel) {
  CZQDatabase& db = *Db();
  const CDaoVariant job(jobID);
  int systemType = 6, product = 5;
  if (targetModel != 21) {
    // The smaller model has two loops fewer: loops 3 and 2 go with their
    // circuits (loop 3 first, so loop 2 keeps its number), each only when
    // the job has it.
    for (int loop : {3, 2})
      if (LoopExists(db, jobID, 1, loop)) CSetLoopConfig::DeleteLoop(jobID, 1, static_cast<uint8_t>(loop), &db);
    systemType = 7;
    product = 6;
    targetModel = 22;
  }
  db.Execute("UPDATE [Options] SET [SystemType] = ?, [Model] = ? WHERE [JobID] = ?",
             {CDaoVariant(systemType), CDaoVariant(static_cast<int>(targetModel)), job});
  db.Execute("UPDATE [Jobs] SET [ProductType] = ? WHERE [JobID] = ?", {CDaoVariant(product), job});
  // A copy whose displays the new product cannot hold is not made: the
  // command's transaction rolls back and the CPU and frame are named.
  CSetDisplayFrames::CheckVersionAdders(jobID, 1, product, &db);
}

void CZQJobDoc::OnNewVersion() {
  if (!IsJobOpen()) return;
  const std::optional<ZQNewVersionResult> dlg = m_pShell->RunNewVersion(m_pJob->m_setJob.GetDescription());
  if (!dlg) return;
  m_pShell->FocusJobTree();
  const int16_t job = GetOpenJobID(), source = GetOpenVersionNo();
  int16_t newVersion = ZQ_NO_VERSION;
  ZQRunReported([&] {
    CDaoTransaction trans(*Db());
    newVersion = Db()->CreateJobVersion(job, 0, CZQGUID::Null(), dlg->comments, dlg->changedBy, source);
    trans.Commit();
  });
  if (newVersion != ZQ_NO_VERSION) {
    SetActiveJob(job, newVersion);
    m_bWriteProtected = false;
  }
  ZQRefreshReported(*this);
}

void CZQJobDoc::OnOpenJob() {
  const std::optional<ZQJobChoice> choice = m_pShell->RunJobChooser(nullptr);
  if (!choice || choice->jobID == ZQ_NO_JOB) return;
  SetActiveJob(choice->jobID, choice->versionNo);
  RefreshAll(nullptr, ZQ_HINT_ALL, nullptr);
}

void CZQJobDoc::OnEditJob() {
  if (!IsJobOpen()) return;
  if (!IsLocked()) {
    m_bWriteProtected = !m_bWriteProtected;
  } else if (theApp.MessageBoxId(208, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2) == ZQ_IDYES) {
    // The version stays protected while its mark could not be taken back.
    if (ZQRunReported([&] { m_pJob->SetStatus(0); })) m_bWriteProtected = false;
  }
  ZQRunReported([this] { RefreshAll(nullptr, ZQ_HINT_EDIT_JOB, nullptr); });
}

ZQJobChoice CZQJobDoc::FindFallbackVersion(int16_t jobID, int16_t versionNo) {
  while (!m_pJob->SelectVersion(jobID, versionNo) && jobID > 0) {
    if (versionNo > 1) {
      --versionNo;
    } else {  // 1 or below, 0x8000 included
      versionNo = ZQ_NO_VERSION;
      --jobID;
    }
  }
  return ZQJobChoice{jobID, versionNo};
}

void CZQJobDoc::OnDeleteJobVersion() {
  if (!IsJobOpen()) return;
  if (theApp.MessageBoxId(140, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return;
  m_pShell->FocusJobTree();
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  if (job <= 4) {
    theApp.MessageBox("Cannot delete Sample Jobs!", ZQ_MB_OK);
    return;
  }
  const bool deleted = ZQRunReported([&] {
    CDaoTransaction trans(*Db());
    Db()->DeleteJobVersion(job, version);
    trans.Commit();
  });
  if (!deleted) {  // the version stays open as it was
    ZQRefreshReported(*this);
    return;
  }
  const ZQJobChoice next = FindFallbackVersion(job, version);
  SetActiveJob(next.jobID, next.versionNo);
  ZQRefreshReported(*this);
  theApp.MessageBoxId(141, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}

void CZQJobDoc::OnVersionHistory() { m_pShell->RunVersionHistory(GetOpenJobID(), GetOpenVersionNo()); }
