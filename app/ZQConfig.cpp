// ZQConfig: configuration tool for the ZQ family of fire-alarm control panels.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch/ZQArchiveBuild.h"
#include "app/batch/ZQBatchBuild.h"
#include "core/ZQCommandLine.h"
#include "core/ZQConfigApp.h"
#ifdef ZQ_HAS_GUI
#include "app/wx/ZQGuiStart.h"
#endif
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "core/ZQTimeStamp.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "resources/ZQStringIds.h"

namespace fs = std::filesystem;

namespace {

// The folder of the shipped job databases: "data" beside the program or one
// folder up (the build's layout), else the build's own data folder.
std::string FindDataFolder() {
  std::vector<fs::path> candidates;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "data");
    candidates.push_back(exe.parent_path().parent_path() / "data");
    candidates.push_back(exe.parent_path().parent_path() / "share" / "zqconfig" / "data");  // installed
  }
  candidates.emplace_back(ZQ_BUILD_DATA_DIR);
  for (const fs::path& folder : candidates)
    if (fs::exists(folder / kZQJobDbName, ec)) return folder.string();
  return candidates.back().string();
}

// The folder of the job database (profile value Database/DbPath). The first
// start fills the default folder with the shipped files and names it there.
std::string PrepareDatabaseFolder() {
  CZQProfile& profile = theApp.GetProfile();
  std::string folder = profile.GetString("Database", "DbPath");
  const std::string defaultFolder = CZQDatabase::GetDefaultFolder();
  if (folder.empty() || fs::path(folder) == fs::path(defaultFolder)) {
    folder = defaultFolder;
    CZQDatabase::InstallDefault(FindDataFolder(), folder);
    if (profile.GetString("Database", "DbPath").empty()) profile.WriteString("Database", "DbPath", folder);
  }
  return folder;
}

// Keeps the application's database set while the database is open.
class CMainDatabase {
public:
  CMainDatabase() { theApp.SetDatabase(&m_db); }
  ~CMainDatabase() { theApp.SetDatabase(nullptr); }
  CZQDatabase& Db() { return m_db; }

private:
  CZQDatabase m_db;
};

void PrintJobs() {
  CSetJob jobs;
  jobs.m_strSort = "JobID";
  if (!jobs.OpenFiltered()) {
    std::printf("The job database holds no job.\n");
    return;
  }
  std::printf("Jobs:\n");
  for (; !jobs.IsEOF(); jobs.MoveNext()) {
    const int16_t job = jobs.GetJobID();
    // The product as the job's brand names it.
    const std::string productName = CSetSYSProdBrand::ProductName(jobs.GetProduct(), jobs.GetBrand());
    CSetJobVersion versions;
    int count = 0;
    int16_t latest = ZQ_NO_VERSION;
    if (versions.OpenVersion(job, ZQ_NO_VERSION, "VersionNo")) {
      for (; !versions.IsEOF(); versions.MoveNext(), ++count) latest = versions.m_VersionNo;
    }
    std::printf("  %-9s %-11s %2i version%s  %s\n", CZQJobInfo::FormatJobName(job, latest).c_str(),
                productName.c_str(), count, count == 1 ? " " : "s", jobs.GetDescription().c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // "/b" builds one job version without any window.
  const ZQCommandLine commandLine = ZQCommandLine::Parse(argc, argv);
  if (commandLine.build && !commandLine.preferences && !commandLine.archive) return ZQRunBatchBuild(commandLine);

  // "/r": the profile of this program version.
  theApp.SetProfileKey(commandLine.versionedProfile);
  if (theApp.GetProfile().GetInt("Test", "Trace") != 0) theApp.OpenTraceLog(true);
#ifdef ZQ_HAS_GUI
  // "/s" and the main window start the window system; "/a" and "/b" never do.
  if (const ZQGuiMode mode = ZQGuiModeOf(commandLine); mode != ZQGuiMode::None) {
    // The main window offers the jobs of the brand and products of the
    // profile, or of the "/n" and "/p" switches.
    if (mode == ZQGuiMode::MainWindow) {
      theApp.ReadBrand(commandLine.brand);
      theApp.ReadProductMask(commandLine.mask);
    }
    return ZQGuiMain(argc, argv, mode, FindDataFolder());
  }
#endif

  // "/a ARCHIVE,SCRIPT": build a firmware archive, then end (0 or 1).
  if (commandLine.archive && !commandLine.preferences) return ZQMakeArchiveFile(*commandLine.archive) ? 0 : 1;

  std::printf("%s V%i.%i.%i\n", theApp.GetTitle().c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR,
              ZQ_VERSION_BUILD);

  CMainDatabase main;
  try {
    const std::string path = PrepareDatabaseFolder() + "/" + kZQJobDbName;
    main.Db().Open(path);
    CDaoDateTime date;
    int revision = 0;
    const int version = main.Db().GetDbVersion(&date, &revision);
    if (version != ZQ_DB_VERSION) {
      theApp.MessageBox(ZQFormat(ZQLoadString(ZQ_IDS_DB_INCOMPATIBLE).c_str(), ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR,
                                 ZQ_VERSION_BUILD, ZQ_DB_VERSION, version),
                        ZQ_MB_OK | ZQ_MB_ICONERROR, ZQ_IDS_DB_INCOMPATIBLE);
      return 1;
    }
    std::printf("Job database %s: version %i revision %i of %s\n\n", path.c_str(), version, revision,
                date.Format().c_str());
    PrintJobs();

    // The job the program opens: the last one selected, else the last job of
    // an enabled product type, else job 4.
    const int last = theApp.GetProfile().GetInt("Jobs", "LastSelected", ZQ_NO_JOB);
    CZQJobInfo open(static_cast<int16_t>(last), ZQ_NO_VERSION);
    if (!open.IsValid()) open.SelectVersion(4, ZQ_NO_VERSION);
    if (open.IsValid())
      std::printf("\nOpen job: %s: %s\n", CZQJobInfo::FormatJobName(open.GetJobID(), open.GetVersionNo()).c_str(),
                  open.m_setJob.GetDescription().c_str());
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
    return 1;
  } catch (const CZQError& e) {
    e.ReportError();
    return 1;
  }

  std::printf("\nThe main window is not built yet. This build provides:\n"
              "  - the error messages, the string table, the trace log and the settings profile\n"
              "    (%s)\n"
              "  - the job database: version and reference checks, record sets, job selection,\n"
              "    product limits and the consistent delete and renumber of numbered rows\n"
              "  - GUIDs in the database's text form, e.g. %s\n"
              "  - panel time stamps (seconds since 1981-01-01 local time), now %s\n"
              "  - Windows-1252 panel text fields, string-table lists, CSV quoting, the firmware\n"
              "    file helpers, dump files and the progress-window contract\n"
              "  - job maintenance: create, copy, export, import, back up, compact, purge and\n"
              "    restore jobs, and the conversion of older job databases\n"
              "  - job archives (*.zq7Job): gzip entries behind an index and an MD5 digest\n"
              "  - the panel protocol on a serial port: framing, link layer, panel messages and\n"
              "    the link worker (tried out against the panel simulator of the tests)\n",
              theApp.GetProfile().GetPath().c_str(), CZQGUID().Format().c_str(), [] {
                CZQTimeStamp now;
                now.SetNow();
                return now.Format();
              }().c_str());
  (void)argc;
  (void)argv;
  return 0;
}
