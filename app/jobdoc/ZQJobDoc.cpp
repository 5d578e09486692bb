#include "app/jobdoc/ZQJobDoc.h"

#include "app/jobdoc/ZQRunReported.h"
#include "app/model/ZQPrefsPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQJobKeys.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"

namespace {
constexpr int16_t kSampleJobFallback = 4;
constexpr int kPanelMenuPosition = 4;
constexpr uint8_t kScratchType = 2;
constexpr int16_t kNoSuchJob = 0x7FFF;  // the secondary job's "none"
}  // namespace

CZQJobDoc::CZQJobDoc(IZQJobDocShell* shell, CZQDatabase* db)
    : m_pShell(shell ? shell : &m_noShell),
      m_pDb(db),
      m_pJobData(std::make_unique<CZQJobData>()),
      m_pJob(std::make_unique<CZQJobInfo>(ZQ_NO_JOB, ZQ_NO_VERSION, db)),
      m_pSecondary(std::make_unique<CZQJobInfo>(kNoSuchJob, kNoSuchJob, db)),
      m_pContext(std::make_unique<CZQJobInfoContext>(*m_pJob)) {
  RegisterUpdateRules();
  RegisterHandlers();
  theApp.SetJobContext(m_pContext.get());
  // The job database's whole-file operations (compaction, purge, restore)
  // close and reopen it: every record set of the open job and of the views
  // is read again, and a version the purge removed is left.
  theApp.SetViewUpdater([this](const void* sender, long hint, const void* object) {
    ZQRunReported([&] { RefreshAll(sender, hint, object); });
  });
  // A command refused because another program changed what a view showed:
  // every view of the job is filled again.
  // After a command that waited on the user, only a version gone is shown.
  m_previousSink = ZQSetChangedElsewhereSink([this](ZQShowWhen when) { return ShowJobAsItStands(when); });
}

bool CZQJobDoc::ShowJobAsItStands(ZQShowWhen when) {
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  const bool gone = IsJobOpen() && IsVersionGone(job, version);
  if (!gone && when == ZQShowWhen::VersionGone) return false;
  m_pShell->RunAfterEvent([this, gone, job, version] {
    if (gone && job == GetOpenJobID() && version == GetOpenVersionNo()) {
      // The open version itself went: said, and the window moves to one that exists.
      CZQError(ZQERR_VERSION_DELETED_ELSEWHERE, CZQJobInfo::FormatJobName(job, version), "").ReportError();
      ZQJobChoice next{job, ZQ_NO_VERSION};
      if (!m_pJob->SelectVersion(job, ZQ_NO_VERSION)) next = FindFallbackVersion(job, version);
      SetActiveJob(next.jobID, next.versionNo);
    }
    ZQRefreshReported(*this);
  });
  return gone;
}

CZQJobDoc::~CZQJobDoc() {
  ZQSetChangedElsewhereSink(std::move(m_previousSink));
  if (&theApp.GetJob() == m_pContext.get()) {
    theApp.SetJobContext(nullptr);
    theApp.SetViewUpdater(nullptr);
  }
  // The scratch job 0 of modify mode lives only while the program runs.
  try {
    if (CZQDatabase* db = Db()) db->DeleteJobVersion(0, 0);
  } catch (const std::exception& e) {
    theApp.Trace("CZQJobDoc::~CZQJobDoc: job 0 not deleted: %s\n", e.what());
  } catch (...) {
    theApp.Trace("CZQJobDoc::~CZQJobDoc: job 0 not deleted\n");
  }
}

void CZQJobDoc::SetShell(IZQJobDocShell* shell) { m_pShell = shell ? shell : &m_noShell; }

CZQDatabase* CZQJobDoc::Db() const { return m_pDb ? m_pDb : theApp.GetDatabase(); }

bool CZQJobDoc::OnNewDocument() {
  const int last = theApp.GetProfile().GetInt("Jobs", "LastSelected", -32768);
  SetActiveJob(static_cast<int16_t>(last), ZQ_NO_VERSION);
  m_bWriteProtected = true;
  return true;
}

// ------------------------------------------------------------------ open job

