// Operations on whole job database files: export of one job version into a
// new file, backup, compaction, purge of old versions and restore from
// another file. None of them can lose a job: new files are written beside
// their target and renamed to it only when complete; the job database
// itself is changed in place, in transactions under the file's locks, so
// that another program on it keeps what it committed; a restore is one such
// change, and keeps a safety copy of the database until it has ended.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQInputFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQMaintUtil.h"
#include "database/maintenance/ZQSourceBrand.h"
#include "resources/ZQStringIds.h"
#include "platform/dao/DaoTransaction.h"

namespace {

bool FileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Shows an error of an operation that reports its own errors.
void Report(const CZQError& e) { e.ReportError(); }
void Report(const CDaoException& e) { ZQEngineError(e).ReportError(); }

}  // namespace

// Checks that a new database file written beside this one opens and holds a
// job database of this database's version before it may replace anything.
void CZQDatabase::CheckNewFile(const std::string& path) {
  CDaoDatabase check;
  check.Open(path, true);
  const int version = ZQCheckJobSource(check, "main");
  if (version != GetDbVersion()) throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
}

void CZQDatabase::ReplaceFileWith(const std::string& newFile) {
  const std::string path = GetPath();
  // Another program that holds the database's write lock is in the middle of
  // a change: the file is not replaced under it ("database is locked").
  if (GetDaoDatabase().CanAttach()) {
    GetDaoDatabase().Execute("BEGIN IMMEDIATE");
    GetDaoDatabase().Execute("ROLLBACK");
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0) chmod(newFile.c_str(), st.st_mode & 07777);
  Close();
  std::optional<CZQError> failure;
  try {
    MaintStep("replace.closed");
    ZQReplaceFile(newFile, path);
  } catch (const CZQError& e) {
    failure = e;
  }
  try {
    Open(path, false);
  } catch (const CDaoException& e) {
    if (!failure) failure = ZQEngineError(e);
  }
  // The views' record sets went with the close.
  if (theApp.GetDatabase() == this) theApp.UpdateAllViews(nullptr, 0, nullptr);
  if (failure) throw *failure;
}

bool CZQDatabase::ExportJob(int16_t jobID, int16_t versionNo, const std::string& targetPath) {
  if (!CheckRefDb(GetProgressParent())) return false;
  try {
    // The export never writes into a file that is there already.
    if (FileExists(targetPath)) throw CZQError::File(targetPath, std::strerror(EEXIST));
    CZQWorkDir work(targetPath);
    const std::string temp = work.File("export.mdb");
    ZQCopyNewFile(GetRefDbPath(), temp);
    MaintStep("export.copied");
    {
      CZQDatabase target;
      target.Open(temp, false);
      target.SetProgressParent(GetProgressParent());
      target.ImportTable("Jobs", GetPath(), ZQFormat("JobID = %i", jobID));
      target.ImportTable("JobVersions", GetPath(), ZQFormat("JobID = %i AND VersionNo = %i", jobID, versionNo));
      target.CopyJobData(jobID, versionNo, jobID, versionNo, this, true);
      MaintStep("export.imported");
      target.Close();
    }
    ZQSyncFile(temp);
    ZQRenameNew(temp, targetPath);
    return true;
  } catch (const CZQError& e) {
    Report(e);
  } catch (const CDaoException& e) {
    Report(e);
  }
  return false;
}

void CZQDatabase::Backup(const std::string& targetPath) {
  CZQDlgAbort progress(false, false, GetProgressParent());
  progress.Start(155, 0, 100, 1);
  progress.SetPos(20);
  if (FileExists(targetPath))
    throw CZQError::Database(kDaoErrDatabaseExists, kDaoSrcDatabase, "Database '" + targetPath + "' already exists");
  CZQWorkDir work(targetPath);
  const std::string temp = work.File("backup.mdb");
  try {
    CopyTo(temp, true);
  } catch (const CDaoException& e) {
    throw ZQEngineError(e);
  }
  ZQSyncFile(temp);
  MaintStep("backup.copied");
  ZQRenameNew(temp, targetPath);
  progress.SetPos(100);
}

