// The partial sends of the open job: one group of tables of a running panel,
// each followed by the configuration information. The caller holds the
// panel in configuration mode. Each table is made and built as Send Job's
// set makes and builds it, so that an update sends the bytes a send does.
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "link/ZQJobTransfer.h"
#include "link/ZQLink.h"

namespace {

constexpr int kUpdatingText = 2044;  // "Updating the configuration, please don't close the configurator"

// Builds the named tables of the open job for the panel's firmware, sends
// each to `cpu` (NO_CPU: each its own), and deletes them on every path.
// With a progress window, one step before and one after each.
void BuildAndSend(CZQLink& link, IZQJobTransferSource& source, const std::vector<std::string>& classNames, int cpu,
                  CZQDlgAbort* progress) {
  const IZQJobContext& job = theApp.GetJob();
  const int16_t jobId = job.GetJobID();
  const int16_t versionNo = job.GetVersionNo();
  try {
    source.BuildPart(jobId, versionNo, link.GetVersNo(), source.GetSystemType(jobId, versionNo), classNames);
    for (CZQStruct* s : source.GetStructList()) {
      if (progress) progress->Step();
      s->SendData(link, cpu, nullptr);
      if (progress) progress->Step();
    }
  } catch (...) {
    source.DeleteStructs();
    throw;
  }
  source.DeleteStructs();
}

wxWindow* MainWindow(CZQLink& link) { return link.GetHost() ? link.GetHost()->GetMainWindow() : nullptr; }

}  // namespace

void CZQJobTransfer::SendCorrelations(CZQLink& link, IZQJobTransferSource& source) {
  CZQDlgAbort progress(false, false, MainWindow(link));
  progress.Start(kUpdatingText, 0, 10, 2);
  BuildAndSend(link, source, {"CZQSCUPartitionMap", "CZQFCU900Corrs"}, 0, &progress);
  SendConfigInfo(link, false, source);
}

void CZQJobTransfer::SendProcessTypes(CZQLink& link, IZQJobTransferSource& source) {
  CZQDlgAbort progress(false, false, MainWindow(link));
  progress.Start(kUpdatingText, 0, 10, 2);
  progress.Step();
  BuildAndSend(link, source,
               {"CZQSCUPartitionMap", "CZQFCU900Corrs", "CZQSCU640IptProcessInfo", "CZQSCU640OptProcessInfo"}, 0,
               &progress);
  SendConfigInfo(link, false, source);
}

void CZQJobTransfer::SendTags(CZQLink& link, IZQJobTransferSource& source) {
  CZQDlgAbort progress(false, false, MainWindow(link));
  progress.Start(kUpdatingText, 0, 10, 1);
  progress.Step();
  BuildAndSend(link, source, {"CZQDSU640IptCktInfo", "CZQDSU640OptCktInfo", "CZQDSU900OptZnCktInfo", "CZQDSU900CktLabels"},
               CZQStruct::NO_CPU, &progress);
  SendConfigInfo(link, false, source);
}

void CZQJobTransfer::SendFeatureFlags(CZQLink& link, IZQJobTransferSource& source) {
  BuildAndSend(link, source, {"CZQSCU640FeatureFlags"}, CZQStruct::NO_CPU, nullptr);
  SendConfigInfo(link, false, source);
}
