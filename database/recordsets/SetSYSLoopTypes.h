// The loop types ([SYSLoopTypes]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to the loop type table one row at a time, keeping the task number and the loop type
// as separate bytes.
class CSetSYSLoopTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSLoopTypes)
public:
  explicit CSetSYSLoopTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSLoopTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_TaskNo = 0;
  uint8_t m_LoopType = 0;
};
