// The CPU type configured for each CPU number of a job version (64 bytes,
// 0xFF = no CPU). It travels with the job: the job data keeps it beside the
// structure list, archives it first and extracts it first.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUCPUTypes : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUCPUTypes)

public:
  static constexpr int MAX_CPUS = 64;
  static constexpr uint8_t NO_CPU_TYPE = 0xFF;
  // Bus ranges of the CPU numbers.
  static constexpr int CPUNO_INT_MAX = 30;
  static constexpr int CPUNO_EXT_MIN = 33;
  static constexpr int CPUNO_EXT_MAX = 63;
  // The CPUs written back by ExtractData: 0 to this one.
  static constexpr int EXTRACT_LAST_CPU = 8;

  CZQSCUCPUTypes();
  CZQSCUCPUTypes(int16_t jobId, int16_t versionNo, uint16_t productType);

  std::string GetName() const override { return "gSCUCPUTypes"; }
  CFG_ID GetCfgID() const override { return 44; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_types; }
  int GetMaxEntries() const override { return MAX_CPUS; }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_types; }

  // The type of CPU n as held (0xFF: none).
  uint8_t GetEntry(int n) const { return n >= 0 && n < MAX_CPUS ? m_types[n] : NO_CPU_TYPE; }

private:
  uint8_t m_types[MAX_CPUS];
};
