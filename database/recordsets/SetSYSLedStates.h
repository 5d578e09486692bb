// The LED states ([SYSLedStates]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the LED state table one row at a time, pairing a condition number with the text
// that describes it.
class CSetSYSLedStates : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSLedStates)
public:
  explicit CSetSYSLedStates(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSLedStates]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Description;
  uint8_t m_Condition = 0;
};
