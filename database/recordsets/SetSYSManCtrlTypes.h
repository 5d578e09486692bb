// The manual-control types ([SYSManCtrlTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the manual control table one row at a time, pairing the byte in m_CtrlType with
// its text in m_Description.
class CSetSYSManCtrlTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSManCtrlTypes)
public:
  explicit CSetSYSManCtrlTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSManCtrlTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Description;
  uint8_t m_CtrlType = 0;
};
