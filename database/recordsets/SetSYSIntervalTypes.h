// The time-interval types ([SYSIntervalTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the interval type table one row at a time, with the text in m_Tag and the number
// in m_Type.
class CSetSYSIntervalTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSIntervalTypes)
public:
  explicit CSetSYSIntervalTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSIntervalTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_Type = 0;
};
