// The zero-point and fire-point maintenance and fault levels of the four
// Hochiki sensor types, from the reference parameters of the version's
// device parameter type.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct HLU_MAINT_FAULT_LEVEL {
  uint8_t m_Level[16];  // zero point: normal, maintenance low, high, fault (min, max); then fire point
};
#pragma pack(pop)
static_assert(sizeof(HLU_MAINT_FAULT_LEVEL) == 16);

class CZQHLUMaintFaultLevel : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQHLUMaintFaultLevel)

public:
  static constexpr CFG_ID LCU_DEVPARAM = 75;
  static constexpr int MAX_SENSOR_TYPE = 4;

  CZQHLUMaintFaultLevel() = default;
  CZQHLUMaintFaultLevel(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gHLUMaintFaultLevel"; }
  CFG_ID GetCfgID() const override { return LCU_DEVPARAM; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_SENSOR_TYPE; }
  int GetEntrySize() const override { return sizeof(HLU_MAINT_FAULT_LEVEL); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  const HLU_MAINT_FAULT_LEVEL& GetEntry(int sensorType) const { return m_Entries[sensorType]; }

private:
  HLU_MAINT_FAULT_LEVEL m_Entries[MAX_SENSOR_TYPE] = {};
};
