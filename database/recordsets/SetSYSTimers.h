// The timers ([SYSTimers]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds one row of the timer table. The duration is a signed 16-bit number, so it can't go above
// 32767; the other numbers are bytes.
class CSetSYSTimers : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSTimers)
public:
  explicit CSetSYSTimers(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSTimers]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_TimerNo = 0;
  uint8_t m_Owner = 0;
  int16_t m_Duration = 0;
  std::string m_Tag;
  uint8_t m_VersionFlag = 0;
};
