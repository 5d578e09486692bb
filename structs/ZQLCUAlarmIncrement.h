// The CP detectors' alarm increments for the 40 sensitivity levels, one
// table per listing variant (parameter type 0: ULI, others: ULC), read from
// the reference levels with drift off.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct LCU_ALARM_INCREMENT_ENTRY {
  uint8_t m_Increment[5][2];  // words: 1551, 1251, photo, redaverar, laser
};
#pragma pack(pop)
static_assert(sizeof(LCU_ALARM_INCREMENT_ENTRY) == 10);

class CZQLCUAlarmIncrement : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQLCUAlarmIncrement)

public:
  static constexpr CFG_ID LCU_ALARM_INCREMENTS = 115;
  static constexpr CFG_ID LCU_ALARM_INCREMENTS_ULC = 120;
  static constexpr int LCU_MAX_INCREMENTS = 40;

  CZQLCUAlarmIncrement() = default;
  CZQLCUAlarmIncrement(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion,
                       uint8_t systemType, uint8_t paramType);

  std::string GetName() const override {
    return m_nParamType == 0 ? "gLCUAlarmIncrementULI_CP" : "gLCUAlarmIncrementULC_CP";
  }
  CFG_ID GetCfgID() const override { return m_nParamType == 0 ? LCU_ALARM_INCREMENTS : LCU_ALARM_INCREMENTS_ULC; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return LCU_MAX_INCREMENTS; }
  // Every build gives each sensitivity level its entry.
  int GetLeastEntries() const override { return LCU_MAX_INCREMENTS; }
  int GetEntrySize() const override { return sizeof(LCU_ALARM_INCREMENT_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  uint8_t GetParamType() const { return m_nParamType; }
  // The listing variant of a table loaded from an archive, whose record
  // does not hold it.
  void SetParamType(uint8_t paramType) { m_nParamType = paramType; }
  // Word `word` (0-4) of level `level` in the PC's order.
  uint16_t GetIncrement(int level, int word) const { return GetWord(m_Entries[level].m_Increment[word]); }
  // Whether all 40 levels hold what the reference levels of that parameter
  // type give. CZQError ZQERR_NO_VALID_DATA when the table is not valid, 201 when a level
  // has no row.
  bool MatchesParamType(uint8_t paramType) const;

private:
  LCU_ALARM_INCREMENT_ENTRY m_Entries[LCU_MAX_INCREMENTS] = {};
  uint8_t m_nParamType = 0;
};
