// The template jobs ([SYSTemplates]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Gives access to one table, a row at a time, through plain members. Language, model and agency
// are bytes, so each holds 0 to 255.
class CSetSYSTemplates : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSTemplates)
public:
  explicit CSetSYSTemplates(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSTemplates]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  int16_t m_JobID = 0;
  uint8_t m_Language = 0;
  uint8_t m_Model = 0;
  uint8_t m_Agency = 0;
  std::string m_Description;
};
