// The AP detectors' alarm increments for the 40 sensitivity levels, one
// table per listing variant (parameter type 0: ULI, others: ULC): per level
// an 8-bit increment and a 16-bit value for each of four device types.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct LCU_ALARM_INCREMENT_PAIR_AP {
  uint8_t m_Increment;
  uint8_t m_Value[2];
};
struct LCU_ALARM_INCREMENT_ENTRY_AP {
  LCU_ALARM_INCREMENT_PAIR_AP m_Pair[4];  // ion, photo, photo-heat, acclimate
};
#pragma pack(pop)
static_assert(sizeof(LCU_ALARM_INCREMENT_ENTRY_AP) == 12);

class CZQLCU6400APAlmInc : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQLCU6400APAlmInc)

public:
  static constexpr CFG_ID LCU_ALARM_INCREMENTS_ULI_AP = 118;
  static constexpr CFG_ID LCU_ALARM_INCREMENTS_ULC_AP = 119;
  static constexpr int LCU_MAX_INCREMENTS = 40;

  CZQLCU6400APAlmInc() = default;
  CZQLCU6400APAlmInc(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion, uint8_t systemType,
                     uint8_t paramType);

  std::string GetName() const override {
    return m_nParamType == 0 ? "gLCUAlarmIncrementULI_AP" : "gLCUAlarmIncrementULC_AP";
  }
  CFG_ID GetCfgID() const override {
    return m_nParamType == 0 ? LCU_ALARM_INCREMENTS_ULI_AP : LCU_ALARM_INCREMENTS_ULC_AP;
  }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return LCU_MAX_INCREMENTS; }
  // Every build gives each sensitivity level its entry.
  int GetLeastEntries() const override { return LCU_MAX_INCREMENTS; }
  int GetEntrySize() const override { return sizeof(LCU_ALARM_INCREMENT_ENTRY_AP); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  uint8_t GetParamType() const { return m_nParamType; }
  // The listing variant of a table loaded from an archive, whose record
  // does not hold it.
  void SetParamType(uint8_t paramType) { m_nParamType = paramType; }

private:
  LCU_ALARM_INCREMENT_ENTRY_AP m_Entries[LCU_MAX_INCREMENTS] = {};
  uint8_t m_nParamType = 0;
};
