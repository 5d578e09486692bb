// The signal rates ([SYSSigRates]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the signal rate table one row at a time, pairing the byte in m_Rate with its
// tag.
class CSetSYSSigRates : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSSigRates)
public:
  explicit CSetSYSSigRates(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSSigRates]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_Rate = 0;
  std::string m_Tag;
};