bool CZQJobDoc::IsJobOpen() const { return m_pJob->IsValid(); }
int16_t CZQJobDoc::GetOpenJobID() const { return m_pJob->IsValid() ? m_pJob->GetJobID() : ZQ_NO_JOB; }
int16_t CZQJobDoc::GetOpenVersionNo() const { return m_pJob->IsValid() ? m_pJob->GetVersionNo() : ZQ_NO_VERSION; }
bool CZQJobDoc::IsDifferencesMode() const { return m_pSecondary->IsValid(); }

void CZQJobDoc::ClearSecondaryJob() {
  // A fresh selection of a key no job has; the compare options stay.
  auto cleared = std::make_unique<CZQJobInfo>(kNoSuchJob, kNoSuchJob, m_pDb);
  cleared->m_bShowIdentical = m_pSecondary->m_bShowIdentical;
  cleared->m_bModified = m_pSecondary->m_bModified;
  cleared->m_bOnlySecondary = m_pSecondary->m_bOnlySecondary;
  cleared->m_bOnlyPrimary = m_pSecondary->m_bOnlyPrimary;
  m_pSecondary = std::move(cleared);
}

void CZQJobDoc::SetActiveJob(int16_t jobID, int16_t versionNo) {
  if (m_pShell->HasMainWindow()) m_pShell->FocusJobTree();
  const int16_t wasJob = GetOpenJobID(), wasVersion = GetOpenVersionNo();
  if (!m_pJob->SelectVersion(jobID, versionNo)) m_pJob->SelectVersion(kSampleJobFallback, ZQ_NO_VERSION);
  // What the status line says (a validation's result, an export's file)
  // belongs to the version that was open.
  if (GetOpenJobID() != wasJob || GetOpenVersionNo() != wasVersion) m_pShell->ShowStatus("");

  const bool open = IsJobOpen();
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  if (open && m_pJob->m_setVersion.m_Type != kScratchType) {
    theApp.GetProfile().WriteInt("Jobs", "LastSelected", job);
    theApp.GetProfile().WriteInt("Jobs", "LastVersion", version);
  }
  m_strTitle = CZQJobInfo::FormatJobName(job, version) + ": " + (open ? m_pJob->m_setJob.GetDescription() : "");
  theApp.Trace("CZQJobDoc::SetActiveJob '%s'\n", m_strTitle.c_str());
  if (open) UpdatePanelMenu(job);
  if (m_pShell->HasMainWindow()) m_pShell->SetTitles(theApp.GetTitle(), m_strTitle);
  m_bWriteProtected = true;
  ClearSecondaryJob();  // differences mode off
  m_pShell->FlushClipboard();
}

void CZQJobDoc::UpdatePanelMenu(int16_t jobID) {
  IZQMenuHost* menus = m_pShell->HasMainWindow() ? m_pShell->GetMenuHost() : nullptr;
  if (!menus || jobID <= 0) return;
  const int product = CZQJobData::GetProductType(jobID);
  int resource;
  if (product == 0)
    resource = ZQMenuRes::PanelModify;
  else if (product >= 1 && product <= 6)
    resource = ZQMenuRes::PanelNormal;
  else
    return;
  const int position = menus->FindMenu(ZQLoadString(3121));
  if (position > 0) {
    menus->DeleteMenu(position);
    menus->InsertMenu(resource, kPanelMenuPosition);
  }
  m_bProduct0Menu = product == 0;
}

bool CZQJobDoc::IsLocked() const { return !IsJobOpen() || m_pJob->m_setVersion.m_Status != 0; }

bool CZQJobDoc::CheckEditable() {
  // A version another program deleted takes no edit, whatever it was: said,
  // and the window moves to a version that exists once the event of the
  // edit has ended (the edit may come from a view that the move rebuilds).
  if (IsJobOpen() && IsVersionGone(GetOpenJobID(), GetOpenVersionNo())) {
    ShowJobAsItStands();
    return false;
  }
  if (!IsJobOpen() || (m_pJob->m_setVersion.m_Status != 0 && m_pJob->m_setVersion.m_Type != kScratchType)) {
    theApp.MessageBoxId(178, ZQ_MB_OK);
    return false;
  }
  if (IsDifferencesMode()) {
    theApp.MessageBoxId(345, ZQ_MB_OK);
    return false;
  }
  if (m_bWriteProtected) {
    if (theApp.MessageBoxId(339, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2) != ZQ_IDYES) return false;
    m_bWriteProtected = false;
  }
  return true;
}

