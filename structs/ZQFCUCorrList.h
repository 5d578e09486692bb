// The shared part of the correlation lists: a bit matrix of the CPU's cause
// and effect, the output circuits taken in blocks of 8 or 32; each block
// holds one cell per input circuit, per status and, by panel family, per
// hazard position and per output zone, whose bits are the block's outputs.
// The number of blocks in use comes from the partition map of the same
// structure set (not owned; relinked after an archive load).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "structs/ZQStruct.h"

class CZQSCUPartitionMap;

class CZQFCUCorrList : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQFCUCorrList)

public:
  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  int GetMaxEntries() const override;

  // The units (entries) of one block; 0 for a layout the class does not serve.
  virtual int GetBlockUnits() const = 0;
  // The position of the hazard zone among the version's hazard zones in
  // ZoneNo order (read once), -1 when it is none of them.
  int GetHazardZoneIndex(int zoneNo);
  CZQSCUPartitionMap* GetPartitionMap() const { return m_pPartitionMap; }

  // The bit of output `opt` in cell `cell` of the output's block.
  bool GetCorr(int cell, int opt) const;

protected:
  CZQFCUCorrList() = default;
  CZQFCUCorrList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                 CZQSCUPartitionMap* partitionMap, int32_t firmwareVersion, uint8_t systemType);

  // The layout of a block: bytes of a cell (the bits in its first byte for
  // 2-byte cells), outputs per block, input cells (the first status cell).
  virtual int CellBytes() const = 0;
  virtual int OutputsPerBlock() const = 0;
  virtual int InputCells() const = 0;
  // The partition-map entry that counts what the blocks hold (output circuits).
  virtual uint8_t CountedKind() const;

  int Limit(int limitId) const;
  // The blocks that hold output circuits of the version (partition map).
  int BlocksInUse() const;
  // The blocks a build gives `counted` items of the counted kind: at least one.
  int BlocksFor(int counted) const;
  // ExtractData of a list read from a panel or an archive: the blocks it
  // holds, whole and at least those a build gives the version's `counted`
  // items. A block cut short or missing holds correlations no row can take
  // back, so CZQError ZQERR_PAST_END names the list and its entry count.
  // With `exact`, for a list whose build counts the same items, blocks past
  // those are refused as well: a build never sends them, and what they hold
  // would not come back.
  int RequireBlocks(int counted, bool exact = false) const;
  // ExtractData of a list read from a panel or an archive, after
  // RequireBlocks: a correlation in a cell `carried` says no row of the
  // version stands for, or with an output past `lastOutput`, would not come
  // back (the panel holds it, the version would send it no more), so
  // CZQError ZQERR_EXTRACT_INVALID_OFFSET names the list and the first such
  // cell.
  void RefuseUncarried(const std::function<bool(int cell)>& carried, int lastOutput) const;
  // Sets the bit of output `opt` in cell `cell`; refuses a place outside the image.
  void SetCorr(int cell, int opt);
  uint8_t* Cell(int block, int cell);
  const uint8_t* Cell(int block, int cell) const;

  // Adds a warning for every alarm input without a correlation; `skip`
  // tells whether another tie of the input (zone, hazard) counts.
  void CheckUncorrelatedInputs(bool (*skip)(CZQFCUCorrList&, int16_t cktNo), int code);
  // [IOCorrs] and [StatusCorrs] into the matrix.
  void BuildInputsAndStatuses();
  // [HazardOptCkts] of CorrType 3 and 4 into cells 1010 + p and 1016 + p.
  void BuildHazards();
  // The rows of [IOCorrs], [StatusCorrs] (and hazards) back from the matrix.
  void ExtractInputsAndStatuses(int highestInput, int highestOutput);
  void ExtractHazards(int highestOutput);
  // The C text of `count` cells from `first` of a block, `perLine` a line.
  void DumpCells(CZQDumpFile& dc, int block, int first, int count, int perLine) const;

  static constexpr int HAZARD3_CELL = 1010;
  static constexpr int HAZARD4_CELL = 1016;
  static constexpr int HAZARD_POSITIONS = 6;
  static constexpr int ZONE_CELL = 1022;

  CZQSCUPartitionMap* m_pPartitionMap = nullptr;
  int32_t m_nPartitionMapIndex = -1;
  std::vector<int16_t> m_HazardZones;
  bool m_bHazardZonesRead = false;
};

// The highest CktNo of a circuit table of the version, -1 when it is empty.
int ZQHighestCktNo(int16_t jobId, int16_t versionNo, const char* table);
