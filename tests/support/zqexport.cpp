// Writes one job version of a job database as the Export Job command does:
//   zqexport --db FILE JOB VERSION FORMAT OUT
// FORMAT is xml1 (first XML dialect), xml2 (second XML dialect) or json
// (device simulator). Exit 0 on success; otherwise the error text on stderr
// and a non-zero status. A version without a VersionGUID is exported after
// the question is answered Yes on stderr.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "export/ZQExportJob.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/support/ZQToolArgs.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zqexport --db FILE JOB VERSION xml1|xml2|json OUT\n");
  return 2;
}

// The tool's work; returns its exit status.
int RunTool(int argc, char** argv) {
  if (argc != 7 || std::string(argv[1]) != "--db") return Usage();
  int16_t jobID = 0, versionNo = 0;
  EZQExportFormat format;
  if (!ZQParseToolKey(argv[3], jobID) || !ZQParseToolKey(argv[4], versionNo) || !ZQParseExportFormat(argv[5], format))
    return Usage();
  try {
    CZQDatabase db;
    db.Open(argv[2], true);
    theApp.SetDatabase(&db);
    {
      CZQJobInfo info(jobID, versionNo, &db);
      CZQJobInfoContext context(info);
      if (info.IsValid()) theApp.SetJobContext(&context);
      ZQExportJobVersion(jobID, versionNo, format, argv[6], &db);
      theApp.SetJobContext(nullptr);
    }
    theApp.SetDatabase(nullptr);
    db.Close();
  } catch (const CZQError& e) {
    theApp.SetJobContext(nullptr);
    theApp.SetDatabase(nullptr);
    std::fprintf(stderr, "zqexport: %s\n", e.GetErrorMessage().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zqexport: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return ZQToolExitStatus(RunTool(argc, argv)); }