void CZQJobDoc::SetArchiveFirmwareVersion(int32_t version) {
  m_nArchiveFirmware = version;
  m_pContext->SetFirmwareVersion(version);
}

bool CZQJobDoc::HasHazardZones() {
  return CZQJobData::HasHazardZones(GetOpenJobID(), GetOpenVersionNo());
}

// ------------------------------------------------------------------ views

void CZQJobDoc::AddView(IZQJobDocView* view) {
  if (view) m_views.push_back(view);
}

void CZQJobDoc::RemoveView(IZQJobDocView* view) {
  std::erase(m_views, view);
  if (view == m_pTree) m_pTree = nullptr;
}

void CZQJobDoc::SetJobTree(IZQJobTree* tree) {
  if (m_pTree) RemoveView(m_pTree);
  m_pTree = tree;
  AddView(tree);
}

void CZQJobDoc::SetRootNode(std::unique_ptr<IZQJobDocNode> root) { m_pRoot = std::move(root); }

void CZQJobDoc::UpdateAllViews(const void* sender, long hint, const void* object) {
  const std::vector<IZQJobDocView*> views = m_views;  // a view may leave while updating
  for (IZQJobDocView* v : views)
    if (v != sender) v->OnUpdate(sender, hint, object);
}

void CZQJobDoc::RefreshAll(const void* sender, long hint, const void* object) {
  const bool wasOpen = IsJobOpen(), wasDifferences = IsDifferencesMode();
  const int16_t job = GetOpenJobID(), version = GetOpenVersionNo();
  const int16_t comparedJob = m_pSecondary->GetJobID(), comparedVersion = m_pSecondary->GetVersionNo();
  m_pJob->Reselect();
  if (wasDifferences) m_pSecondary->Reselect();
  // A version shown that is gone (another program deleted it, or a purge
  // removed it): said, and the window moves to one that exists. A version
  // that is there but no longer selected (its product is not served now) is
  // not gone: nothing is said for it.
  if (wasOpen && !IsJobOpen() && IsVersionGone(job, version)) {
    CZQError(ZQERR_VERSION_NOT_FOUND, job, version).ReportError();
    ZQJobChoice next{job, ZQ_NO_VERSION};  // the job's latest version, else the nearest below
    if (!m_pJob->SelectVersion(job, ZQ_NO_VERSION)) next = FindFallbackVersion(job, version);
    SetActiveJob(next.jobID, next.versionNo);
  } else if (wasDifferences && !IsDifferencesMode() && IsVersionGone(comparedJob, comparedVersion)) {
    CZQError(ZQERR_VERSION_NOT_FOUND, comparedJob, comparedVersion).ReportError();
    SetActiveJob(job, version);  // differences mode off
  }
  if (wasOpen != IsJobOpen() || job != GetOpenJobID() || version != GetOpenVersionNo() ||
      wasDifferences != IsDifferencesMode()) {
    hint = ZQ_HINT_ALL;  // another tree
    object = nullptr;
  }
  UpdateAllViews(sender, hint, object);
  if (hint == ZQ_HINT_NODE_REMOVED) m_pShell->SetDataSourceDeleted(object);
  if (m_pTree)
    if (IZQJobDocNode* node = m_pTree->GetSelectedNode()) node->UpdateAllViews(sender, hint, object);
}

void CZQJobDoc::SetSecondaryJob(int16_t jobID, int16_t versionNo) {
  if (!m_pSecondary->SelectVersion(jobID, versionNo)) ClearSecondaryJob();
  CZQJobInfo& second = *m_pSecondary;
  const bool valid = second.IsValid();
  m_strTitle = CZQJobInfo::FormatJobName(GetOpenJobID(), GetOpenVersionNo()) + ": " +
               (IsJobOpen() ? m_pJob->m_setJob.GetDescription() : "") + " / " +
               CZQJobInfo::FormatJobName(second.GetJobID(), second.GetVersionNo()) + ": " +
               (valid ? second.m_setJob.GetDescription() : "");
  if (m_pShell->HasMainWindow()) m_pShell->SetTitles(theApp.GetTitle(), m_strTitle);
}

// ------------------------------------------------------------------ commands

