// The panel commands of the job document: Get Job, Send Job, Modify Mode,
// Validate Job and Validate All.
#include "app/jobdoc/ZQJobDoc.h"

#include "app/jobdoc/ZQArchiveLosses.h"
#include "app/jobdoc/ZQRunReported.h"
#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobGet.h"
#include "link/ZQJobSend.h"
#include "link/ZQLink.h"
#include "platform/dao/DaoException.h"
#include "structs/ZQSCUConfigInfo.h"
#include "structs/ZQSCUPasswordInfo.h"

namespace {

constexpr int kPasswordStateSet = 1;
constexpr uint8_t kModeLockedByConfigurator = 2;
constexpr uint8_t kModeNoPassword = 255;

void ReportDao(const CDaoException& e) { CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError(); }

// The product check of Get Job and Modify Mode: 1411 naming the product.
bool ProductEnabled(int productType) {
  if (theApp.IsProductTypeEnabled(productType, theApp.GetBrand())) return true;
  CZQJobData::ProductNotSupported(productType, theApp.GetBrand()).ReportError();
  return false;
}

// The report of Get Job into a job that had versions: what of the version
// the panel held (`held`, the one question 811 named), or, when the database
// does not know which it was, of the job's latest version before the new
// one, a panel's tables do not carry, so that the new version lacks it.
std::string GetJobLosses(int16_t job, int16_t received, int16_t held) {
  std::string lines;
  try {
    const CDaoVariant before =
        held != ZQ_NO_VERSION
            ? CDaoVariant(held)
            : theApp.GetDatabase()->GetValue("SELECT MAX([VersionNo]) FROM [JobVersions] WHERE [JobID] = ? AND"
                                             " [VersionNo] <> ?",
                                             {CDaoVariant(job), CDaoVariant(received)});
    if (before.IsNull()) return lines;
    const auto version = static_cast<int16_t>(before.AsInt());
    const std::vector<const ZQArchiveLoss*> losses = ZQArchiveLossesOf(job, version);
    if (!losses.empty())
      lines = ZQFormat("\n\nA panel does not hold everything of %s; the version read from it lacks:\n%s",
                       CZQJobInfo::FormatJobName(job, version).c_str(), ZQArchiveLossLines(losses).c_str());
  } catch (const CDaoException& e) {
    theApp.Trace("Get Job: the losses of job %d were not found (%s)\n", job, e.GetDescription().c_str());
  }
  return lines;
}

}  // namespace

bool CZQJobDoc::IsPanelLockedByConfigurator(CZQLink& link, const char* refusal) {
  const bool locked =
      link.GetPasswordState() == kPasswordStateSet && link.GetPasswordInfo().GetMode() == kModeLockedByConfigurator;
  if (locked) theApp.MessageBox(refusal, ZQ_MB_OK);
  return locked;
}

// ------------------------------------------------------------------ Get Job

