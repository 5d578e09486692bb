// The coded-input table of a ZQ-7000 CPU: per input circuit (index = CktNo)
// its code pattern (16 bits) and its number of code cycles (1 to 15, 0 for
// an input without a code); filled only for a coded system.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFCUCodedInputs : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUCodedInputs)

public:
  static constexpr CFG_ID FCU_CODED_INPUTS = 81;
  static constexpr int MAX_ENTRIES = 1500;
  static constexpr int ENTRY_SIZE = 3;

  CZQFCUCodedInputs() = default;
  CZQFCUCodedInputs(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                    uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUCodedInputs"; }
  CFG_ID GetCfgID() const override { return FCU_CODED_INPUTS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint16_t GetCode(int index) const { return GetWord(m_Image + ENTRY_SIZE * index); }
  uint8_t GetCycles(int index) const { return m_Image[ENTRY_SIZE * index + 2]; }

private:
  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
};
