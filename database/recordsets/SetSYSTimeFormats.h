// The time formats ([SYSTimeFormats]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds one row of the time format table: the byte m_TimeFmt with its two texts. The class adds no
// filter or sort of its own.
class CSetSYSTimeFormats : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSTimeFormats)
public:
  explicit CSetSYSTimeFormats(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSTimeFormats]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Example;
  uint8_t m_TimeFmt = 0;
  std::string m_FmtString;
};
