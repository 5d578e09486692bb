// The frame list, LED lookup and switch lookup of the product-type-0
// panel's remote annunciator (unit "RAU", the one CPU of type 16 with
// frames), held by CPU 0: the frame types of its frames 0 to 4, one LED
// offset per LED and one entry per switch; LEDs and switches are numbered
// across the frames by the LED and switch counts of the frame types.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPURAULedTagLookup;

class CZQRAULedLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQRAULedLookup)

public:
  static constexpr int MAX_ENTRIES = 430;
  static constexpr uint16_t NO_LED = 0xFFFF;

  CZQRAULedLookup() = default;
  CZQRAULedLookup(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM), m_pTagLookup(tagLookup) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gRAULedLookup"; }
  CFG_ID GetCfgID() const override { return 114; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return &m_Offsets[0][0]; }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Offsets; }

  // Appends the LEDs of frame `frameNo` of annunciator CPU `cpuNo`, whose
  // first LED has offset `ledOffset`.
  void AddFrameLeds(uint8_t cpuNo, uint8_t frameNo, int ledOffset, int maxLedNo);
  // Writes back the LEDs with offsets `first` to `last` as frame `frameNo` of CPU `cpuNo`.
  void ExtractFrameLeds(int first, int last, uint8_t frameNo, uint8_t cpuNo);

  uint16_t GetOffset(int i) const { return GetWord(m_Offsets[i]); }

private:
  CZQFPURAULedTagLookup& TagLookup() const;

  uint8_t m_Offsets[MAX_ENTRIES][2] = {};
  CZQFPURAULedTagLookup* m_pTagLookup = nullptr;
  int32_t m_nTagLookupIndex = -1;
};

struct RAU_SWI_LOOKUP_ENTRY {
  uint8_t Offset[2];
  uint8_t Kind;
  uint8_t Value[2];
};
static_assert(sizeof(RAU_SWI_LOOKUP_ENTRY) == 5);

class CZQRAUSwiLookup : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQRAUSwiLookup)

public:
  static constexpr int MAX_ENTRIES = 9;

  CZQRAUSwiLookup() = default;
  CZQRAUSwiLookup(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gRAUSwiLookup"; }
  CFG_ID GetCfgID() const override { return 79; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return sizeof(RAU_SWI_LOOKUP_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  void AddFrameSwitches(uint8_t cpuNo, uint8_t frameNo, int switchOffset, int maxSwitchNo);
  void ExtractFrameSwitches(int first, int last, uint8_t frameNo, uint8_t cpuNo);

  const RAU_SWI_LOOKUP_ENTRY& GetEntry(int i) const { return m_Entries[i]; }

private:
  void Add(int switchOffset, uint8_t switchNo, int maxSwitchNo, uint8_t kind, uint16_t value);

  RAU_SWI_LOOKUP_ENTRY m_Entries[MAX_ENTRIES] = {};
  int m_nNextFree = 0;
};

class CZQRAUConfigFrameList : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQRAUConfigFrameList)

public:
  static constexpr int MAX_FRAMES = 5;
  static constexpr uint8_t NO_FRAME = 0xFF;

  CZQRAUConfigFrameList() = default;
  CZQRAUConfigFrameList(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQRAULedLookup* leds,
                        CZQRAUSwiLookup* switches)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM), m_pLeds(leds), m_pSwitches(switches) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gRAUConfigFrameList"; }
  CFG_ID GetCfgID() const override { return 80; }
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
  CZQRAULedLookup* m_pLeds = nullptr;
  CZQRAUSwiLookup* m_pSwitches = nullptr;
  int32_t m_nLedsIndex = -1;
  int32_t m_nSwitchesIndex = -1;
};
