// The frame lists of the remote annunciators of the ZQ-640 family: 9 rows
// of 5 frame types, row r for annunciator CPU r (CZQRAU6400ConfigFrameList,
// the form the structure set makes), or one sequence of 45 frame types of
// the single DL5000 annunciator (CZQRAU640ConfigFrameList, read from older
// archives). 0xFF = no frame. The build drives the group LED lookup, the
// extraction writes frames, standard switches and LEDs and the LED groups.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQRAU640GrpLedLookup;

class CZQRAU640ConfigFrameList : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQRAU640ConfigFrameList)

public:
  static constexpr CFG_ID RAU_CONFIG_FRAMES = 80;
  static constexpr int ROWS = 9;
  static constexpr int FRAMES_PER_ROW = 5;
  static constexpr int MAX_FRAMES = ROWS * FRAMES_PER_ROW;
  static constexpr uint8_t NO_FRAME = 0xFF;

  CZQRAU640ConfigFrameList() = default;
  CZQRAU640ConfigFrameList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                           CZQRAU640GrpLedLookup* grpLeds)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM), m_pGrpLeds(grpLeds) {
    m_nCPUNo = cpuNo;
  }

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gRAUConfigFrameList"; }
  CFG_ID GetCfgID() const override { return RAU_CONFIG_FRAMES; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Frames; }
  int GetMaxEntries() const override { return MAX_FRAMES; }
  int GetLeastEntries() const override { return MAX_FRAMES; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Frames; }

  // 0xFF for a byte past the entries in use.
  uint8_t GetFrameType(int row, int frame) const {
    const int i = row * FRAMES_PER_ROW + frame;
    return i < m_nEntries ? m_Frames[i] : NO_FRAME;
  }
  CZQRAU640GrpLedLookup* GetGrpLeds() const { return m_pGrpLeds; }

protected:
  CZQRAU640GrpLedLookup& GrpLeds() const;
  // The frames of annunciator CPU `sourceCpu` into the bytes from `first`
  // on (at most `maxFrames`); false when it has none.
  bool ReadFrames(uint8_t sourceCpu, int first, int maxFrames);
  // Writes a frame of CPU `cpuNo` back after checking its type.
  void AddFrame(class CSetDisplayFrames& frames, uint8_t frameNo, uint8_t frameType) const;

  uint8_t m_Frames[MAX_FRAMES] = {};
  CZQRAU640GrpLedLookup* m_pGrpLeds = nullptr;
  int32_t m_nGrpLedsIndex = -1;
};

class CZQRAU6400ConfigFrameList : public CZQRAU640ConfigFrameList {
  ZQ_DECLARE_SERIAL(CZQRAU6400ConfigFrameList)

public:
  CZQRAU6400ConfigFrameList() = default;
  CZQRAU6400ConfigFrameList(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                            CZQRAU640GrpLedLookup* grpLeds)
      : CZQRAU640ConfigFrameList(jobId, versionNo, productType, cpuNo, grpLeds) {}

  void BuildData() override;
  void ExtractData() override;

  // The standard switches and LEDs of an annunciator whose first frame has
  // type `firstFrameType` ([SYSStandardSwitches], [SYSStandardLEDs]).
  void AddStandardItems(uint8_t cpuNo, uint8_t firstFrameType) const;
  // The first annunciator CPU (1 to 7) with a frame of the type the CPU
  // type uses on its first frame; -1 when there is none.
  int FindFramesOfCPUType(uint8_t cpuType) const;
  // The first annunciator CPU (1 to 7) with a frame of the type; -1 when there is none.
  int FindFramesOfType(uint8_t frameType) const;
};
