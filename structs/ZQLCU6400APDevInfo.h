// The device table of an AP-protocol loop: one 9-byte entry per device
// address with the circuit word, the day and night sensitivity values of an
// input (or the device-parameter index of an output), the class A flag and
// the primary device address. Outputs name their entry of the CPU's
// device-parameter table.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQLCUDevInfo.h"

class CZQLCUDevCfgParam;

#pragma pack(push, 1)
struct LCU_DEVINFO_ENTRY_AP {
  uint8_t m_CktNo[2];
  uint8_t m_DaySens[2];
  uint8_t m_NightSens[2];
  uint8_t m_ClassA;
  uint8_t m_PrimDevAddr[2];
};
#pragma pack(pop)
static_assert(sizeof(LCU_DEVINFO_ENTRY_AP) == 9);

class CZQLCU6400APDevInfo : public CZQLCUDevInfo {
  ZQ_DECLARE_SERIAL(CZQLCU6400APDevInfo)

public:
  static constexpr CFG_ID LCU0_DEVINFO = 144;
  static constexpr int STORAGE_AP = 1024;

  CZQLCU6400APDevInfo() = default;
  CZQLCU6400APDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t loopIndex,
                      uint8_t loopNo, int32_t firmwareVersion, CZQLCUDevCfgParam* devParam);

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gLCUDevInfoAP"; }
  CFG_ID GetCfgID() const override { return static_cast<CFG_ID>(LCU0_DEVINFO + m_nLoopIndex); }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_EntriesAP); }
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return sizeof(LCU_DEVINFO_ENTRY_AP); }
  size_t GetImageCapacity() const override { return sizeof m_EntriesAP; }

  CZQLCUDevCfgParam* GetDevParam() const { return m_pDevParam; }
  uint16_t GetCircuitWord(int n) const { return GetWord(m_EntriesAP[n].m_CktNo); }
  bool HoldsNoCircuit() const override;
  void SetEntry(int n, uint16_t circuitWord, uint16_t day, uint16_t night, uint8_t classA, uint16_t primDevAddr);

private:
  CZQLCUDevCfgParam& DevParam() const;
  // The entry text of the C source, as the image holds the values.
  std::string EntryText(int n) const;

  LCU_DEVINFO_ENTRY_AP m_EntriesAP[STORAGE_AP] = {};
  CZQLCUDevCfgParam* m_pDevParam = nullptr;
  int32_t m_nDevParamIndex = -1;
};
