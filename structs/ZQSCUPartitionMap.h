// The partition map of a panel: how its flat space of point numbers is
// divided among the kinds of circuit it knows. Each entry gives the first
// point number and the number of points of one kind (two 16-bit words);
// most of the map is a fixed table of the product, system type and
// firmware, the job fills in the counts of its circuits, zones and groups.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUPartitionMap : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUPartitionMap)

public:
  static constexpr int MAX_CIRCUIT_TYPES = 60;
  static constexpr int ENTRY_SIZE = 4;
  // The entries of the kinds the job counts.
  static constexpr int INPUT_CIRCUITS = 32;
  static constexpr int OUTPUT_CIRCUITS = 33;
  static constexpr int OUTPUT_ZONES = 48;
  static constexpr int HAZARD_ZONES = 52;
  static constexpr int BYPASS_GROUPS = 59;

  // One entry as the panel holds it; entries from 32 on in the table's byte order.
  struct SCU_PARTITION_ENTRY {
    uint16_t FirstPoint;
    uint16_t Points;
  };
  static_assert(sizeof(SCU_PARTITION_ENTRY) == ENTRY_SIZE);

  CZQSCUPartitionMap() = default;
  CZQSCUPartitionMap(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                     uint8_t systemType);

  std::string GetName() const override { return "gSCUPartitionMap"; }
  CFG_ID GetCfgID() const override { return 34; }
  void BuildData() override;
  // A received map is never written to the job.
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_entries); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_entries; }

  // The number of points of the kind `entry`; 0 without valid data.
  uint16_t GetTypeCount(uint8_t entry) const;
  // The first point number of the kind `entry`; 0 without valid data.
  uint16_t GetTypeStart(uint8_t entry) const;

private:
  SCU_PARTITION_ENTRY m_entries[MAX_CIRCUIT_TYPES] = {};
};