bool CZQJobDoc::OnCommand(int id) { return m_commands.OnCommand(id); }

// A command of the document without an update rule of its own stays enabled.
bool CZQJobDoc::OnUpdateCmdUI(CZQCmdUI& ui) { return m_updates.OnUpdateCmdUI(ui) || m_commands.OnUpdateCmdUI(ui); }

void CZQJobDoc::RegisterUpdateRules() {
  auto open = [this] { return IsJobOpen(); };
  auto openJob = [this] { return IsJobOpen() && GetOpenJobID() != 0; };
  for (int id : {ZQCmd::Print, ZQCmd::PrintPreview, ZQCmd::VersionHistory})
    m_updates.On(id, nullptr, [open](CZQCmdUI& ui) { ui.Enable(open()); });
  for (int id : {ZQCmd::BuildJob, ZQCmd::BuildRev4CFile, ZQCmd::BuildOldVersions, ZQCmd::ExtractAllDb,
                 ZQCmd::ExportJob, ZQCmd::NewVersion, ZQCmd::ValidateJob, ZQCmd::ValidateAll})
    m_updates.On(id, nullptr, [openJob](CZQCmdUI& ui) { ui.Enable(openJob()); });
  // The open job's own product, not the panel menu's: Modify Mode opens the
  // scratch job 0 (of the panel's product) without changing that menu.
  m_updates.On(ZQCmd::ConvertJob, nullptr,
               [this](CZQCmdUI& ui) { ui.Enable(IsJobOpen() && m_pJob->GetProduct() == 0); });
  m_updates.On(ZQCmd::DeleteJobVersion, nullptr,
               [this](CZQCmdUI& ui) { ui.Enable(IsJobOpen() && GetOpenJobID() > 4); });
  m_updates.On(ZQCmd::EditJob, nullptr, [this](CZQCmdUI& ui) {
    if (!IsJobOpen() || IsDifferencesMode()) {
      ui.Enable(false);
      return;
    }
    ui.Enable(true);
    ui.SetCheck(!IsLocked() && !m_bWriteProtected);
  });
  m_updates.On(ZQCmd::GetJob, nullptr, [this](CZQCmdUI& ui) {
    ui.Enable(m_pShell->IsLinkUp());
    ui.SetCheck(m_nPanelOperation == OpGetJob);
  });
  m_updates.On(ZQCmd::QuickUpdate, nullptr, [this](CZQCmdUI& ui) {
    ui.Enable(m_pShell->IsLinkUp());
    ui.SetCheck(IsJobOpen() && GetOpenJobID() == 0);
  });
  m_updates.On(ZQCmd::SendJob, nullptr, [this](CZQCmdUI& ui) {
    ui.Enable(m_pShell->IsLinkUp() && IsJobOpen() && GetOpenJobID() != 0);
    ui.SetCheck(m_nPanelOperation == OpSendJob);
  });
  m_updates.On(ZQCmd::CompareJobs, nullptr, [this](CZQCmdUI& ui) {
    if (!IsJobOpen()) {
      ui.Enable(false);
      return;
    }
    ui.Enable(true);
    ui.SetCheck(IsDifferencesMode());
  });
  m_updates.On(ZQCmd::CorrelateAll, nullptr, [](CZQCmdUI& ui) { ui.Enable(false); });
}

