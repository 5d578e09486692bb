// The correlation list of the ZQ-7000 (product type 0): blocks of 8 output
// circuits, 2-byte cells whose first byte holds the bits; the number of
// input and status cells follows the firmware version and system type. Only
// structure archives hold it. The first uncorrelated alarm input stops its
// build.
#pragma once

#include "structs/ZQFCUCorrList.h"

class CZQFCUCorrs : public CZQFCUCorrList {
  ZQ_DECLARE_SERIAL(CZQFCUCorrs)

public:
  static constexpr CFG_ID FCU_CORRS = 47;
  static constexpr int IMAGE_BYTES = 118256;

  CZQFCUCorrs() = default;
  CZQFCUCorrs(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
              CZQSCUPartitionMap* partitionMap, int32_t firmwareVersion, uint8_t systemType)
      : CZQFCUCorrList(jobId, versionNo, productType, cpuNo, partitionMap, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gFCUCorrs"; }
  CFG_ID GetCfgID() const override { return FCU_CORRS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }
  int GetBlockUnits() const override;

protected:
  int CellBytes() const override { return 2; }
  int OutputsPerBlock() const override { return 8; }
  int InputCells() const override;

private:
  // The input and status cells of the firmware and system type; false when
  // the layout is not served.
  bool GetLayout(int& inputs, int& statuses) const;
  // The first alarm input without a correlation: CZQError 234 or 238.
  void CheckAlarmInputs();
  int BlocksToSend() const;

  uint8_t m_Image[IMAGE_BYTES] = {};
};
