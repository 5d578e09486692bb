// The state of each CPU of a panel system, read from the panel only: 64
// entries of 5 bytes, byte 0 of entry n the system mode of CPU n (the other
// four bytes are not interpreted).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUCPUState : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUCPUState)

public:
  static constexpr int MAX_CPUS = 64;
  static constexpr int ENTRY_SIZE = 5;

  CZQSCUCPUState() = default;

  std::string GetName() const override { return "gSCUCPUState"; }
  CFG_ID GetCfgID() const override { return 90; }
  // The table is only received: building, extracting and dumping it are
  // internal errors.
  void BuildData() override;
  void ExtractData() override;
  bool IsPanelState() const override { return true; }
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_state; }
  int GetMaxEntries() const override { return MAX_CPUS; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_state; }

  // The state of CPU n: CZQError ZQERR_NO_VALID_DATA without valid data, 214 for n outside 0 to 63.
  uint8_t GetCPUState(int n) const;

private:
  uint8_t m_state[MAX_CPUS * ENTRY_SIZE] = {};
};
