// A test driver of job archives (not installed):
//   zqjob-archive --db FILE export JOB VERSION OUT   writes the job archive of the version
//   zqjob-archive --db FILE import IN                imports it into a new version and
//                                                    prints "JOB VERSION" last, and what
//                                                    it left out on standard error
// Exit 0 on success; the error text on standard error and 1 otherwise; 3
// after an assertion trap, whatever came of the command.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQWarningsList.h"
#include "platform/dao/DaoException.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zqjob-archive --db FILE export JOB VERSION OUT\n"
               "       zqjob-archive --db FILE import IN\n");
  return 2;
}

int Run(int argc, char** argv) {
  if (argc < 4 || std::string(argv[1]) != "--db") return Usage();
  const std::string command = argv[3];
  if (!((command == "export" && argc == 7) || (command == "import" && argc == 5))) return Usage();

  CZQDatabase db;
  db.Open(argv[2]);
  theApp.SetDatabase(&db);
  CZQJobData data;
  CZQConsoleWarningsPrompt warnings(stderr);
  data.SetWarningsPrompt(&warnings);
  int status = 0;
  if (command == "export") {
    const auto job = static_cast<int16_t>(std::atoi(argv[4]));
    const auto version = static_cast<int16_t>(std::atoi(argv[5]));
    // Export works on the open job.
    CZQJobInfo info(job, version);
    CZQJobInfoContext context(info);
    theApp.SetJobContext(&context);
    if (!ZQExportJobArchiveFile(data, job, version, argv[6])) {
      std::fprintf(stderr, "The export was stopped at the validation messages.\n");
      status = 1;
    }
    theApp.SetJobContext(nullptr);
  } else {
    ZQJobArchiveImport options;
    options.comments = "Imported by zqjob-archive";
    options.changedBy = "zqjob-archive";
    const ZQJobArchiveResult r = ZQImportJobArchiveFile(data, argv[4], options);
    if (!r.imported) {
      std::fprintf(stderr, "The archive holds no job version.\n");
      status = 1;
    } else {
      for (const std::string& warning : r.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
      std::printf("%d %d\n", r.jobID, r.versionNo);
    }
  }
  theApp.SetDatabase(nullptr);
  db.Close();
  return status;
}

int RunCaught(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const CDaoException& e) {
    std::fprintf(stderr, "%s\n", CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).GetErrorMessage().c_str());
  } catch (const CZQError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.GetCode(), e.GetErrorMessage().c_str());
  }
  theApp.SetDatabase(nullptr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = RunCaught(argc, argv);
  if (theApp.GetAssertCount() > 0)
    std::fprintf(stderr, "%d assertion trap(s) during the run.\n", theApp.GetAssertCount());
  return ZQToolExitStatus(status);
}
