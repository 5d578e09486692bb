// The loop table of a panel: for every loop number the loop type, the CPU
// that drives the loop, the loop's index among the loops directly before it
// of the same type on the same CPU, and the type value of the loop type.
// 4-byte entries, FF FF FF FF for a loop number without a loop. The job data
// also reads it back to decide which per-loop tables to make.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCULoopInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCULoopInfo)

public:
  static constexpr int STORAGE_ENTRIES = 32;
  static constexpr int ENTRY_SIZE = 4;
  static constexpr uint8_t EMPTY = 0xFF;

  // One entry of the table as the panel holds it.
  struct SCU_LOOP_INFO_ENTRY {
    uint8_t LoopType;
    uint8_t CPUNo;
    uint8_t LoopIndex;
    uint8_t TypeValue;
  };
  static_assert(sizeof(SCU_LOOP_INFO_ENTRY) == ENTRY_SIZE);

  CZQSCULoopInfo();
  CZQSCULoopInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                 uint8_t systemType);

  std::string GetName() const override { return "gSCULoopInfo"; }
  CFG_ID GetCfgID() const override { return 43; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  // Whether the table exists: system type and firmware version must be
  // given, and from firmware V2.5 only system types 0 to 2 have it.
  bool HasImage() const override;
  // The product's MAX_LOOPS (never more than the table stores); 0 where the
  // table does not exist.
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_entries; }

  // Refuses a table read from an archive or a panel that no build makes:
  // CZQError 200 naming the first loop of a loop type without tables, a CPU
  // number outside 0 to 63, a loop index that does not count the loops
  // before it, or a loop at or past MAX_LOOPS.
  void CheckEntries() const;
  // The entry of a loop number, null outside the stored entries.
  const SCU_LOOP_INFO_ENTRY* GetEntry(int loopNo) const;

private:
  // Whether the product has the table: system type and firmware version
  // must be given, and from firmware V2.5 only system types 0 to 2 have it.
  bool HasTable() const;
  // The type value of a loop type (product limits 35 and 36).
  uint8_t TypeValue(uint8_t loopType) const;

  SCU_LOOP_INFO_ENTRY m_entries[STORAGE_ENTRIES];
};
