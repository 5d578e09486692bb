// The partial sends of the open job: one group of tables of a running panel,
// each followed by the configuration information. The caller holds the
// panel in configuration mode.
#include <memory>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "link/ZQJobTransfer.h"
#include "link/ZQLink.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQDSU640CktLabels.h"
#include "structs/ZQFCU900Corrs.h"
#include "structs/ZQSCUIptProcessInfo.h"
#include "structs/ZQSCUOptProcessInfo.h"
#include "structs/ZQSCUPartitionMap.h"

namespace {

constexpr int kUpdatingText = 2044;  // "Updating the configuration, please don't close the configurator"

// The open job's keys and the panel's firmware, with the job's product and
// system type.
struct CZQOpenJob {
  CZQOpenJob(CZQLink& link, IZQJobTransferSource& source)
      : job(theApp.GetJob().GetJobID()),
        version(theApp.GetJob().GetVersionNo()),
        firmware(link.GetVersNo()),
        system(source.GetSystemType(job, version)),
        product(source.GetProductType(job)) {}
  int16_t job;
  int16_t version;
  int32_t firmware;
  uint8_t system;
  uint16_t product;
};

// Builds and sends each structure to `cpu` (NO_CPU: each its own), with
// one step before and one after each; the list is deleted on every path.
void BuildAndSend(std::vector<std::unique_ptr<CZQStruct>>& list, CZQLink& link, int cpu, CZQDlgAbort& progress) {
  for (auto& s : list) {
    s->SetByteSwap(true);
    progress.Step();
    s->BuildData();
    s->SendData(link, cpu, nullptr);
    progress.Step();
  }
}

}  // namespace

void CZQJobTransfer::SendCorrelations(CZQLink& link, IZQJobTransferSource& source) {
  const CZQOpenJob j(link, source);
  CZQDlgAbort progress(false, false, link.GetHost() ? link.GetHost()->GetMainWindow() : nullptr);
  progress.Start(kUpdatingText, 0, 10, 2);
  std::vector<std::unique_ptr<CZQStruct>> list;
  auto map = std::make_unique<CZQSCUPartitionMap>(j.job, j.version, 2, j.firmware, j.system);
  auto corrs = std::make_unique<CZQFCU900Corrs>(j.job, j.version, 0, map.get(), j.firmware, j.system);
  list.push_back(std::move(map));
  list.push_back(std::move(corrs));
  BuildAndSend(list, link, 0, progress);
  SendConfigInfo(link, false, source);
}

void CZQJobTransfer::SendProcessTypes(CZQLink& link, IZQJobTransferSource& source) {
  const CZQOpenJob j(link, source);
  CZQDlgAbort progress(false, false, link.GetHost() ? link.GetHost()->GetMainWindow() : nullptr);
  progress.Start(kUpdatingText, 0, 10, 2);
  progress.Step();
  std::vector<std::unique_ptr<CZQStruct>> list;
  auto map = std::make_unique<CZQSCUPartitionMap>(j.job, j.version, 2, j.firmware, j.system);
  auto corrs = std::make_unique<CZQFCU900Corrs>(j.job, j.version, 0, map.get(), j.firmware, j.system);
  list.push_back(std::move(map));
  list.push_back(std::move(corrs));
  list.push_back(std::make_unique<CZQSCUIptProcessInfo>(j.job, j.version, j.product, j.firmware, j.system));
  list.push_back(std::make_unique<CZQSCUOptProcessInfo>(j.job, j.version, j.product, j.firmware, j.system));
  BuildAndSend(list, link, 0, progress);
  SendConfigInfo(link, false, source);
}

void CZQJobTransfer::SendTags(CZQLink& link, IZQJobTransferSource& source) {
  const CZQOpenJob j(link, source);
  CZQDlgAbort progress(false, false, link.GetHost() ? link.GetHost()->GetMainWindow() : nullptr);
  progress.Start(kUpdatingText, 0, 10, 1);
  progress.Step();
  std::vector<std::unique_ptr<CZQStruct>> list;
  auto inputs = std::make_unique<CZQDSU640IptCktInfo>(j.job, j.version, j.product, 0, j.firmware, j.system);
  auto outputs = std::make_unique<CZQDSU640OptCktInfo>(j.job, j.version, j.product, 0, j.firmware, j.system);
  auto zones = std::make_unique<CZQDSU900OptZnCktInfo>(j.job, j.version, j.product, 0, j.firmware, j.system);
  auto labels = std::make_unique<CZQDSU900CktLabels>(j.job, j.version, j.product, 0, j.system, inputs.get(),
                                                     outputs.get(), zones.get());
  list.push_back(std::move(inputs));
  list.push_back(std::move(outputs));
  list.push_back(std::move(zones));
  list.push_back(std::move(labels));
  BuildAndSend(list, link, CZQStruct::NO_CPU, progress);
  SendConfigInfo(link, false, source);
}
