// zqlink-probe: connects to a panel on a serial port, asks it for the layout
// of one configuration structure, prints the link status and the statistics,
// and disconnects.
//
//   zqlink-probe [--fast] [--trace FILE] PORT CFG_ID [NODE]
//
// --fast uses short time-outs (for a simulated panel); --trace writes the
// program's trace log to FILE. Exit status 0 on
// success; otherwise the error text goes to standard error and the status is 1
// (2 for a bad command line).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "link/ZQMsgData.h"
#include "link/ZQProtoHandler.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zqlink-probe [--fast] [--trace FILE] PORT CFG_ID [NODE]\n");
  return 2;
}

bool ParseNumber(const char* text, int max, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 0);
  if (!end || *end != '\0' || v < 0 || v > max) return false;
  value = static_cast<int>(v);
  return true;
}

ZQLinkTimeouts FastTimeouts() {
  ZQLinkTimeouts t;
  t.normal = {1000, 100, 1000};
  t.detectSettle = 100;
  t.cmdWait = t.cmdWaitLogging = 5000;
  t.startWait = t.startWaitModem = t.startWaitLogging = 10000;
  return t;
}

// The tool's work; returns its exit status.
int RunTool(int argc, char** argv) {
  int arg = 1;
  bool fast = false;
  for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "--fast") == 0) {
      fast = true;
    } else if (std::strcmp(argv[arg], "--trace") == 0 && arg + 1 < argc) {
      if (!theApp.OpenTraceFile(argv[++arg])) {
        std::fprintf(stderr, "cannot write %s\n", argv[arg]);
        return 2;
      }
    } else {
      return Usage();
    }
  }
  if (argc - arg < 2 || argc - arg > 3) return Usage();
  const std::string port = argv[arg];
  int cfgId = 0, node = 0;
  if (!ParseNumber(argv[arg + 1], 255, cfgId)) return Usage();
  if (argc - arg == 3 && !ParseNumber(argv[arg + 2], 255, node)) return Usage();

  CZQProtoHandler handler;
  if (fast) handler.SetTimeoutSets(FastTimeouts());
  try {
    handler.StartUp(port);
    std::printf("Link status: %d\n", handler.GetStatus());

    CZQMsgGetDataInfo query(static_cast<uint8_t>(node), static_cast<uint8_t>(cfgId));
    handler.SendCmd(LINKCMD_SEND_MSG, query);
    const CZQDataLayout layout = query.GetLayout();
    if (layout.cfgId != cfgId || layout.entrySize == 0) throw CZQError(102, std::to_string(cfgId), "");
    std::printf("CFG_ID %d on CPU %d: entry size %d, max entries %d, extra %d %d\n", cfgId, node,
                layout.entrySize, layout.maxEntries, layout.extra1, layout.extra2);
    std::printf("Link status: %d\n", handler.GetStatus());
    std::printf("%s", handler.GetStatisticsText().c_str());
    handler.Stop(true);
    return 0;
  } catch (const CZQError& e) {
    std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
    try {
      handler.Stop(true);
    } catch (const CZQError&) {
    }
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) { return ZQToolExitStatus(RunTool(argc, argv)); }
