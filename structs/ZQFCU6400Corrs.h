// The correlation list of the older ZQ-6400 panels (system types 3 to 5):
// blocks of 32 output circuits, 4-byte cells, with 954 input cells, 56
// status cells and 6 + 6 hazard cells (1022 cells a block). Only structure
// archives hold it. System type 3 uses the same 1022-cell blocks (its first
// 600 input cells used), so that build, count, dump and extraction agree.
#pragma once

#include "structs/ZQFCUCorrList.h"

class CZQFCU6400Corrs : public CZQFCUCorrList {
  ZQ_DECLARE_SERIAL(CZQFCU6400Corrs)

public:
  static constexpr CFG_ID FCU640_CORRS = 214;
  static constexpr int BLOCK_UNITS = 1022;
  static constexpr int MAX_BLOCKS = 30;

  CZQFCU6400Corrs() = default;
  CZQFCU6400Corrs(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQSCUPartitionMap* partitionMap,
                  int32_t firmwareVersion, uint8_t systemType)
      : CZQFCUCorrList(jobId, versionNo, 2, cpuNo, partitionMap, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gFCU6400Corrs"; }
  CFG_ID GetCfgID() const override { return FCU640_CORRS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override { return 4; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }
  int GetBlockUnits() const override;

protected:
  int CellBytes() const override { return 4; }
  int OutputsPerBlock() const override { return 32; }
  int InputCells() const override { return 954; }

private:
  uint8_t m_Image[MAX_BLOCKS * BLOCK_UNITS * 4] = {};
};
