// The frame list of the ZQ-640 main panel: the frame type of the CPU's own
// display (always 12) and of its display frames 0 and 1; 0xFF = no frame.
// Its build drives the LED lookup's build, its extraction the LED lookup's.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPU640LedLookup;

class CZQFPU640ConfigFrameList : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPU640ConfigFrameList)

public:
  static constexpr CFG_ID FPU_CONFIG_FRAMES = 59;
  static constexpr int MAX_FRAMES = 3;
  static constexpr uint8_t NO_FRAME = 0xFF;

  CZQFPU640ConfigFrameList() = default;
  CZQFPU640ConfigFrameList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                           CZQFPU640LedLookup* leds, int32_t firmwareVersion)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, NO_SYSTEM), m_pLeds(leds) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFPUConfigFrameList"; }
  CFG_ID GetCfgID() const override { return FPU_CONFIG_FRAMES; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Frames; }
  int GetMaxEntries() const override { return MAX_FRAMES; }
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Frames; }

  uint8_t GetFrameType(int i) const { return m_Frames[i]; }
  CZQFPU640LedLookup* GetLeds() const { return m_pLeds; }

private:
  uint8_t m_Frames[MAX_FRAMES] = {NO_FRAME, NO_FRAME, NO_FRAME};
  CZQFPU640LedLookup* m_pLeds = nullptr;
  int32_t m_nLedsIndex = -1;
};
