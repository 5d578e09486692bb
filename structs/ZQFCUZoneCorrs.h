// The zone correlation list of the ZQ-6400-KR family: which input circuits
// and statuses activate which output zones, as a bit matrix in blocks of 32
// output zones with 4-byte cells (954 input cells, then 56 status cells).
// Every block takes 1277 cells, in the build, the count, the C text and the
// extraction alike.
#pragma once

#include "structs/ZQFCUCorrList.h"

class CZQFCUZoneCorrs : public CZQFCUCorrList {
  ZQ_DECLARE_SERIAL(CZQFCUZoneCorrs)

public:
  static constexpr CFG_ID FCU_ZONE_CORRS = 124;
  static constexpr int BLOCK_UNITS = 1277;
  static constexpr int MAX_BLOCKS = 30;

  CZQFCUZoneCorrs() = default;
  CZQFCUZoneCorrs(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQSCUPartitionMap* partitionMap,
                  int32_t firmwareVersion, uint8_t systemType)
      : CZQFCUCorrList(jobId, versionNo, 5, cpuNo, partitionMap, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gFCUZnCorrs"; }
  CFG_ID GetCfgID() const override { return FCU_ZONE_CORRS; }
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
  uint8_t CountedKind() const override;

private:
  uint8_t m_Image[MAX_BLOCKS * BLOCK_UNITS * 4] = {};
};
