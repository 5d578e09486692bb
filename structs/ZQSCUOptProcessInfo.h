// How the panel processes each output circuit: one byte per CktNo (bits 0-3
// ProcessType, bit 4 Silenceable, bit 5 NonCoded, bit 6 AuxReset, bit 7
// output of a proving group); 0xFF for no circuit.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUOptProcessInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUOptProcessInfo)

public:
  static constexpr CFG_ID SCU_OPT_PROC_INF = 37;
  static constexpr int MAX_ENTRIES = 960;
  static constexpr uint8_t NO_ENTRY = 0xFF;
  static constexpr uint8_t PROCESS_TYPE = 0x0F;
  static constexpr uint8_t SILENCEABLE = 0x10;
  static constexpr uint8_t NON_CODED = 0x20;
  static constexpr uint8_t AUX_RESET = 0x40;
  static constexpr uint8_t PROVING = 0x80;

  CZQSCUOptProcessInfo() = default;
  CZQSCUOptProcessInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                       uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gSCUOptProcessInfo"; }
  CFG_ID GetCfgID() const override { return SCU_OPT_PROC_INF; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // Bits 0-3 of the circuit's entry.
  uint8_t GetProcessType(int index) const;

protected:
  virtual int EndEntries() const { return 0; }

  uint8_t m_Entries[MAX_ENTRIES] = {};
};
