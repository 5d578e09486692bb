// The switch types ([SYSSwitchTypes]); StatusLed is null for a switch without a
// status LED. SwFlags is read by the joins only.
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSSwitchTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSSwitchTypes)
public:
  explicit CSetSYSSwitchTypes(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSSwitchTypes]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_SwType = 0;
  uint8_t m_Switch = 0;
  uint8_t m_StatusLed = 0;
};
