// The process types ([SYSProcTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSProcTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSProcTypes)
public:
  explicit CSetSYSProcTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSProcTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  // Whether the reference set holds the process type, as an output process
  // when `output`, else as an input process; the set is opened for the call.
  bool HoldsProcess(uint8_t processType, bool output);

  std::string m_Tag;
  uint8_t m_ProcessType = 0;
  bool m_Output = false;
  uint8_t m_LedCktType = 0;
  uint8_t m_LedTypeDflt = 0;
};
