// The remote-switch table of a CPU: the input circuits of process type 8,
// each with its remote-switch value, in CktNo order. Entries after the last
// switch hold 0xFFFF, 0xFFFF; the first of them ends the list. The ZQ-7000
// form may fill the whole table; the ZQ-640-family form keeps its last
// entry for the end marker.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFCURemSw : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCURemSw)

public:
  static constexpr CFG_ID FCU_REMSW = 48;
  static constexpr int MAX_ENTRIES = 50;
  static constexpr int ENTRY_SIZE = 4;
  static constexpr uint8_t REMOTE_SWITCH = 8;  // the process type of a remote switch

  CZQFCURemSw() = default;
  CZQFCURemSw(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
              uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCURemSw"; }
  CFG_ID GetCfgID() const override { return FCU_REMSW; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }
  // The number of entries that switches may fill; the base serves no panel.
  virtual int GetUsableEntries() const;

  uint16_t GetCktNo(int index) const { return GetWord(m_Image + ENTRY_SIZE * index); }
  uint16_t GetValue(int index) const { return GetWord(m_Image + ENTRY_SIZE * index + 2); }

protected:
  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
};

class CZQFCU7000RemSw : public CZQFCURemSw {
  ZQ_DECLARE_SERIAL(CZQFCU7000RemSw)

public:
  CZQFCU7000RemSw() = default;
  CZQFCU7000RemSw(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion, uint8_t systemType)
      : CZQFCURemSw(jobId, versionNo, 0, cpuNo, firmwareVersion, systemType) {}

  int GetUsableEntries() const override { return GetMaxEntries(); }
};

class CZQFCU640RemSw : public CZQFCURemSw {
  ZQ_DECLARE_SERIAL(CZQFCU640RemSw)

public:
  CZQFCU640RemSw() = default;
  using CZQFCURemSw::CZQFCURemSw;

  int GetUsableEntries() const override { return GetMaxEntries() - 1; }
};
