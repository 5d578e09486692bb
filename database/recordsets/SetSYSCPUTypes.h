// The CPU (panel node) types ([SYSCPUTypes]); the external-bus and master-CPU
// flags decide how CPUs of a type are numbered.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSCPUTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSCPUTypes)
public:
  explicit CSetSYSCPUTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSCPUTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // The tag of a CPU type (opens the set when it is closed); false and an
  // empty text when the type does not exist.
  bool GetTag(uint8_t cpuType, std::string& tag);

  std::string m_Tag;
  uint8_t m_CPUType = 0;
  bool m_ExternalBus = false;
  bool m_MasterCPU = false;
  bool m_Annunciator = false;
  bool m_LoopController = false;
};
