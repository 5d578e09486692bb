// The job data as Send Job and Get Job see it: the structure set of
// CZQJobData with the job's model and hazard checks against the connected
// panel, and the panel's model written into a received version.
#pragma once

#include "link/ZQJobTransfer.h"

class CZQJobData;
class CZQSCUHWInfo;

class CZQJobDataTransfer : public IZQJobTransferSource {
public:
  explicit CZQJobDataTransfer(CZQJobData& data) : m_data(data) {}

  uint16_t GetProductType(int16_t jobId) override;
  uint8_t GetSystemType(int16_t jobId, int16_t versionNo) override;
  // The panel's model (from its product, system type, the brand in use and
  // its hardware) must be the job's; a job with hazard zones needs a panel
  // with hazard support (CZQError 228 naming both models).
  void CheckJob(int16_t jobId, int16_t versionNo, CZQLink& link, uint8_t systemType) override;
  // Builds with byte swapping; a validation message refuses the send.
  // With Test/DumpSend set the built set's C-source file follows.
  void BuildStructs(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType) override;
  // A product without a structure set is refused (1411) before anything is
  // received.
  void MakeStructs(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmware, uint8_t systemType,
                   bool forDisplay, const CZQSCUCPUTypes& cpuTypes, const CZQSCULoopInfo& loopInfo,
                   const CZQSCUHWInfo& hardware) override;
  void BuildPart(int16_t jobId, int16_t versionNo, int32_t firmware, uint8_t systemType,
                 const std::vector<std::string>& classNames) override;
  CZQSCUCPUTypes& GetCPUTypes() override;
  CZQStruct& GetLoopInfo() override;
  const CZQStructList& GetStructList() override;
  void DeleteStructs() override;
  void SetModel(int16_t jobId, int16_t versionNo, const CZQSCUHWInfo& hardware) override;
  // With Test/DumpGet set, the received set's C-source file as job 0,
  // version 0 (Test/DumpSend: the built set's as job 0, version 1).
  void OnReceived() override;

  // The [Tag] of a model's [SYSModels] row; none: empty.
  static std::string ModelTag(uint8_t model);
  // The panel's model from the hardware it reports, with the brand in use;
  // 255: none fits.
  static uint8_t PanelModel(int productType, int systemType, const CZQSCUHWInfo& hardware);

private:
  CZQJobData& m_data;
};
