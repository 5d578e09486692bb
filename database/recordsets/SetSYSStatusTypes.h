// The system status types ([SYSStatusTypes]); LinkedStatus is null when the
// status has none.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSStatusTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSStatusTypes)
public:
  explicit CSetSYSStatusTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSStatusTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  bool OpenStatus(uint8_t status);

  std::string m_Tag;
  uint8_t m_Status = 0;
  uint8_t m_LedType = 0;
  uint8_t m_LinkedStatus = 0;
};
