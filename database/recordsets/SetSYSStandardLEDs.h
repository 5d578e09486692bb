// The fixed LEDs of the standard frames of each CPU type ([SYSStandardLEDs]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

class CSetSYSStandardLEDs : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSStandardLEDs)
public:
  explicit CSetSYSStandardLEDs(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSStandardLEDs]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_CPUType = 0;
  uint8_t m_Frame = 0;
  uint8_t m_LED = 0;
  uint8_t m_Status = 0;
  bool m_Configurable = false;
};