void CZQJobDoc::RegisterHandlers() {
  // The commands that read the open version (or the compared one) first make
  // sure that it is still there: another program may have deleted it.
  auto onShown = [this](int id, std::function<void()> handler) {
    m_commands.On(id, [this, handler = std::move(handler)] {
      if (CheckShownVersions()) handler();
    });
  };
  onShown(ZQCmd::NewJob, [this] { OnNewJob(); });
  m_commands.On(ZQCmd::GetJob, [this] { OnGetJob(); });
  onShown(ZQCmd::SendJob, [this] { OnSendJob(); });
  m_commands.On(ZQCmd::QuickUpdate, [this] { OnModifyMode(); });
  onShown(ZQCmd::ValidateJob, [this] { OnValidateJob(); });
  m_commands.On(ZQCmd::ValidateAll, [this] { OnValidateAll(); });
  onShown(ZQCmd::NewVersion, [this] { OnNewVersion(); });
  m_commands.On(ZQCmd::OpenJob, [this] { OnOpenJob(); });
  onShown(ZQCmd::EditJob, [this] { OnEditJob(); });
  onShown(ZQCmd::DeleteJobVersion, [this] { OnDeleteJobVersion(); });
  onShown(ZQCmd::VersionHistory, [this] { OnVersionHistory(); });
  onShown(ZQCmd::CompareJobs, [this] { OnVersCompare(); });
  onShown(ZQCmd::BuildJob, [this] { OnBuildJob(); });
  onShown(ZQCmd::BuildOldVersions, [this] { OnBuildJobOld(); });
  onShown(ZQCmd::ConvertJob, [this] { OnConvertJob(); });
  onShown(ZQCmd::ExportJob, [this] { OnExportJob(); });
  m_commands.On(ZQCmd::ExtractAllDb, [this] { OnExtractAllDb(); });
  m_commands.On(ZQCmd::ImportJob, [this] { OnImportJob(); });
  onShown(ZQCmd::ExportTags, [this] { OnExportTags(); });
  onShown(ZQCmd::ImportTags, [this] { OnImportTags(); });
  onShown(ZQCmd::CorrelateAll, [this] { OnCorrelateAll(); });
  onShown(ZQCmd::Print, [this] { m_pShell->PrintJobTree(false); });
  onShown(ZQCmd::PrintPreview, [this] { m_pShell->PrintJobTree(true); });
  m_commands.On(ZQCmd::OpenBackups, [this] { OpenProfileFolder("BackupPath"); });
  m_commands.On(ZQCmd::OpenMdbFiles, [this] { OpenProfileFolder("JobFilePath"); });
  m_commands.On(ZQCmd::OpenCFiles, [this] { OpenProfileFolder("BuildFilePath"); });
}

bool CZQJobDoc::IsVersionGone(int16_t jobID, int16_t versionNo) {
  try {
    CSetJobVersion version(Db());
    return !version.OpenVersion(jobID, versionNo);
  } catch (const CZQError&) {
    return false;  // a database that cannot be read now: the command says so itself
  } catch (const CDaoException&) {
    return false;
  }
}

bool CZQJobDoc::CheckShownVersions() {
  if (!IsJobOpen()) return true;
  const bool gone = IsVersionGone(GetOpenJobID(), GetOpenVersionNo()) ||
                    (IsDifferencesMode() && IsVersionGone(m_pSecondary->GetJobID(), m_pSecondary->GetVersionNo()));
  // The refresh says which version is gone and moves to one that exists.
  if (gone) ZQRefreshReported(*this);
  return !gone;
}

void CZQJobDoc::OnVersCompare() {
  m_pShell->FocusJobTree();
  if (IsDifferencesMode()) {
    if (theApp.MessageBoxId(347, ZQ_MB_YESNO) == ZQ_IDYES) {
      ClearSecondaryJob();
      SetActiveJob(GetOpenJobID(), GetOpenVersionNo());
      RefreshAll(nullptr, ZQ_HINT_ALL, nullptr);
    }
    theApp.Trace("CZQJobDoc::OnVersCompare DONE\n");
    return;
  }
  CZQJobInfo& s = *m_pSecondary;
  const std::optional<ZQCompareChoice> choice =
      m_pShell->RunCompare(ZQCompareOptions{s.m_bShowIdentical, s.m_bModified, s.m_bOnlySecondary, s.m_bOnlyPrimary});
  if (!choice || choice->job.jobID == ZQ_NO_JOB) return;
  SetSecondaryJob(choice->job.jobID, choice->job.versionNo);
  CZQJobInfo& second = *m_pSecondary;
  second.m_bShowIdentical = choice->options.same;
  second.m_bModified = choice->options.changed;
  second.m_bOnlySecondary = choice->options.added;
  second.m_bOnlyPrimary = choice->options.deleted;
  if (IsDifferencesMode()) {
    try {
      RefreshAll(nullptr, ZQ_HINT_ALL, nullptr);
    } catch (const CZQError& e) {
      // The two trees could not be built: back to the normal tree.
      e.ReportError();
      ClearSecondaryJob();
      RefreshAll(nullptr, ZQ_HINT_ALL, nullptr);
    }
  }
  theApp.Trace("CZQJobDoc::OnVersCompare DONE\n");
}
