#include "app/batch/ZQBatchBuild.h"


#include <cstdio>
#include <filesystem>
#include <string>

#include "app/model/ZQJobDbCheck.h"
#include "core/ZQAppServices.h"
#include "core/ZQCommandLine.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/dao/DaoException.h"

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The five preference tests of start-up, in order; the name of the first
// that fails, empty when all pass.
std::string FailedPreference(const std::string& dbFile) {
  CZQProfile& profile = theApp.GetProfile();
  if (profile.GetString("User", "UserName").empty()) return "User/UserName";
  if (profile.GetString("Database", "DbPath").empty() || ZQCheckJobDbFile(dbFile) != ZQJobDbFault::None)
    return "Database/DbPath";
  for (const char* folder : {"BackupPath", "JobFilePath", "BuildFilePath"})
    if (!IsFolder(profile.GetString("Folders", folder))) return std::string("Folders/") + folder;
  return std::string();
}

// Keeps the database set on the application while it is open.
class CBatchDatabase {
public:
  CBatchDatabase() { theApp.SetDatabase(&m_db); }
  ~CBatchDatabase() {
    theApp.SetDatabase(nullptr);
    try {
      m_db.Close();
    } catch (...) {
    }
  }
  CBatchDatabase(const CBatchDatabase&) = delete;
  CBatchDatabase& operator=(const CBatchDatabase&) = delete;
  CZQDatabase& Db() { return m_db; }

private:
  CZQDatabase m_db;
};

// Progress windows show on the console while it exists.
class CConsoleProgressScope {
public:
  CConsoleProgressScope() : m_previous(theApp.GetWindowFactory()) { theApp.SetWindowFactory(&m_factory); }
  ~CConsoleProgressScope() { theApp.SetWindowFactory(m_previous); }
  CConsoleProgressScope(const CConsoleProgressScope&) = delete;
  CConsoleProgressScope& operator=(const CConsoleProgressScope&) = delete;

private:
  CZQConsoleWindowFactory m_factory{stdout};
  IZQWindowFactory* m_previous;
};

constexpr const char* kBuildUsage =
    "Usage: ZQConfig /b JOBID,VERSIONNO\n"
    "Builds the C-source file of one job version into the job build folder.";

// The build of one version ("/b" after start-up).
int BuildJob(const ZQCommandLine& cl) {
  theApp.Trace("CZQConfigApp::BuildJob %s\n", cl.text.c_str());
  const std::string arg = cl.build.value_or(std::string());
  const std::string jobText = Trim(ZQGetField(arg, 0, ','));
  const std::string versionText = Trim(ZQGetField(arg, 1, ','));
  if (jobText.empty() || versionText.empty()) {
    theApp.MessageBox(ZQFormat("\"%s\" names no job version.\n\n%s", arg.c_str(), kBuildUsage), ZQ_MB_OK, -1);
    return ZQ_BATCH_FAILED;
  }
  const auto jobID = static_cast<int16_t>(ZQLeadingInt(jobText));
  const auto versionNo = static_cast<int16_t>(ZQLeadingInt(versionText));
  {
    CSetOptions options;
    if (!options.OpenVersion(jobID, versionNo)) {
      theApp.MessageBox(ZQFormat("Job %d, Version %d is not in the job database.", jobID, versionNo), ZQ_MB_OK, -1);
      return ZQ_BATCH_FAILED;
    }
  }
  theApp.Trace("CZQConfigApp::BuildJob job:%i version:%i\n", jobID, versionNo);
  // The version is the open job while it is built, as in the window's Build Job.
  CZQJobInfo info(jobID, versionNo);
  CZQJobInfoContext context(info);
  theApp.SetJobContext(&context);
  // The progress of the build on standard output, the warnings on standard error.
  CConsoleProgressScope progress;
  CZQJobData data;
  CZQConsoleWarningsPrompt warnings(stderr);
  data.SetWarningsPrompt(&warnings);
  const bool built = data.ValidateLatest(jobID, versionNo, true, false);
  theApp.SetJobContext(nullptr);
  return built ? ZQ_BATCH_OK : ZQ_BATCH_FAILED;
}

// Start-up without a window, then the build.
int RunBatchBuild(const ZQCommandLine& cl) {
  theApp.SetProfileKey(cl.versionedProfile);
  if (theApp.GetProfile().GetInt("Test", "Trace") != 0) theApp.OpenTraceLog(true);

  CZQProfile& profile = theApp.GetProfile();
  const std::string dbFile = profile.GetString("Database", "DbPath") + "/" + kZQJobDbName;
  const std::string failed = FailedPreference(dbFile);
  if (!failed.empty()) {
    // A database that is set but cannot be used is told in words naming the
    // file, as the window's start-up tells it.
    if (!profile.GetString("Database", "DbPath").empty())
      if (const ZQJobDbFault fault = ZQCheckJobDbFile(dbFile); fault != ZQJobDbFault::None)
        std::fprintf(stderr, "%s\n", ZQJobDbFaultText(fault, dbFile).c_str());
    std::fprintf(stderr, "%s\n(%s: %s)\n", ZQLoadString(139).c_str(), profile.GetPath().c_str(), failed.c_str());
    return ZQ_BATCH_SETUP;
  }

  CBatchDatabase main;
  try {
    CDaoDateTime date;
    int revision = 0;
    int version = -1;
    const ZQJobDbFault fault = ZQOpenJobDb(main.Db(), dbFile, &version, &date, &revision);
    if (fault == ZQJobDbFault::None || fault == ZQJobDbFault::WrongVersion)
      theApp.Trace("****** ZQConfig database V%i.%i - %s\n", version, revision, date.Format().c_str());
    if (fault != ZQJobDbFault::None) {
      theApp.MessageBox(ZQJobDbFaultText(fault, dbFile, version), ZQ_MB_OK | ZQ_MB_ICONERROR,
                        fault == ZQJobDbFault::WrongVersion ? 204 : -1);
      return ZQ_BATCH_SETUP;
    }
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
    return ZQ_BATCH_SETUP;
  } catch (const CZQError& e) {
    e.ReportError();
    return ZQ_BATCH_SETUP;
  }
  theApp.ReadBrand(cl.brand);
  theApp.ReadProductMask(cl.mask);

  try {
    return BuildJob(cl);
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  return ZQ_BATCH_FAILED;
}

}  // namespace

int ZQRunBatchBuild(const ZQCommandLine& cl) {
  const int traps = theApp.GetAssertCount();
  const int status = RunBatchBuild(cl);
  // A failed assertion is an internal error: what was built cannot be trusted.
  if (status == ZQ_BATCH_OK && theApp.GetAssertCount() != traps) return ZQ_BATCH_FAILED;
  return status;
}