void CZQJobDoc::OnGetJob() {
  CZQLink* link = m_pShell->GetLink();
  if (!link) return;
  m_pShell->FocusJobTree();
  if (IsPanelLockedByConfigurator(*link, "Cannot get this job because it has been locked by the configurator."))
    return;
  try {
    link->SetAccessLevel(0);
    link->CheckLinkState(1);
    link->CheckPanelAccess();
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  if (!ProductEnabled(link->GetProductType())) return;

  m_nPanelOperation = OpGetJob;
  bool cancelled = false;
  ZQGetJobOptions options;
  options.askDuplicate = [&](const std::string& description, int16_t job, int16_t version) {
    const bool yes = theApp.MessageBox(ZQFormat(ZQLoadString(811).c_str(), description.c_str(), job, version),
                                       ZQ_MB_YESNO, 811) == ZQ_IDYES;
    cancelled = !yes;
    return yes;
  };
  options.askTexts = [&](bool createJob, const std::string& name, ZQGetJobTexts& texts) {
    if (createJob) {
      const std::optional<ZQNewJobResult> job = m_pShell->RunNewJobNamed(name);
      if (!job) return !(cancelled = true);
      texts.jobDescription = job->description;
      texts.versionDescription = job->comments;
      texts.changedBy = job->author;
      return true;
    }
    const std::optional<ZQNewVersionResult> version = m_pShell->RunNewVersion(name);
    if (!version) return !(cancelled = true);
    texts.versionDescription = version->comments;
    texts.changedBy = version->changedBy;
    return true;
  };
  m_pJobData->SetProgressParent(m_pShell->GetProgressParent());
  try {
    // A failed read removes the version it made (ZQGetJob), traced there.
    const ZQGetJobResult got = ZQGetJob(*m_pJobData, *link, options);
    // The received version keeps the Status its creation gave it (1 when it
    // carries the panel's version GUID); the version open before is not
    // marked, since it was not the one loaded.
    SetActiveJob(got.jobID, got.versionNo);
    m_bWriteProtected = true;
    theApp.MessageBox(ZQFormat(ZQLoadString(206).c_str(), got.jobID, got.versionNo) +
                          (got.newJob ? std::string() : GetJobLosses(got.jobID, got.versionNo, got.heldVersionNo)),
                      ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 206);
  } catch (const CZQError& e) {
    if (!cancelled) e.ReportError();
  } catch (const CDaoException& e) {
    ReportDao(e);
  }
  ZQRefreshReported(*this);
  m_nPanelOperation = OpIdle;
}

// ------------------------------------------------------------------ Send Job

void CZQJobDoc::OnSendJob() {
  CZQLink* link = m_pShell->GetLink();
  if (!link || !IsJobOpen()) return;
  const bool wasLocked = IsLocked();
  const bool wasProtected = m_bWriteProtected;
  try {
    const int product = link->GetProductType();
    if (product >= 1 && product <= 6 &&
        theApp.MessageBox(ZQLoadString(3150), ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION, 3150) != ZQ_IDYES)
      throw CZQError(ZQERR_ABORTED, "", "");
    if (link->GetPasswordState() == 0 && link->GetPasswordInfo().GetMode() != kModeNoPassword) {
      // The panel has no configuration password yet: it is given one, and
      // nothing is sent.
      link->CheckCFGPassword(false);
      link->SetCFGPassword();
      return;
    }
    link->SetAccessLevel(-1);
    link->CheckLinkState(1);
    link->CheckPanelAccess();
    m_bWriteProtected = true;
    m_nPanelOperation = OpSendJob;
    m_pJobData->SetProgressParent(m_pShell->GetProgressParent());
    // Marks the version (Status 1 and a VersionGUID) before sending; a
    // failure takes back a mark this send made.
    ZQSendJob(*m_pJobData, *link, *m_pJob, wasLocked);
    m_pJob->Reselect();
    theApp.MessageBox(ZQLoadString(207), ZQ_MB_OK | ZQ_MB_ICONINFORMATION, 207);
  } catch (const CZQError& e) {
    if (!wasLocked) m_bWriteProtected = wasProtected;
    m_nPanelOperation = OpIdle;
    try {
      m_pJob->Reselect();
    } catch (...) {
      theApp.Trace("CZQJobDoc::OnSendJob: the open version was not read again\n");
    }
    e.ReportError();
  } catch (const CDaoException& e) {
    if (!wasLocked) m_bWriteProtected = wasProtected;
    ReportDao(e);
  }
  link->SetAccessLevel(0);
  m_pJob->m_strCfgPassword.clear();
  m_nPanelOperation = OpIdle;
  ZQRefreshReported(*this);
}

// ------------------------------------------------------------------ Modify Mode

bool CZQJobDoc::LeaveModifyMode() {
  // Both questions carry the caption of their own.
  const std::string caption = "Exit modify mode";
  if (m_pShell->AskCaptioned("Do you want to exit modify mode? All the unsaved changes will be lost.",
                             ZQ_MB_YESNO | ZQ_MB_ICONINFORMATION, caption) == ZQ_IDNO)
    return false;
  SetActiveJob(static_cast<int16_t>(theApp.GetProfile().GetInt("Jobs", "LastSelected", ZQ_NO_JOB)), ZQ_NO_VERSION);
  ZQRefreshReported(*this);
  if (m_pShell->AskCaptioned("Do you want to get the job for backup?", ZQ_MB_YESNO | ZQ_MB_ICONINFORMATION, caption) ==
      ZQ_IDYES)
    OnGetJob();
  return true;
}

// A scratch job the Modify Mode read could not finish goes whole: its rows
// would name what the panel never sent.
void CZQJobDoc::DropScratchJob() {
  m_pJobData->DeleteStructs();
  try {
    CSetJob scratch(Db());
    if (scratch.OpenVersion(0, ZQ_NO_VERSION)) scratch.DeleteJob();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  if (GetOpenJobID() == 0)
    SetActiveJob(static_cast<int16_t>(theApp.GetProfile().GetInt("Jobs", "LastSelected", ZQ_NO_JOB)), ZQ_NO_VERSION);
}

void CZQJobDoc::OnModifyMode() {
  if (IsJobOpen() && GetOpenJobID() == 0) {
    LeaveModifyMode();
    return;
  }
  CZQLink* link = m_pShell->GetLink();
  if (!link) return;
  try {
    link->CheckLinkState(1);
    link->CheckPanelAccess();
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  m_pShell->FocusJobTree();
  CZQDlgAbort progress(false, false, m_pShell->GetProgressParent());
  progress.Start(2045, 0, 23, 1);
  if (IsPanelLockedByConfigurator(*link, "Cannot modify this job because it has been locked by the configurator."))
    return;
  if (!ProductEnabled(link->GetProductType())) return;
  std::string name = link->GetConfigInfo().GetJobName();
  if (name.empty()) name = "N/A";
  try {
    CSetJob scratch(Db());
    if (scratch.OpenVersion(0, ZQ_NO_VERSION)) {
      scratch.DeleteJob();
      scratch.Close();
      SetActiveJob(static_cast<int16_t>(theApp.GetProfile().GetInt("Jobs", "LastSelected", ZQ_NO_JOB)),
                   ZQ_NO_VERSION);
    } else {
      scratch.Close();
    }
    Db()->CreateJob(name, kZQVersionScratch, "N/A", "N/A", CZQGUID::Null(), CZQGUID::Null(), link->GetProductType(),
                    theApp.GetBrand());
    CZQJobDataTransfer source(*m_pJobData);
    CZQJobTransfer::GetBasicData(0, 0, *link, source, &progress);
    // What Get Job would refuse to keep is not kept as the scratch job either:
    // its updates are built from it.
    m_pJobData->CheckWrittenVersion(0, 0, static_cast<uint32_t>(link->GetVersNo()));
    SetActiveJob(0, 0);
  } catch (const CZQError& e) {
    DropScratchJob();
    e.ReportError();
    theApp.Trace("Error %i with Job No %d, Version %d, Name %s\n", e.GetCode(), 0, 0, name.c_str());
  } catch (const CDaoException& e) {
    DropScratchJob();
    ReportDao(e);
    theApp.Trace("Error %i with Job No %d, Version %d, Name %s\n", e.GetError(), 0, 0, name.c_str());
  }
  m_bWriteProtected = false;
  ZQRefreshReported(*this);
}

// ------------------------------------------------------------------ validation

void CZQJobDoc::OnValidateJob() {
  const std::string name = CZQJobInfo::FormatJobName(GetOpenJobID(), GetOpenVersionNo());
  bool valid = false;
  // An error that stops the validation before its list is complete is one
  // of the errors the status line counts; a cancel counts nothing.
  int stop = 0;
  try {
    valid = m_pJobData->ValidateLatest(GetOpenJobID(), GetOpenVersionNo(), false, false);
    stop = m_pJobData->GetValidationStop();
  } catch (const CZQError& e) {
    stop = e.GetCode() == 0 ? ZQERR_GENERAL : e.GetCode();
    e.ReportError();
  } catch (const CDaoException& e) {
    stop = ZQERR_DATABASE;
    ReportDao(e);
  }
  if (stop == ZQERR_ABORTED) {
    m_pShell->ShowStatus(ZQFormat("%s: validation aborted.", name.c_str()));
    return;
  }
  const CZQWarnErrList& list = theApp.GetWarnErrList();
  const int errors = list.GetErrorCount() + list.GetOtherCount() + (stop != 0 ? 1 : 0);
  m_pShell->ShowStatus(ZQFormat(valid ? "%s validated: %d error(s), %d warning(s)."
                                      : "%s did not pass validation: %d error(s), %d warning(s).",
                                name.c_str(), errors, list.GetWarningCount()));
}

namespace {

// While it lives, the error boxes say which job version they are about: a
// walk over every job validates many.
class CNamedJobErrors : public IZQPrompt {
public:
  CNamedJobErrors(int16_t jobID, int16_t versionNo) : m_pBefore(theApp.GetPrompt()), m_jobID(jobID), m_versionNo(versionNo) {
    theApp.SetPrompt(this);
  }
  ~CNamedJobErrors() override { theApp.SetPrompt(m_pBefore); }
  CNamedJobErrors(const CNamedJobErrors&) = delete;
  CNamedJobErrors& operator=(const CNamedJobErrors&) = delete;
  int MessageBox(const std::string& text, unsigned style, int stringId) override {
    if ((style & ZQ_MB_ICONMASK) != ZQ_MB_ICONERROR) return m_pBefore->MessageBox(text, style, stringId);
    return m_pBefore->MessageBox(text + ZQFormat("\n\nJobID %i, Version %i", m_jobID, m_versionNo), style, stringId);
  }

private:
  IZQPrompt* m_pBefore;
  int16_t m_jobID, m_versionNo;
};

}  // namespace

void CZQJobDoc::OnValidateAll() {
  const std::optional<ZQBuildChoice> build = m_pShell->RunBuildType();
  if (!build) return;
  // The latest version of every job but the scratch job 0, by JobID.
  struct Latest {
    int16_t jobID, versionNo;
  };
  std::vector<Latest> latest;
  {
    CSetJobVersion set(Db());
    set.m_strFilter = "JobId > 0";
    set.m_strSort = "JobId, VersionNo DESC";
    set.Open();
    for (; !set.IsEOF(); set.MoveNext())
      if (latest.empty() || latest.back().jobID != set.m_JobID) latest.push_back({set.m_JobID, set.m_VersionNo});
  }
  int validated = 0;
  for (const Latest& v : latest) {
    CSetJob job(Db());
    if (!job.OpenVersion(v.jobID, ZQ_NO_VERSION)) continue;
    const int product = job.GetProduct();
    const int16_t brand = job.GetBrand();
    job.Close();
    if (!theApp.IsProductTypeEnabled(product, brand)) continue;
    ZQValidateRequest request;
    request.jobID = v.jobID;
    request.versionNo = v.versionNo;
    request.writeCFile = true;
    request.firmwareVersion = build->firmwareVersion;
    request.language = build->french;
    request.masterRevision = build->masterRevision;
    request.lcdRevision = build->lcdRevision;
    request.adderRevision = build->adderRevision;
    bool ok = false;
    try {
      CNamedJobErrors named(v.jobID, v.versionNo);
      ok = m_pJobData->Validate(request);
    } catch (const CZQError& e) {
      e.ReportError();
    } catch (const CDaoException& e) {
      ReportDao(e);
    }
    if (ok) {
      ++validated;
      continue;
    }
    if (theApp.MessageBox(ZQFormat("Error validating JobID %i, Version %i\nContinue?", v.jobID, v.versionNo),
                          ZQ_MB_OKCANCEL) != ZQ_IDOK)
      break;
  }
  theApp.MessageBox(ZQFormat("%i jobs validated", validated), ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}
