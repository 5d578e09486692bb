// The correlation list of the ZQ-640 (product type 1, system types 0 to 2):
// blocks of 8 output circuits, 1-byte cells: 60, 126 or 378 input cells, 56
// status cells and 6 spare cells. Only structure archives hold it.
#pragma once

#include "structs/ZQFCUCorrList.h"

class CZQFCU640Corrs : public CZQFCUCorrList {
  ZQ_DECLARE_SERIAL(CZQFCU640Corrs)

public:
  static constexpr CFG_ID FCU640_CORRS = 214;
  static constexpr int IMAGE_BYTES = 21120;

  CZQFCU640Corrs() = default;
  CZQFCU640Corrs(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQSCUPartitionMap* partitionMap,
                 int32_t firmwareVersion, uint8_t systemType)
      : CZQFCUCorrList(jobId, versionNo, 1, cpuNo, partitionMap, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gFCU640Corrs"; }
  CFG_ID GetCfgID() const override { return FCU640_CORRS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }
  int GetBlockUnits() const override;

protected:
  int CellBytes() const override { return 1; }
  int OutputsPerBlock() const override { return 8; }
  int InputCells() const override;

private:
  uint8_t m_Image[IMAGE_BYTES] = {};
};
