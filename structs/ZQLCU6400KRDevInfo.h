// The device table of a KR-protocol loop: one 13-byte entry per device
// address with the circuit word, two fixed words, the day and night
// parameters (an input's advanced property by its position in the CPU's
// device-parameter table, an output's parameter entry), the class A flag and
// a closing fixed word.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQLCUDevInfo.h"

class CZQLCUDevCfgParam;

#pragma pack(push, 1)
struct LCU_DEVINFO_ENTRY_KR {
  uint8_t m_CktNo[2];
  uint8_t m_One[2];
  uint8_t m_Zero[2];
  uint8_t m_DayParam[2];
  uint8_t m_NightParam[2];
  uint8_t m_ClassA;
  uint8_t m_Last[2];
};
#pragma pack(pop)
static_assert(sizeof(LCU_DEVINFO_ENTRY_KR) == 13);

class CZQLCU6400KRDevInfo : public CZQLCUDevInfo {
  ZQ_DECLARE_SERIAL(CZQLCU6400KRDevInfo)

public:
  static constexpr CFG_ID LCU0_DEVINFO = 144;
  // The table holds 240 entries, one less than the product's limit: no
  // more are built, read from the panel or loaded.
  static constexpr int STORAGE_KR = 240;

  CZQLCU6400KRDevInfo() = default;
  CZQLCU6400KRDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t loopIndex,
                      uint8_t loopNo, int32_t firmwareVersion, CZQLCUDevCfgParam* devParam);

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gLCUDevInfoKR"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(LCU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_EntriesKR); }
  int GetMaxEntries() const override { return GetDeviceLimit(STORAGE_KR); }
  int GetEntrySize() const override { return sizeof(LCU_DEVINFO_ENTRY_KR); }
  size_t GetImageCapacity() const override { return sizeof m_EntriesKR; }

  CZQLCUDevCfgParam* GetDevParam() const { return m_pDevParam; }
  uint16_t GetCircuitWord(int n) const { return GetWord(m_EntriesKR[n].m_CktNo); }
  bool HoldsNoCircuit() const override;
  void SetEntry(int n, uint16_t circuitWord, uint16_t one, uint16_t zero, uint16_t day, uint16_t night,
                uint8_t classA, uint16_t last);

private:
  CZQLCUDevCfgParam& DevParam() const;

  LCU_DEVINFO_ENTRY_KR m_EntriesKR[STORAGE_KR] = {};
  CZQLCUDevCfgParam* m_pDevParam = nullptr;
  int32_t m_nDevParamIndex = -1;
};
