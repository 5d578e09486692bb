// The circuit lists of the group LEDs of the ZQ-640 family, one pool for the
// main panel and one for the remote annunciators: one list of input or
// output circuit numbers per group LED, in the order the group LED lookups
// build them, never shared, each closed by an end word (0xFFFF, byte-swap
// rule). Every word of the capacity is preset to the end word, so a list's
// terminator is the preset word behind it.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPURAU640LedCkts : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQFPURAU640LedCkts)

public:
  static constexpr int STORAGE = 9304;
  static constexpr uint16_t END_OF_LIST = 0xFFFF;

  // "FPU" or "RAU": the unit named in the C-source text.
  virtual std::string GetUnitName() const = 0;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return &m_Ckts[0][0]; }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Ckts; }

  // Appends the input (or, with `output`, the output) circuits of LED group
  // `ledGrp` as a new list and returns its offset. CZQError 355 when the pool
  // is full.
  uint16_t BuildGroupList(int16_t ledGrp, bool output);
  // Adds the circuits of the list at `offset` to LED groups `grpA` and
  // `grpB`; the LED type of `grpA` says whether they are inputs or outputs.
  void ExtractGroupList(uint16_t offset, int16_t grpA, int16_t grpB) const;

  uint16_t GetCkt(int n) const { return GetWord(m_Ckts[n]); }

protected:
  CZQFPURAU640LedCkts() = default;
  CZQFPURAU640LedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType) {
    m_nCPUNo = cpuNo;
  }
  // The capacity of the limit, never above the storage.
  int Capacity(int limitId) const;

private:
  // One spare word behind the storage keeps the terminator of a full pool
  // inside the image.
  uint8_t m_Ckts[STORAGE + 1][2] = {};
};

class CZQFPU640LedCkts : public CZQFPURAU640LedCkts {
  ZQ_DECLARE_SERIAL(CZQFPU640LedCkts)

public:
  static constexpr CFG_ID FPU640_GRP_LED_CKTS = 218;

  CZQFPU640LedCkts() = default;
  CZQFPU640LedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQFPURAU640LedCkts(jobId, versionNo, productType, cpuNo, systemType) {}

  std::string GetName() const override { return "gFPU640GrpLedCkts"; }
  CFG_ID GetCfgID() const override { return FPU640_GRP_LED_CKTS; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAU640LedCkts : public CZQFPURAU640LedCkts {
  ZQ_DECLARE_SERIAL(CZQRAU640LedCkts)

public:
  static constexpr CFG_ID RAU640_GRP_LED_CKTS = 220;

  CZQRAU640LedCkts() = default;
  CZQRAU640LedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, uint8_t systemType)
      : CZQFPURAU640LedCkts(jobId, versionNo, productType, cpuNo, systemType) {}

  std::string GetName() const override { return "gRAU640GrpLedCkts"; }
  CFG_ID GetCfgID() const override { return RAU640_GRP_LED_CKTS; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "RAU"; }
};
