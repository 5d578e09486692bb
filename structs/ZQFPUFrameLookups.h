// The frame list, LED lookup and switch lookup of the product-type-0 main
// panel (unit "FPU"): the frame type of each of the CPU's frames 0 to 13,
// one entry per LED (frame and LED number) and one entry per switch (frame,
// switch number, flags, kind, value). The frame list's build walks the
// frames and fills both lookups; its extraction writes the frames back and
// has the lookups write their LEDs and switches.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPURAULedTagLookup;

struct FPU_LED_LOOKUP_ENTRY {
  uint8_t FrameNo;
  uint8_t LedNo;
};
static_assert(sizeof(FPU_LED_LOOKUP_ENTRY) == 2);

class CZQFPULedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPULedLookup)

public:
  static constexpr int MAX_ENTRIES = 450;
  static constexpr uint8_t NO_LED = 0xFF;

  CZQFPULedLookup() = default;
  CZQFPULedLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                  CZQFPURAULedTagLookup* tagLookup)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM), m_pTagLookup(tagLookup) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFPULedLookup"; }
  CFG_ID GetCfgID() const override { return 62; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(FPU_LED_LOOKUP_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Appends the LEDs of frame `frameNo` (LED numbers up to `maxLedNo`).
  void AddFrameLeds(uint8_t frameNo, int maxLedNo);
  // Writes the LEDs of frame `frameNo` back.
  void ExtractFrameLeds(uint8_t frameNo);

  FPU_LED_LOOKUP_ENTRY GetEntry(int i) const { return m_Entries[i]; }
  CZQFPURAULedTagLookup* GetTagLookup() const { return m_pTagLookup; }

private:
  CZQFPURAULedTagLookup& TagLookup() const;

  FPU_LED_LOOKUP_ENTRY m_Entries[MAX_ENTRIES] = {};
  CZQFPURAULedTagLookup* m_pTagLookup = nullptr;
  int32_t m_nTagLookupIndex = -1;
};

struct FPU_SWI_LOOKUP_ENTRY {
  uint8_t FrameNo;
  uint8_t SwitchNo;
  uint8_t Flags;
  uint8_t Kind;
  uint8_t Value[2];
};
static_assert(sizeof(FPU_SWI_LOOKUP_ENTRY) == 6);

// The switch kinds of the switch lookups (besides the common-control
// switch types 64 and 65).
namespace ZQSwitchKind {
constexpr uint8_t INPUT = 32;
constexpr uint8_t MAN_CTRL = 36;
constexpr uint8_t FREE = 0xFF;
}  // namespace ZQSwitchKind

class CZQFPUSwiLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPUSwiLookup)

public:
  static constexpr int MAX_ENTRIES = 230;

  CZQFPUSwiLookup() = default;
  CZQFPUSwiLookup(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFPUSwiLookup"; }
  CFG_ID GetCfgID() const override { return 61; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(FPU_SWI_LOOKUP_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Appends the switches of frame `frameNo` (switch numbers up to `maxSwitchNo`).
  void AddFrameSwitches(uint8_t frameNo, int maxSwitchNo);
  // Writes the switches of frame `frameNo` back.
  void ExtractFrameSwitches(uint8_t frameNo);

  const FPU_SWI_LOOKUP_ENTRY& GetEntry(int i) const { return m_Entries[i]; }
  uint16_t GetValue(int i) const { return GetWord(m_Entries[i].Value); }

private:
  void Add(uint8_t frameNo, uint8_t switchNo, int maxSwitchNo, uint8_t flags, uint8_t kind, uint16_t value);

  FPU_SWI_LOOKUP_ENTRY m_Entries[MAX_ENTRIES] = {};
  int m_nNextFree = 0;
};

class CZQFPUConfigFrameList : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFPUConfigFrameList)

public:
  static constexpr int MAX_FRAMES = 14;
  static constexpr uint8_t NO_FRAME = 0xFF;

  CZQFPUConfigFrameList() = default;
  CZQFPUConfigFrameList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        CZQFPULedLookup* leds, CZQFPUSwiLookup* switches, int32_t firmwareVersion)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, NO_SYSTEM), m_pLeds(leds), m_pSwitches(switches) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gFPUConfigFrameList"; }
  CFG_ID GetCfgID() const override { return 59; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Frames; }
  int GetMaxEntries() const override { return MAX_FRAMES; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Frames; }

  uint8_t GetFrameType(int i) const { return m_Frames[i]; }

private:
  uint8_t m_Frames[MAX_FRAMES] = {};
  CZQFPULedLookup* m_pLeds = nullptr;
  CZQFPUSwiLookup* m_pSwitches = nullptr;
  int32_t m_nLedsIndex = -1;
  int32_t m_nSwitchesIndex = -1;
};
