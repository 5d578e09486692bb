// A test driver of Send Job and Get Job against a panel on a serial port
// (not installed):
//   zqlink-job [options] --db FILE PORT send JOB VERSION   sends the version
//   zqlink-job [options] --db FILE PORT get                 receives the panel's job into a new
//                                                           version (a new job when the panel's
//                                                           GUIDs match none); prints "JOB VERSION" last
// Options: --fast (short time-outs, for a simulated panel), --trace FILE (the
// program's trace log), --products MASK (the enabled product types as bits;
// default: the Jobs/PAC setting, or product types 0 to 6 without one).
// Exit 0 on success; otherwise the error text on standard error and 1 (2 for
// a bad command line).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "link/ZQDbLinkHost.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobGet.h"
#include "link/ZQJobSend.h"
#include "link/ZQLink.h"
#include "platform/dao/DaoException.h"
#include "tests/support/ZQTestLinkTimeouts.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zqlink-job [--fast] [--trace FILE] [--products MASK] --db FILE PORT send JOB VERSION\n"
               "       zqlink-job [--fast] [--trace FILE] [--products MASK] --db FILE PORT get\n");
  return 2;
}

bool ParseNumber(const char* text, long min, long max, long& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 0);
  if (!end || end == text || *end != '\0' || v < min || v > max) return false;
  value = v;
  return true;
}

struct SArgs {
  bool fast = false;
  std::string db, port, command;
  std::string products;
  int16_t job = 0, version = 0;
};

bool Parse(int argc, char** argv, SArgs& a) {
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string opt = argv[i];
    if (opt == "--fast") {
      a.fast = true;
    } else if (opt == "--trace" && i + 1 < argc) {
      if (!theApp.OpenTraceFile(argv[++i])) return false;
    } else if (opt == "--products" && i + 1 < argc) {
      long mask = 0;
      if (!ParseNumber(argv[++i], 0, 0x7FFFFFFF, mask)) return false;
      a.products = std::to_string(mask);
    } else if (opt == "--db" && i + 1 < argc) {
      a.db = argv[++i];
    } else {
      return false;
    }
  }
  if (a.db.empty() || argc - i < 2) return false;
  a.port = argv[i];
  a.command = argv[i + 1];
  if (a.command == "get") return argc - i == 2;
  if (a.command != "send" || argc - i != 4) return false;
  long job = 0, version = 0;
  if (!ParseNumber(argv[i + 2], 0, 0x7FFF, job) || !ParseNumber(argv[i + 3], 0, 0x7FFF, version)) return false;
  a.job = static_cast<int16_t>(job);
  a.version = static_cast<int16_t>(version);
  return true;
}

// Connects, runs the command and disconnects; the link is left on every path.
int Run(const SArgs& a, CZQJobData& data) {
  CZQDbLinkHost host;
  CZQLink link;
  if (a.fast) {
    link.GetHandler().SetTimeoutSets(ZQTestLinkTimeouts());
    link.SetPauses(0, 0);
  }
  link.SetHost(&host);
  link.SetPortName(a.port);
  struct SLeave {
    CZQLink& link;
    ~SLeave() {
      try {
        link.SetLinkActive(false);
      } catch (const CZQError& e) {
        std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
      }
    }
  } leave{link};
  link.SetLinkActive(true);
  if (link.GetLinkStatus() == 0) throw CZQError(ZQERR_LINK_NOT_ACTIVE, "", "");

  if (a.command == "send") {
    // Send works on the open job.
    CZQJobInfo info(a.job, a.version);
    if (!info.IsValid()) throw CZQError(201, "[JobVersions]", "");
    CZQJobInfoContext context(info);
    theApp.SetJobContext(&context);
    struct SClear {
      ~SClear() { theApp.SetJobContext(nullptr); }
    } clear;
    ZQSendJob(data, link, info, info.m_setVersion.m_Status == 1);
    std::printf("Job %d, version %d sent.\n", a.job, a.version);
    return 0;
  }
  ZQGetJobOptions options;
  options.versionDescription = "Got by zqlink-job";
  options.changedBy = "zqlink-job";
  const ZQGetJobResult r = ZQGetJob(data, link, options);
  std::printf("%d %d\n", r.jobID, r.versionNo);
  return 0;
}

// The tool's work; returns its exit status.
int RunTool(int argc, char** argv) {
  SArgs args;
  if (!Parse(argc, argv, args)) return Usage();
  CZQDatabase db;
  try {
    db.Open(args.db);
    theApp.SetDatabase(&db);
    theApp.ReadBrand();
    theApp.ReadProductMask(args.products.empty() ? std::nullopt : std::optional<std::string>(args.products));
    if (args.products.empty() && theApp.GetProfile().GetInt("Jobs", "PAC", 0) == 0)
      theApp.ReadProductMask(std::string("127"));
    CZQJobData data;
    CZQConsoleWarningsPrompt warnings(stderr);
    data.SetWarningsPrompt(&warnings);
    const int status = Run(args, data);
    theApp.SetDatabase(nullptr);
    db.Close();
    return status;
  } catch (const CDaoException& e) {
    std::fprintf(stderr, "%s\n",
                 CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).GetErrorMessage().c_str());
  } catch (const CZQError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.GetCode(), e.GetErrorMessage().c_str());
  }
  theApp.SetDatabase(nullptr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) { return ZQToolExitStatus(RunTool(argc, argv)); }
