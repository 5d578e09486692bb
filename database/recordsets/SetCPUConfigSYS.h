// The CPUs of a job version with their CPU type: the join of [CPUConfig] and
// [SYSCPUTypes].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetCPUConfigSYS : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetCPUConfigSYS)
public:
  explicit CSetCPUConfigSYS(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[CPUConfig],[SYSCPUTypes]"; }
  std::string GetJoinSQL() const override;
  std::string GetTableName() const override { return "CPUConfig"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;
  // Walks the CPU of the current row: its loops, groups, zones and frames.
  void Accept(CSetVisitor& visitor) override;


  int16_t m_JobID = 0;
  int16_t m_VersionNo = 0;
  uint8_t m_CPUNo = 0;
  uint8_t m_CPUConfigCPUType = 0;
  bool m_Printer = false;
  bool m_ReportFF = false;
  std::string m_CPUConfigTag;
  bool m_ExternalBus = false;
  bool m_MasterCPU = false;
  bool m_ManEnableMenu = false;
  std::string m_SYSCPUTypesTag;
  uint8_t m_SYSCPUTypesCPUType = 0;
  bool m_IncrLampTest = false;
};
