// The brands ([SYSBrands]).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// The members hold the values of the current row, so they change as the set moves, and are zero or
// empty before any read.
class CSetSYSBrands : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSBrands)
public:
  explicit CSetSYSBrands(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSBrands]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_Brand = 0;
  std::string m_Legal;
  int16_t m_Rank = 0;
};
