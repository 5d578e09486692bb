// The first AP device address of each AP loop of a ZQ-6400 CPU: one 16-bit
// word per AP loop in the table's byte order, entry n for loop number n + 1,
// 0 for a loop that is not an AP loop.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQLCUAddrStartAP : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQLCUAddrStartAP)

public:
  static constexpr int LCU_MAX_LOOPS = 3;
  static constexpr int STORAGE_ENTRIES = 4;
  static constexpr int ENTRY_SIZE = 2;

  // One entry of the table as the panel holds it.
  using LCU_ADDR = uint16_t;

  CZQLCUAddrStartAP() = default;
  CZQLCUAddrStartAP(int16_t jobId, int16_t versionNo, uint16_t productType);

  std::string GetName() const override { return "gLCUAddrStartAP"; }
  CFG_ID GetCfgID() const override { return 121; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_addr); }
  int GetMaxEntries() const override { return LCU_MAX_LOOPS; }
  int GetLeastEntries() const override { return LCU_MAX_LOOPS; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_addr; }

  // The start address of entry n (loop n + 1), read through the byte order.
  uint16_t GetStartAddr(int n) const;

private:
  LCU_ADDR m_addr[STORAGE_ENTRIES] = {};
};