namespace {

// Compacts the job database in place. The engine rebuilds the file inside a
// transaction of its own under the file's locks: another program's lock is
// waited for as for any write, what another program committed stays (no
// file is put in place of the one it has open), and a failure leaves the
// file as it was. The rebuild may give rows new row ids: the record sets go
// with a close and open of the database, and the views read anew.
void CompactInPlace(CZQDatabase& db, const std::function<void(const char*)>& step) {
  const std::string path = db.GetPath();
  std::optional<CZQError> failure;
  bool rebuilt = false;
  try {
    step("compact.started");
    db.GetDaoDatabase().Execute("VACUUM");
    rebuilt = true;
    step("compact.compacted");
  } catch (const CZQError& e) {
    failure = e;
  } catch (const CDaoException& e) {
    failure = ZQEngineError(e);
  }
  if (rebuilt) {
    db.Close();
    try {
      step("compact.closed");
    } catch (const CZQError& e) {
      if (!failure) failure = e;
    }
    try {
      db.Open(path, false);
    } catch (const CDaoException& e) {
      if (!failure) failure = ZQEngineError(e);
    } catch (const CZQError& e) {
      if (!failure) failure = e;
    }
  }
  if (theApp.GetDatabase() == &db) theApp.UpdateAllViews(nullptr, 0, nullptr);
  if (failure) throw *failure;
}

// After a change that failed (the disk full as it was committed, say) the
// engine undoes it from its journal when the file is next opened: the
// database is closed and opened again, and the views read anew. A database
// that cannot be opened again is shown.
void ReopenAfterFailedChange(CZQDatabase& db) {
  const std::string path = db.GetPath();
  db.Close();
  try {
    db.Open(path, false);
  } catch (const CDaoException& e) {
    Report(e);
  } catch (const CZQError& e) {
    Report(e);
  }
  if (theApp.GetDatabase() == &db) theApp.UpdateAllViews(nullptr, 0, nullptr);
}

}  // namespace

void CZQDatabase::Compact() {
  CZQDlgAbort progress(false, false, GetProgressParent());
  progress.Start(230, 0, 100, 1);
  progress.SetPos(20);
  CompactInPlace(*this, [this](const char* step) { MaintStep(step); });
  progress.SetPos(100);
}

void CZQDatabase::PurgeOldVersions() {
  bool began = false;
  try {
    const int jobs = static_cast<int>(GetDaoDatabase().GetValue("SELECT count(*) FROM [Jobs]").AsInt());
    CZQDlgAbort progress(true, true, GetProgressParent());
    progress.Start(154, 0, jobs, 1);
    // One change of the database: the write lock is waited for at its
    // start, and a failure or Cancel leaves every version in place.
    CDaoTransaction trans(GetDaoDatabase());
    began = true;
    {
      CSetJobVersion versions(this);
      versions.m_strSort = "JobID, VersionNo DESC";
      bool first = true;
      int16_t lastJob = 0;
      if (versions.OpenFiltered()) {
        for (; !versions.IsEOF(); versions.MoveNext()) {
          const int16_t job = static_cast<int16_t>(versions.GetFieldValue("JobID").AsInt());
          if (first || job != lastJob) {
            // The highest version of each job stays.
            first = false;
            lastJob = job;
            progress.Step(1);
            continue;
          }
          versions.DeleteJobVersion();
        }
      }
      versions.Close();
    }
    MaintStep("purge.deleted");
    trans.Commit();
  } catch (const CZQError& e) {
    Report(e);
    if (began) ReopenAfterFailedChange(*this);
    return;
  } catch (const CDaoException& e) {
    Report(e);
    if (began) ReopenAfterFailedChange(*this);
    return;
  }
  // The space the purged versions took. The purge stands when this fails;
  // only a database that could not be opened again is shown.
  try {
    CompactInPlace(*this, [this](const char* step) { MaintStep(step); });
  } catch (const CZQError& e) {
    theApp.Trace("CZQDatabase::PurgeOldVersions: not compacted: %s\n", e.GetInfo().c_str());
    if (!IsOpen()) Report(e);
  }
}

