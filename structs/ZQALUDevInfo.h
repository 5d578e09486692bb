// The device table of an ALU loop: one 5-byte entry per device, entry n for
// device address n + 1, with the circuit word (circuit number in bits 0-14,
// output bit 15), the day and night sensitivity levels and an option byte
// (rate of rise or class A, by device type).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct ALU_DEVINFO_ENTRY {
  uint8_t m_CktNo[2];
  uint8_t m_DaySens;
  uint8_t m_NightSens;
  uint8_t m_Options;
};
#pragma pack(pop)
static_assert(sizeof(ALU_DEVINFO_ENTRY) == 5);

class CZQALUDevInfo : public CZQLoopStruct {
  ZQ_DECLARE_SERIAL(CZQALUDevInfo)

public:
  static constexpr CFG_ID ALU0_DEVINFO = 183;
  static constexpr int STORAGE = 126;
  static constexpr uint16_t NO_CIRCUIT = 0x7FFF;
  static constexpr uint16_t CIRCUIT_MASK = 0x7FFF;
  static constexpr uint16_t OUTPUT = 0x8000;

  CZQALUDevInfo() = default;
  CZQALUDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t systemType, uint8_t cpuNo,
                uint8_t loopIndex, uint8_t loopNo, int32_t firmwareVersion);

  std::string GetName() const override { return "gALUDevInfo"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(ALU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(ALU_DEVINFO_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  uint16_t GetCircuitWord(int n) const { return GetWord(m_Entries[n].m_CktNo); }
  const ALU_DEVINFO_ENTRY& GetEntry(int n) const { return m_Entries[n]; }

private:
  void SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night, uint8_t options);

  ALU_DEVINFO_ENTRY m_Entries[STORAGE] = {};
};
