// The display-text tokens per language ([SYSTagTokens]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Holds the current row of a single table, with no join condition of its own. The numbers are zero
// and the texts empty until a row is read.
class CSetSYSTagTokens : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSTagTokens)
public:
  explicit CSetSYSTagTokens(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSTagTokens]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  uint8_t m_Language = 0;
  int16_t m_ID = 0;
  std::string m_Text;
  std::string m_Description;
};
