// The device table of a Hochiki loop: one 4-byte entry per device address
// 0 to 127 (address 0 is never used) with the circuit word (circuit number
// in bits 0-14, output bit 15) and the day and night sensitivities.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct HLU_DEVINFO_ENTRY {
  uint8_t m_CktNo[2];
  uint8_t m_DaySens;
  uint8_t m_NightSens;
};
#pragma pack(pop)
static_assert(sizeof(HLU_DEVINFO_ENTRY) == 4);

class CZQHLUDevInfo : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQHLUDevInfo)

public:
  static constexpr CFG_ID HLU0_DEVINFO = 144;
  static constexpr int HLU_MAX_DEVICES = 128;
  static constexpr uint16_t NO_CIRCUIT = 0x7FFF;
  static constexpr uint16_t CIRCUIT_MASK = 0x7FFF;
  static constexpr uint16_t OUTPUT = 0x8000;

  CZQHLUDevInfo() = default;
  CZQHLUDevInfo(int16_t jobId, int16_t versionNo, uint8_t cpuNo, uint8_t loopIndex, uint8_t loopNo);

  std::string GetName() const override { return "gHLUDevInfo"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(HLU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return HLU_MAX_DEVICES; }
  int GetEntrySize() const override { return sizeof(HLU_DEVINFO_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  uint16_t GetCircuitWord(int n) const { return GetWord(m_Entries[n].m_CktNo); }
  uint8_t GetDaySens(int n) const { return m_Entries[n].m_DaySens; }
  uint8_t GetNightSens(int n) const { return m_Entries[n].m_NightSens; }

private:
  void SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night);

  HLU_DEVINFO_ENTRY m_Entries[HLU_MAX_DEVICES] = {};
};
