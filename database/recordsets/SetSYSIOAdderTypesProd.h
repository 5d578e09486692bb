// The circuit adder types each product offers: the join of [SYSIOAdderTypes]
// and [SYSProdIOAdderTypes].
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/ZQRecordset.h"

// Combines an adder description with a product assignment in one row, using the two tables in
// GetDefaultSQL and the condition in GetJoinSQL.
class CSetSYSIOAdderTypesProd : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetSYSIOAdderTypesProd)
public:
  explicit CSetSYSIOAdderTypesProd(CZQDatabase* pDatabase = nullptr);
  std::string GetDefaultSQL() const override { return "[SYSIOAdderTypes],[SYSProdIOAdderTypes]"; }
  // Without this condition the table list would give a cross product: 3 adders and 4 assignments
  // would make 12 rows.
  std::string GetJoinSQL() const override;
  void DoFieldExchange(CDaoFieldExchange* pFX) override;

  std::string m_Tag;
  uint8_t m_SYSIOAdderTypesAdderType = 0;
  int16_t m_CktType = 0;
  uint8_t m_CktCount = 0;
  uint8_t m_ProductType = 0;
  uint8_t m_SYSProdIOAdderTypesAdderType = 0;
};
