// The trouble of one slave CPU, read from that CPU only: one record of 189
// bytes, offset 184 the trouble code (8-bit), offset 185 the trouble
// information (32-bit); the other bytes are not interpreted.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUSlaveState : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUSlaveState)

public:
  static constexpr int RECORD_SIZE = 189;
  static constexpr int TRB_CODE = 184;
  static constexpr int TRB_INFO = 185;

  CZQSCUSlaveState() = default;
  explicit CZQSCUSlaveState(uint8_t cpuNo) { m_nCPUNo = cpuNo; }

  std::string GetName() const override { return "gSCUSlaveState"; }
  CFG_ID GetCfgID() const override { return 91; }
  // The table is only received: building, extracting and dumping it are
  // internal errors.
  void BuildData() override;
  void ExtractData() override;
  bool IsPanelState() const override { return true; }
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_record; }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override { return RECORD_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_record; }

  // The trouble code and information: CZQError ZQERR_NO_VALID_DATA without valid data.
  void GetTrouble(uint8_t& code, uint32_t& info) const;

private:
  uint8_t m_record[RECORD_SIZE] = {};
};
