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

  std::string m_Tag;
  uint8_t m_ProcessType = 0;
  bool m_Output = false;
  uint8_t m_LedCktType = 0;
  uint8_t m_LedTypeDflt = 0;
};