namespace {

struct SRestoreVersion {
  int16_t job;
  int16_t version;
  bool resetGUID;
};

// The versions of the source's jobs above 0, each job's highest version first.
std::vector<SRestoreVersion> ListSourceVersions(CZQDatabase& source) {
  std::vector<SRestoreVersion> list;
  CSetJobVersion versions(&source);
  versions.m_strFilter = "JobID > 0 ";
  versions.m_strSort = "JobID, VersionNo DESC";
  if (!versions.OpenFiltered()) return list;
  const bool hasGUID = source.GetDaoDatabase().GetTableMeta("main", "JobVersions")->Find("VersionGUID") != nullptr;
  for (; !versions.IsEOF(); versions.MoveNext()) {
    SRestoreVersion v{static_cast<int16_t>(versions.GetFieldValue("JobID").AsInt()),
                      static_cast<int16_t>(versions.GetFieldValue("VersionNo").AsInt()), false};
    if (hasGUID) {
      // A null GUID, in whichever form the source stored it, is stored here
      // in the form of this database.
      const std::string text = versions.GetFieldValue("VersionGUID").AsText();
      CZQGUID guid = CZQGUID::Null();
      v.resetGUID = !text.empty() && (CZQGUID::TryParse(text, true, guid) || CZQGUID::TryParse(text, false, guid) ||
                                      text == "{00000000-0000-0000-0000-000000000000}") &&
                    guid.IsNull();
    }
    list.push_back(v);
  }
  return list;
}

// "Job 3, Version 1" for the list of versions that could not be imported.
std::string VersionList(const std::vector<SRestoreVersion>& versions) {
  std::string text;
  for (const SRestoreVersion& v : versions) {
    if (!text.empty()) text += "\n";
    text += ZQFormat("Job %i, Version %i", v.job, v.version);
  }
  return text;
}

}  // namespace

