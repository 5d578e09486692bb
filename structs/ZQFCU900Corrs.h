// The correlation list of the ZQ-6400-KR family (product types 5 and 6,
// system types 6 and 7): blocks of 32 output circuits, 4-byte cells, with
// 954 input cells, 56 status cells, 6 + 6 hazard cells and 255 output-zone
// cells (1277 cells a block).
#pragma once

#include "structs/ZQFCUCorrList.h"

class CZQFCU900Corrs : public CZQFCUCorrList {
  ZQ_DECLARE_SERIAL(CZQFCU900Corrs)

public:
  static constexpr CFG_ID FCU640_CORRS = 214;
  static constexpr int BLOCK_UNITS = 1277;
  static constexpr int MAX_BLOCKS = 30;

  CZQFCU900Corrs() = default;
  CZQFCU900Corrs(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQSCUPartitionMap* partitionMap,
                 int32_t firmwareVersion, uint8_t systemType)
      : CZQFCUCorrList(jobId, versionNo, 5, cpuNo, partitionMap, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gFCU900Corrs"; }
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
  // An input correlated to an output zone without outputs: CZQError 239.
  void CheckEmptyOutputZones();
  // A panel's list: CZQError ZQERR_EXTRACT_INVALID_OFFSET naming the first
  // cell that holds a correlation the version has no row for (a circuit,
  // status or output zone past the version's highest, an output past its
  // outputs), or the count of a list that is no whole number of blocks.
  void CheckCarried(int highestIpt, int lastOpt, int highestZone) const;

  uint8_t m_Image[MAX_BLOCKS * BLOCK_UNITS * 4] = {};
};
