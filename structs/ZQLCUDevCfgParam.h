// The AP loops' device-parameter table: the mode and threshold of each
// advanced device property of the job version, one property entry and one
// separator entry per property, closed by a final empty entry. AP and KR
// device entries name a property by its position in this table.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "structs/ZQStruct.h"

#pragma pack(push, 1)
struct LCU_AP_DEVPARAM_ENTRY {
  uint8_t m_Kind;       // property kind (mode); 0xFF: empty or separator
  uint8_t m_Reserved;   // 0
  uint8_t m_ParamType;  // 14: a threshold follows
  uint8_t m_Value;      // the threshold
};
#pragma pack(pop)
static_assert(sizeof(LCU_AP_DEVPARAM_ENTRY) == 4);

class CZQLCUDevCfgParam : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQLCUDevCfgParam)

public:
  static constexpr CFG_ID LCU_AP_DEVPARAM = 176;
  static constexpr int LCU_MAX_AP_DEVPARAM = 400;
  static constexpr uint16_t NO_ENTRY = 0xFFFF;
  static constexpr uint8_t PARAM_THRESHOLD = 14;

  CZQLCUDevCfgParam();
  CZQLCUDevCfgParam(int16_t jobId, int16_t versionNo, uint16_t productType);

  std::string GetName() const override { return "gLCUDevCfgParamTbl"; }
  CFG_ID GetCfgID() const override { return LCU_AP_DEVPARAM; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return LCU_MAX_AP_DEVPARAM; }
  int GetEntrySize() const override { return sizeof(LCU_AP_DEVPARAM_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // The position of the property entry of an [AdvProperties] Index, NO_ENTRY
  // when the table holds none.
  uint16_t GetPropertyPosition(uint16_t index) const;
  // The Index whose property entry stands at that position, NO_ENTRY when none.
  uint16_t FindPropertyIndex(uint16_t position) const;
  // The first output-group entry of an output address, NO_ENTRY when none.
  uint16_t GetOutputParamIndex(uint8_t loopNo, uint16_t address) const;
  void SetOutputParamIndex(uint8_t loopNo, uint16_t address, uint16_t entry);

  const LCU_AP_DEVPARAM_ENTRY& GetEntry(int n) const { return m_Entries[n]; }

private:
  static uint16_t OutputKey(uint8_t loopNo, uint16_t address) {
    return static_cast<uint16_t>((loopNo << 12) | (address & 0xFFF));
  }
  void Clear();

  LCU_AP_DEVPARAM_ENTRY m_Entries[LCU_MAX_AP_DEVPARAM];
  // Lookups of the built or extracted table; neither is part of the image
  // or of the archive record.
  std::map<uint16_t, uint16_t> m_PropertyMap;
  std::map<uint16_t, uint16_t> m_OutputMap;
};