bool CZQDatabase::Restore(const std::string& sourcePath) {
  std::optional<CZQWorkDir> work;
  std::string safetyCopy;
  // The wipe and every version of the source are one change of the
  // database: it ends with every job of the source or, when any version
  // cannot be imported, with the database exactly as it was.
  // The source stays attached until the change has ended: the engine
  // detaches no file inside a transaction.
  std::optional<CZQSourceAttachment> attachment;
  std::optional<CDaoTransactionOf<CZQConfigApp>> whole;
  std::vector<SRestoreVersion> failed;
  bool changing = false;  // from the start of the change on, a failure leaves the database as it was
  bool ok = false;
  try {
    {
      CZQDatabase source;
      // A FIFO, device or folder is refused with what it is, not as a
      // database of another version.
      if (::access(sourcePath.c_str(), F_OK) == 0) ZQCheckRegularFile(sourcePath);
      try {
        source.Open(sourcePath, true);
      } catch (const CDaoException& e) {
        theApp.Trace("CZQDatabase::Restore: %s\n", e.GetDescription().c_str());
        throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
      }
      if (!ZQIsSourceVersion(source.GetDbVersion())) throw CZQError(ZQERR_INCOMPATIBLE_DB_VERSION, "", "");
      ZQCheckJobSource(source.GetDaoDatabase(), "main");
      const std::vector<SRestoreVersion> versions = ListSourceVersions(source);
      if (versions.empty()) {
        theApp.MessageBoxId(ZQ_IDS_NO_JOBS);
        return false;
      }

      // The safety copy of the jobs about to be replaced, for the case that
      // the engine cannot undo the change.
      work.emplace(GetPath());
      safetyCopy = work->File("pre-restore.mdb");
      GetDaoDatabase().CopyTo(safetyCopy);
      ZQSyncFile(safetyCopy);
      MaintStep("restore.saved");

      // Restoring a database from itself reads the jobs from the safety copy.
      std::string importPath = sourcePath;
      if (ZQSameFile(sourcePath, GetPath())) {
        importPath = safetyCopy;
        source.Open(importPath, true);
      }
      attachment.emplace(GetDaoDatabase(), importPath);
      ZQCheckJobSource(GetDaoDatabase(), kZQSourceSchema);
      // Jobs of databases older than the brand column take the brand this
      // program runs with.
      const bool setBrand = !source.HasProductColumns();

      CZQDlgAbort progress(true, true, GetProgressParent());
      changing = true;
      whole.emplace(theApp);
      {
        CSetJob jobs(this);
        jobs.m_strFilter = "JobID > 0 ";
        int count = 0;
        if (jobs.OpenFiltered())
          for (; !jobs.IsEOF(); jobs.MoveNext()) ++count;
        progress.Start(194, 0, count, 1);
        if (count && jobs.OpenFiltered()) {
          for (; !jobs.IsEOF(); jobs.MoveNext()) {
            jobs.DeleteJob();
            progress.Step(1);
          }
        }
        jobs.Close();
      }
      MaintStep("restore.wiped");

      progress.Start(" ", 0, static_cast<int>(versions.size()), 1);
      int16_t lastJob = 0;
      bool haveLastJob = false;
      for (const SRestoreVersion& v : versions) {
        try {
          progress.CheckCancel();
          progress.SetText(ZQFormat(ZQLoadString(ZQ_IDS_IMPORTING_JOB).c_str(), v.job, v.version));
          {
            CDaoTransactionOf<CZQConfigApp> trans(theApp);
            if (!haveLastJob || v.job != lastJob) {
              ImportTable("Jobs", importPath, ZQFormat("JobID = %i", v.job));
              if (setBrand)
                GetDaoDatabase().Execute("UPDATE [Jobs] SET [Brand] = ?1 WHERE [JobID] = ?2",
                                         {CDaoVariant(ZQSourceJobBrand(source, 0)), CDaoVariant(v.job)});
            }
            ImportTable("JobVersions", importPath, ZQFormat("JobID = %i AND VersionNo = %i", v.job, v.version),
                        v.resetGUID);
            CopyJobData(v.job, v.version, v.job, v.version, &source, false);
            MaintStep("restore.version");
            trans.Commit();
          }
          lastJob = v.job;
          haveLastJob = true;
        } catch (const CZQError& e) {
          e.ReportError();
          failed.push_back(v);
          const std::string question = ZQFormat(ZQLoadString(ZQ_IDS_IMPORT_JOB_FAILED).c_str(), v.job, v.version);
          if (theApp.MessageBox(question, ZQ_MB_OKCANCEL, ZQ_IDS_IMPORT_JOB_FAILED) != ZQ_IDOK)
            throw CZQError(ZQERR_ABORTED, "", "");
        } catch (const CDaoException& e) {
          // The engine's own failure (a transaction it could not begin or
          // end) is a failed version too.
          ZQEngineError(e).ReportError();
          failed.push_back(v);
          const std::string question = ZQFormat(ZQLoadString(ZQ_IDS_IMPORT_JOB_FAILED).c_str(), v.job, v.version);
          if (theApp.MessageBox(question, ZQ_MB_OKCANCEL, ZQ_IDS_IMPORT_JOB_FAILED) != ZQ_IDOK)
            throw CZQError(ZQERR_ABORTED, "", "");
        }
        progress.Step(1);
      }
      if (failed.empty()) {
        MaintStep("restore.imported");
        whole->Commit();
        whole.reset();
        ok = true;
      }
    }
  } catch (const CZQError& e) {
    Report(e);
  } catch (const CDaoException& e) {
    theApp.MessageBox(e.GetDescription(), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  }
  if (ok || !changing) {
    attachment.reset();
    return ok;
  }
  // Bring back the jobs as they were before the restore.
  bool undone = !whole;  // a change that could not begin changed nothing
  if (whole) {
    try {
      whole->Rollback();
      undone = true;
    } catch (const CDaoException& e) {
      theApp.Trace("CZQDatabase::Restore: rollback failed: %s\n", e.GetDescription().c_str());
    }
    whole.reset();
  }
  attachment.reset();
  if (!undone) {
    try {
      ReplaceFileWith(safetyCopy);
      undone = true;
    } catch (const CZQError& e) {
      Report(e);
    } catch (const CDaoException& e) {
      Report(e);
    }
  }
  std::string text = "The database was not restored.";
  if (!failed.empty()) text += " These versions could not be imported:\n\n" + VersionList(failed);
  if (undone) {
    text += "\n\nThe database holds the jobs it held before the restore.";
  } else {
    // The safety copy stays where the user can find it.
    work->Keep();
    theApp.Trace("CZQDatabase::Restore: the jobs before the restore are kept in %s\n", safetyCopy.c_str());
    text += "\n\nThe jobs the database held before the restore are kept in \"" + safetyCopy + "\".";
  }
  theApp.MessageBox(text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  return false;
}
