// The general-alarm and PS signal rates of a CPU: one byte each, copied from
// the job version's [Options].
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// The table is the single byte m_nRate itself: GetImage hands out its address, and the least and
// greatest entry counts are both 1, so there is no end marker or empty form.
class CZQFCUGARate : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUGARate)

public:
  static constexpr CFG_ID FCU_GA_RATE = 45;

  CZQFCUGARate() = default;
  // The rate does not depend on the panel, so the base gets the three NO_ values instead of a
  // product, firmware and system type.
  CZQFCUGARate(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUGaRate"; }
  CFG_ID GetCfgID() const override { return FCU_GA_RATE; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  // Callers get the live byte: a write through this pointer changes what GetRate, Dump and
  // ExtractData then use.
  uint8_t* GetImage() override { return &m_nRate; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_nRate; }

  uint8_t GetRate() const { return m_nRate; }

private:
  uint8_t m_nRate = 0;
};

// Same one-byte layout as CZQFCUGARate, under its own CFG_ID and from another column of [Options].
// Extraction, unlike the build, needs the row to exist.
class CZQFCUPSRate : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUPSRate)

public:
  static constexpr CFG_ID FCU_PS_RATE = 46;

  CZQFCUPSRate() = default;
  CZQFCUPSRate(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gFCUPSRate"; }
  CFG_ID GetCfgID() const override { return FCU_PS_RATE; }
  // A version without [Options] sends rate 0.
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return &m_nRate; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_nRate; }

  uint8_t GetRate() const { return m_nRate; }

private:
  uint8_t m_nRate = 0;
};
