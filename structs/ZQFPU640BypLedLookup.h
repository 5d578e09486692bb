// The bypass LED lookup of the ZQ-640 main panel: per bypass group (by its
// position in group-number order) the LED indexes of its bypass zone LED
// pair; 0xFFFF when the group has none.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

struct FPU_BYP_LED_LOOKUP_ENTRY_640 {
  uint8_t Led1[2];
  uint8_t Led2[2];
};
static_assert(sizeof(FPU_BYP_LED_LOOKUP_ENTRY_640) == 4);

class CZQFPU640BypLedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPU640BypLedLookup)

public:
  static constexpr CFG_ID FPU640_BYP_LED_LKUP = 216;
  static constexpr int MAX_ENTRIES = 65;
  static constexpr uint16_t NO_LED = 0xFFFF;

  CZQFPU640BypLedLookup() { Preset(); }
  CZQFPU640BypLedLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
    Preset();
  }

  std::string GetName() const override { return "gFPU640BypLedLookup"; }
  CFG_ID GetCfgID() const override { return FPU640_BYP_LED_LKUP; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  // A record of no firmware version is none the set makes.
  bool HasImage() const override { return m_nFirmwareVersion != NO_FIRMWARE; }
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(FPU_BYP_LED_LOOKUP_ENTRY_640); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Stores the LED pair of the bypass group at `position`.
  void SetBypassLeds(int position, uint16_t led1, uint16_t led2);
  // Makes the two LED groups of the pair at `position` (LED types 94 and 95)
  // in the job version and gives them with the pair's LED indexes.
  void GetBypassEntry(int position, int16_t& grpA, uint16_t& ledA, int16_t& grpB, uint16_t& ledB) const;
  uint16_t GetFirstLed(int position) const;
  uint16_t GetSecondLed(int position) const;

private:
  void Preset();

  FPU_BYP_LED_LOOKUP_ENTRY_640 m_Entries[MAX_ENTRIES] = {};
};
