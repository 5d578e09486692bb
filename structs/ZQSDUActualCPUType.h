// The CPU type each node of a panel system reports, read from the panel
// only: 64 bytes, 0xFF = none.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "structs/ZQStruct.h"

class CZQSDUActualCPUType : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSDUActualCPUType)

public:
  static constexpr int MAX_CPUS = 64;

  CZQSDUActualCPUType() { std::memset(m_types, 0xFF, sizeof m_types); }

  std::string GetName() const override { return "gSDUActualCpuType"; }
  CFG_ID GetCfgID() const override { return 68; }
  // The table is only received: building, extracting and dumping it are
  // internal errors.
  void BuildData() override;
  void ExtractData() override;
  bool IsPanelState() const override { return true; }
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_types; }
  int GetMaxEntries() const override { return MAX_CPUS; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_types; }

  // The type node n reports; 0xFF without valid data or for n outside 0 to 63.
  uint8_t GetCPUType(int n) const;

private:
  uint8_t m_types[MAX_CPUS];
};
