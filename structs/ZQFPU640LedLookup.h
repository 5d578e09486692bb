// The LED index table of the ZQ-640 main panel: one entry per LED, the
// built-in LEDs of the CPU's own display first, then the LEDs of
// [LedLookup] in LED-group order; each names its frame (FrameNo + 1, 0 for
// the own display) and its LED number. The bypass and group LED lookups
// name LEDs by their index here.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPU640GrpLedLookup;
class CZQFPU640BypLedLookup;
class CZQFPURAU640LedCkts;

struct FPU_LED_LOOKUP {
  uint8_t FrameNo;
  uint8_t LedNo;
};
static_assert(sizeof(FPU_LED_LOOKUP) == 2);

class CZQFPU640LedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPU640LedLookup)

public:
  static constexpr CFG_ID FPU_LED_LOOKUP_ID = 62;
  static constexpr int MAX_ENTRIES = 143;
  // The frame type of a panel CPU's own display.
  static constexpr uint8_t OWN_DISPLAY = 12;

  CZQFPU640LedLookup() = default;
  CZQFPU640LedLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                     int32_t firmwareVersion, uint8_t systemType, CZQFPU640GrpLedLookup* grpLeds,
                     CZQFPU640BypLedLookup* bypLeds, CZQFPURAU640LedCkts* ckts)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType),
        m_pGrpLeds(grpLeds),
        m_pBypLeds(bypLeds),
        m_pCkts(ckts) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFPULedLookup"; }
  CFG_ID GetCfgID() const override { return FPU_LED_LOOKUP_ID; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(FPU_LED_LOOKUP); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Fills the table with the CPU's LEDs and the bypass LED lookup with the
  // bypass zone LED pairs; run by the frame list's build.
  void BuildLeds();
  // Writes the group LEDs and the bypass LED pairs (their groups and LEDs) back; run by the frame
  // list's extraction.
  void ExtractLeds();

  FPU_LED_LOOKUP GetEntry(int i) const { return m_Entries[i]; }
  CZQFPU640GrpLedLookup* GetGrpLeds() const { return m_pGrpLeds; }
  CZQFPU640BypLedLookup* GetBypLeds() const { return m_pBypLeds; }
  CZQFPURAU640LedCkts* GetCkts() const { return m_pCkts; }

private:
  FPU_LED_LOOKUP m_Entries[MAX_ENTRIES] = {};
  CZQFPU640GrpLedLookup* m_pGrpLeds = nullptr;
  CZQFPU640BypLedLookup* m_pBypLeds = nullptr;
  CZQFPURAU640LedCkts* m_pCkts = nullptr;
  int32_t m_nGrpLedsIndex = -1;
  int32_t m_nBypLedsIndex = -1;
  int32_t m_nCktsIndex = -1;
};
